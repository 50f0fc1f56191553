#include "language/call_form.h"

#include "checker/script_lines.h"

#include <vector>

namespace kez {

namespace {

// One piece of a line as the writing help reads it: a word, a string (to
// the next double quote or the line's end), a comment, or a parenthesis.
struct Piece {
    enum Kind { Open, Close, Word, String, Comment };
    Kind kind;
    std::size_t begin;
    std::size_t end;
};

bool isWordByte(char c)
{
    return c != ' ' && c != '\t' && c != '(' && c != ')' && c != '"' && c != ';';
}

// The pieces of the line content [begin, end) of text.
void readPieces(std::string_view text, std::size_t begin, std::size_t end, std::vector<Piece>& pieces)
{
    std::size_t i = begin;
    while (i < end) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == ';') {
            pieces.push_back({Piece::Comment, i, end});
            return;
        } else if (c == '"') {
            const std::size_t close = text.substr(0, end).find('"', i + 1);
            const std::size_t stop = close == std::string_view::npos ? end : close + 1;
            pieces.push_back({Piece::String, i, stop});
            i = stop;
        } else if (c == '(' || c == ')') {
            pieces.push_back({c == '(' ? Piece::Open : Piece::Close, i, i + 1});
            ++i;
        } else {
            std::size_t e = i;
            while (e < end && isWordByte(text[e]))
                ++e;
            // A ";" inside a word ends nothing (the checker reads it as part
            // of the word).
            while (e < end && text[e] == ';' && e > i) {
                ++e;
                while (e < end && isWordByte(text[e]))
                    ++e;
            }
            pieces.push_back({Piece::Word, i, e});
            i = e;
        }
    }
}

// Where the line holding offset begins (after the previous CR LF).
std::size_t lineBegin(std::string_view text, std::size_t offset)
{
    std::size_t at = offset;
    while (at >= 2) {
        const std::size_t lf = text.rfind('\n', at - 1);
        if (lf == std::string_view::npos || lf == 0)
            return 0;
        if (text[lf - 1] == '\r')
            return lf + 1;
        at = lf;  // a bare LF is part of the line
    }
    return 0;
}

// The elements of the call whose "(" is at callBegin, read from there to its
// ")" or the end of the caret's line: the name (element 0) and the
// arguments, a nested call or a string counting as one.
struct Element {
    std::size_t begin;
    std::size_t end;  // past the element
    bool word;
};

std::vector<Element> callElements(std::string_view text, std::size_t callBegin, std::size_t caretLineEnd)
{
    std::vector<Element> elements;
    std::vector<Piece> pieces;
    std::size_t lineStart = callBegin;
    int depth = 0;
    for (;;) {
        const std::size_t end = lineContentEnd(text, lineStart);
        pieces.clear();
        readPieces(text, lineStart, std::min(end, text.size()), pieces);
        for (const Piece& p : pieces) {
            if (p.kind == Piece::Comment)
                break;
            if (p.kind == Piece::Open) {
                if (depth == 1)
                    elements.push_back({p.begin, text.size(), false});
                ++depth;
                continue;
            }
            if (p.kind == Piece::Close) {
                --depth;
                if (depth == 0)
                    return elements;
                if (depth == 1)
                    elements.back().end = p.end;
                continue;
            }
            if (depth == 1)
                elements.push_back({p.begin, p.end, p.kind == Piece::Word});
        }
        if (end >= caretLineEnd || end + 2 > text.size())
            return elements;
        lineStart = end + 2;
    }
}

// Which template of the function fits the call best: the one whose fixed
// words ("NOTE", "CONTROL") stand where the call has them.
const TemplateCommand* bestTemplate(const std::vector<const TemplateCommand*>& commands, std::string_view text,
                                    const std::vector<Element>& elements)
{
    const TemplateCommand* best = commands.front();
    int bestScore = 0;
    for (const TemplateCommand* command : commands) {
        const CallSignature signature = callSignature(*command);
        int score = 0;
        for (std::size_t i = 0; i < signature.parameters.size() && i + 1 < elements.size(); ++i) {
            const Span& p = signature.parameters[i];
            const std::string_view parameter = std::string_view(signature.label).substr(
                static_cast<std::size_t>(p.begin), static_cast<std::size_t>(p.end - p.begin));
            if (parameter.front() == '<' || parameter.front() == '[')
                continue;
            const Element& e = elements[i + 1];
            if (e.word && text.substr(e.begin, e.end - e.begin) == parameter)
                ++score;
        }
        if (score > bestScore) {
            best = command;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

std::string CallForm::marked() const
{
    std::string out = signature.label;
    if (activeParameter < 0 || activeParameter >= static_cast<int>(signature.parameters.size()))
        return out;
    const Span& p = signature.parameters[static_cast<std::size_t>(activeParameter)];
    out.insert(static_cast<std::size_t>(p.end), "]");
    out.insert(static_cast<std::size_t>(p.begin), "[");
    return out;
}

std::optional<CallForm> callFormAt(std::string_view text, std::size_t offset, int lookBackLines)
{
    if (offset > text.size())
        return std::nullopt;
    const std::size_t caretLineBegin = lineBegin(text, offset);
    const std::size_t caretLineEnd = lineContentEnd(text, caretLineBegin);
    if (offset > caretLineEnd)
        return std::nullopt;  // between CR and LF

    // The pieces before the caret, line by line backwards; the enclosing
    // "(" is the first one that no ")" after it closes.
    std::vector<Piece> pieces;
    readPieces(text, caretLineBegin, caretLineEnd, pieces);
    if (!pieces.empty() && pieces.back().kind == Piece::Comment && pieces.back().begin < offset)
        return std::nullopt;  // in a comment
    int depth = 0;
    std::size_t lineStart = caretLineBegin;
    bool caretLine = true;
    for (int line = 0; line <= lookBackLines; ++line) {
        if (!caretLine) {
            pieces.clear();
            readPieces(text, lineStart, lineContentEnd(text, lineStart), pieces);
        }
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            if (caretLine && it->begin >= offset)
                continue;
            if (it->kind == Piece::Close) {
                ++depth;
                continue;
            }
            if (it->kind != Piece::Open)
                continue;
            if (depth > 0) {
                --depth;
                continue;
            }
            // An enclosing call: its name, its template, the caret's element.
            const std::vector<Element> elements = callElements(text, it->begin, caretLineEnd);
            if (!elements.empty() && elements.front().word && elements.front().begin == it->begin + 1) {
                const std::string_view name = text.substr(elements.front().begin, elements.front().end - elements.front().begin);
                const auto commands = templatesOfFunction(name);
                if (!commands.empty()) {
                    CallForm form;
                    form.command = bestTemplate(commands, text, elements);
                    form.function = name;
                    form.callBegin = it->begin;
                    form.signature = callSignature(*form.command);
                    int element = 0;
                    for (std::size_t i = 0; i < elements.size(); ++i) {
                        if (elements[i].begin > offset)
                            break;
                        element = static_cast<int>(i);
                        if (offset > elements[i].end)
                            element = static_cast<int>(i) + 1;  // in the blanks after it
                    }
                    int parameter = element - 1;
                    const int count = static_cast<int>(form.signature.parameters.size());
                    if (parameter >= count) {
                        // Past the last one: a parameter of several ("<argument(s)>") goes on.
                        const Span& last = form.signature.parameters.empty() ? Span{} : form.signature.parameters.back();
                        const std::string_view lastText = std::string_view(form.signature.label)
                            .substr(static_cast<std::size_t>(last.begin), static_cast<std::size_t>(last.end - last.begin));
                        parameter = lastText.find("(s)") != std::string_view::npos ? count - 1 : -1;
                    }
                    form.activeParameter = parameter;
                    return form;
                }
            }
            // No template for this call: look further out.
        }
        caretLine = false;
        if (lineStart == 0)
            break;
        lineStart = lineBegin(text, lineStart - 2);
    }
    return std::nullopt;
}

}  // namespace kez
