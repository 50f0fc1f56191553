#include "view/token_painter.h"

#include "checker/analysis.h"
#include "textcore/document_editor.h"
#include "textcore/text_snapshot.h"
#include "view/parenthesis_match.h"
#include "view/token_colours.h"
#include "view/view_services.h"

#include <QPainter>

#include <algorithm>

namespace kez {

namespace {

QColor mixed(const QColor& ground, const QColor& tint, double amount)
{
    const QColor g = ground.toRgb(), t = tint.toRgb();
    const auto mix = [amount](double x, double y) { return x * (1 - amount) + y * amount; };
    return QColor::fromRgbF(mix(g.redF(), t.redF()), mix(g.greenF(), t.greenF()), mix(g.blueF(), t.blueF()));
}

}  // namespace

TokenPainter::TokenPainter(EditControl& control)
    : QObject(&control), m_control(control), m_analysis(std::make_shared<Analysis>())
{
    setObjectName(QStringLiteral("tokenPainter"));
    control.setLineFormatter(this, this);
    connect(&control, &EditControl::selectionChanged, this, &TokenPainter::caretMoved);
    connect(&control.services().options, &ViewOptions::colouringChanged, this,
            [this] { m_control.viewport()->update(); });
}

TokenPainter::~TokenPainter() = default;

TokenPainter* TokenPainter::of(const EditControl& control)
{
    return control.findChild<TokenPainter*>(QString(), Qt::FindDirectChildrenOnly);
}

void TokenPainter::setAnalysis(std::shared_ptr<const Analysis> analysis)
{
    if (!analysis)
        return;
    // The reader keeps a reference to the analysis: it goes first.
    m_reader.reset();
    m_analysis = std::move(analysis);
    if (m_control.services().options.colouring())
        m_control.viewport()->update();
}

QColor TokenPainter::caretLineColour() const
{
    const QPalette& pal = m_control.palette();
    return mixed(pal.color(QPalette::Active, QPalette::Base), pal.color(QPalette::Active, QPalette::Highlight), 0.12);
}

QColor TokenPainter::parenthesisColour() const
{
    const QPalette& pal = m_control.palette();
    return mixed(pal.color(QPalette::Active, QPalette::Base), pal.color(QPalette::Active, QPalette::Highlight), 0.38);
}

std::pair<int, int> TokenPainter::matchedParentheses() const
{
    const_cast<TokenPainter*>(this)->updateMatch();
    return m_match;
}

void TokenPainter::caretMoved()
{
    // The control repaints the lines the caret and the edits changed; the
    // pair highlighted may be elsewhere, its lines are repainted here.
    if (m_control.lineFormatter() != this)
        return;
    const std::pair<int, int> before = m_match;
    const std::pair<int, int> beforeLines = m_matchLines;
    const long long revision = m_matchRevision;
    updateMatch();
    if (m_match == before && (revision == m_matchRevision || m_match.first < 0))
        return;
    for (const int line : {beforeLines.first, beforeLines.second, m_matchLines.first, m_matchLines.second})
        if (line >= 0)
            m_control.updateLines(line, line);
}

void TokenPainter::updateMatch()
{
    const TextDocument& doc = m_control.editor().document();
    const int caret = m_control.caretPosition();
    if (doc.revision() == m_matchRevision && caret == m_matchCaret)
        return;
    m_matchRevision = doc.revision();
    m_matchCaret = caret;
    m_match = {-1, -1};
    m_matchLines = {-1, -1};
    const TextSnapshot& text = doc.text();
    const int at = parenthesisAtCaret(text, caret);
    if (at < 0)
        return;
    const int other = matchingParenthesis(text, at);
    if (other >= 0) {
        m_match = {std::min(at, other), std::max(at, other)};
        m_matchLines = {text.lineFromChar(m_match.first), text.lineFromChar(m_match.second)};
    }
}

void TokenPainter::beginPaint(QPainter& p, int firstLine, int lastLine, int lastColumn)
{
    const int width = m_control.viewport()->width();
    const int caretLine = m_control.caretLine();
    if (caretLine >= firstLine && caretLine <= lastLine)
        p.fillRect(QRect(0, m_control.lineRect(caretLine).top(), width, m_control.lineHeight()), caretLineColour());
    updateMatch();
    if (m_match.first >= 0) {
        const QColor colour = parenthesisColour();
        for (const int pos : {m_match.first, m_match.second}) {
            const int line = m_control.lineFromChar(pos);
            if (line < firstLine || line > lastLine)
                continue;
            const QRect r = m_control.cursorRect(pos);
            p.fillRect(QRect(r.left(), r.top(), m_control.cellWidth(), m_control.lineHeight()), colour);
        }
    }
    m_spansCount = 0;
    if (m_control.services().options.colouring())
        readTokens(firstLine, lastLine, lastColumn);
}

void TokenPainter::readTokens(int firstLine, int lastLine, int lastColumn)
{
    const QPalette::ColorGroup group = m_control.hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QPalette& pal = m_control.palette();
    const QRgb base = pal.color(group, QPalette::Base).rgba(), text = pal.color(group, QPalette::Text).rgba();
    if (m_colours.empty() || base != m_coloursBase || text != m_coloursText || m_cacheAnalysis != m_analysis.get()) {
        m_cachedLines.clear();
        m_cacheAnalysis = m_analysis.get();
        m_colours.clear();
        for (const QColor& c : tokenColours(pal, group))
            m_colours.push_back(c.rgba());
        m_coloursBase = base;
        m_coloursText = text;
    }

    // The lines painted, each as far as a byte can reach a column on
    // screen (a byte takes at least one cell): a long line costs the part
    // of it up to the window's right edge. Strings and comments end with
    // their line, so a line cut there keeps the classes of what is shown.
    //
    // A line painted before with the same bytes at the same line number
    // keeps its spans (the declared names it is read with are those of the
    // same analysis), so a keystroke reads the tokens of its own line only.
    // The lines kept are those of the last page painted: a paint of some of
    // them (the lines a keystroke changed) updates them in place, a paint
    // elsewhere starts a new page from the lines it shares with the old one.
    const TextSnapshot& snapshot = m_control.editor().document().text();
    const std::size_t count = static_cast<std::size_t>(lastLine - firstLine + 1);
    const long long cachedEnd = m_cacheFirstLine + static_cast<long long>(m_cachedLines.size());
    const bool inPlace = firstLine >= m_cacheFirstLine && lastLine < cachedEnd;
    if (!inPlace) {
        std::vector<CachedLine> page(count);
        for (std::size_t i = 0; i < count; ++i) {
            const long long old = firstLine + static_cast<long long>(i) - m_cacheFirstLine;
            if (old >= 0 && old < static_cast<long long>(m_cachedLines.size()))
                page[i] = std::move(m_cachedLines[static_cast<std::size_t>(old)]);
        }
        m_cachedLines = std::move(page);
        m_cacheFirstLine = firstLine;
    }
    const std::size_t offset = static_cast<std::size_t>(firstLine - m_cacheFirstLine);
    const auto entryOf = [&](std::size_t i) -> CachedLine& { return m_cachedLines[offset + i]; };

    // The lines' bytes in one read where they are short, which spares two
    // look-ups in the text per line; a long line is read only as far as it
    // is shown.
    const int pageStart = m_control.lineIndex(firstLine);
    const int pageEnd = lastLine + 1 < snapshot.lineCount() ? m_control.lineIndex(lastLine + 1) : snapshot.size();
    const bool oneRead = pageStart >= 0 && static_cast<long long>(pageEnd) - pageStart
                                               <= static_cast<long long>(count) * (lastColumn + 3);
    m_pageBytes.clear();
    if (oneRead)
        snapshot.appendTo(m_pageBytes, pageStart, pageEnd);
    std::vector<std::size_t>& misses = m_misses;
    misses.clear();
    std::size_t next = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int line = firstLine + static_cast<int>(i);
        CachedLine& entry = entryOf(i);
        std::string_view bytes;
        if (oneRead) {
            std::size_t end = m_pageBytes.find("\r\n", next);
            if (end == std::string::npos)
                end = m_pageBytes.size();
            const std::size_t length = std::min(end - next, static_cast<std::size_t>(lastColumn + 1));
            bytes = std::string_view(m_pageBytes).substr(next, length);
            next = std::min(end + 2, m_pageBytes.size());
        } else {
            const int start = m_control.lineIndex(line);
            const int length = std::min(snapshot.lineLength(start), lastColumn + 1);
            m_lineBytes.clear();
            snapshot.appendTo(m_lineBytes, start, start + length);
            bytes = m_lineBytes;
        }
        if (entry.line == line && entry.bytes == bytes)
            continue;
        entry.line = line;
        entry.bytes.assign(bytes);
        misses.push_back(i);
    }
    if (!m_reader)
        m_reader = std::make_unique<TokenReader>(*m_analysis);
    // Lines read one by one where few changed, all of them in one read
    // otherwise; either way only the lines that changed take new spans, so
    // that a line kept looks as it was painted (a paint may draw a line
    // beside the ones it repaints without it showing entirely).
    const bool whole = misses.size() > 4;
    m_missed.assign(count, 0);
    for (const std::size_t i : misses)
        m_missed[i] = 1;
    const auto read = [&](std::size_t from, std::size_t lines) {
        m_page.clear();
        for (std::size_t i = from; i < from + lines; ++i) {
            m_page += entryOf(i).bytes;
            m_page += "\r\n";
        }
        const std::vector<Token> tokens = m_reader->tokensAt(m_page, firstLine + static_cast<long long>(from),
                                                             static_cast<long long>(lines));
        for (std::size_t i = from; i < from + lines; ++i)
            if (m_missed[i])
                entryOf(i).spans.clear();
        for (const Token& t : tokens) {
            if (t.tokenClass == TokenClass::Unknown)
                continue;
            const long long index = t.line - 1 - firstLine;
            if (index < static_cast<long long>(from) || index >= static_cast<long long>(from + lines)
                || !m_missed[static_cast<std::size_t>(index)])
                continue;
            entryOf(static_cast<std::size_t>(index))
                .spans.push_back({static_cast<int>(t.begin), static_cast<int>(t.end),
                                  m_colours[static_cast<std::size_t>(t.tokenClass)]});
        }
    };
    try {
        if (whole) {
            read(0, count);
        } else {
            for (const std::size_t i : misses)
                read(i, 1);
        }
    } catch (const std::bad_alloc&) {
        // Without the memory for the tokens the lines are painted plain.
        m_cachedLines.clear();
        return;
    }
    m_spansFirst = firstLine;
    m_spansCount = count;
}

const std::vector<LineFormatter::Span>& TokenPainter::lineSpans(int line)
{
    // The lines of this paint only: the others kept may be out of date.
    const long long index = static_cast<long long>(line) - m_spansFirst;
    const long long cached = static_cast<long long>(line) - m_cacheFirstLine;
    if (index < 0 || index >= static_cast<long long>(m_spansCount) || cached < 0
        || cached >= static_cast<long long>(m_cachedLines.size()))
        return m_none;
    return m_cachedLines[static_cast<std::size_t>(cached)].spans;
}

}  // namespace kez
