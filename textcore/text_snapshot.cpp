#include "text_snapshot.h"

#include "byte_search.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace kez {

// A first, plain form: the bytes and their line starts, copied on change.
struct TextSnapshot::Node {
    std::string bytes;
    std::vector<int> lineStarts{0};
};

namespace {

std::shared_ptr<const TextSnapshot::Node> makeNode(std::string bytes)
{
    if (bytes.size() > static_cast<std::size_t>(TextSnapshot::kMaxTextSize))
        throw std::length_error("text too large");
    auto node = std::make_shared<TextSnapshot::Node>();
    node->bytes = std::move(bytes);
    for (std::size_t from = 0;;) {
        const auto cr = node->bytes.find("\r\n", from);
        if (cr == std::string::npos)
            break;
        from = cr + 2;
        node->lineStarts.push_back(static_cast<int>(from));
    }
    return node;
}

}  // namespace

TextSnapshot::TextSnapshot() : m_root(makeNode({})) {}

TextSnapshot::TextSnapshot(std::string bytes) : m_root(makeNode(std::move(bytes))) {}

int TextSnapshot::size() const
{
    return static_cast<int>(m_root->bytes.size());
}

int TextSnapshot::lineCount() const
{
    return static_cast<int>(m_root->lineStarts.size());
}

int TextSnapshot::lineIndex(int line) const
{
    if (line < 0 || line >= lineCount())
        return -1;
    return m_root->lineStarts[static_cast<std::size_t>(line)];
}

int TextSnapshot::lineFromChar(int pos) const
{
    const auto& starts = m_root->lineStarts;
    return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
}

int TextSnapshot::lineEnd(int line) const
{
    if (line < 0 || line >= lineCount())
        return -1;
    return line + 1 < lineCount() ? m_root->lineStarts[static_cast<std::size_t>(line) + 1] - 2 : size();
}

int TextSnapshot::lineLength(int pos) const
{
    const int line = lineFromChar(std::clamp(pos, 0, size()));
    return lineEnd(line) - lineIndex(line);
}

char TextSnapshot::at(int pos) const
{
    return pos >= 0 && pos < size() ? m_root->bytes[static_cast<std::size_t>(pos)] : '\0';
}

std::string TextSnapshot::text(int start, int end) const
{
    std::string out;
    appendTo(out, start, end);
    return out;
}

void TextSnapshot::appendTo(std::string& out, int start, int end) const
{
    forEachChunk(start, end, [&](std::string_view piece) {
        out.append(piece);
        return true;
    });
}

void TextSnapshot::readChunks(int start, int end, ChunkVisitor visit, void* context) const
{
    if (start > end)
        std::swap(start, end);
    start = std::clamp(start, 0, size());
    end = std::clamp(end, 0, size());
    if (start < end)
        visit(context, std::string_view(m_root->bytes).substr(static_cast<std::size_t>(start),
                                                              static_cast<std::size_t>(end - start)));
}

int TextSnapshot::find(std::string_view what, int from, bool forward, bool matchCase) const
{
    return findInText(m_root->bytes, what, from, forward, matchCase);
}

int TextSnapshot::findForward(std::string_view what, int from, int to, bool matchCase) const
{
    return findInRange(m_root->bytes, what, from, to, true, matchCase);
}

TextSnapshot TextSnapshot::replaced(int pos, int length, std::string_view text) const
{
    pos = std::clamp(pos, 0, size());
    length = std::clamp(length, 0, size() - pos);
    if (static_cast<long long>(size()) - length + static_cast<long long>(text.size()) > kMaxTextSize)
        throw std::length_error("text too large");
    std::string bytes = m_root->bytes;
    bytes.replace(static_cast<std::size_t>(pos), static_cast<std::size_t>(length), text);
    return TextSnapshot(makeNode(std::move(bytes)));
}

TextSnapshot TextSnapshot::replaced(int pos, int length, const TextSnapshot& text) const
{
    return replaced(pos, length, std::string_view(text.m_root->bytes));
}

TextSnapshot TextSnapshot::slice(int start, int end) const
{
    return TextSnapshot(makeNode(text(start, end)));
}

bool TextSnapshot::writeTo(int fd) const
{
    bool ok = true;
    forEachChunk(0, size(), [&](std::string_view piece) {
        while (!piece.empty()) {
            const ssize_t n = ::write(fd, piece.data(), piece.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                ok = false;
                return false;
            }
            piece.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    });
    return ok;
}

}  // namespace kez
