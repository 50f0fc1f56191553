#include "lsp/document.h"

#include "checker/code_page_1252.h"

#include <algorithm>
#include <array>

namespace kez::lsp {

namespace {

// The byte of each character the code page has, found from its table.
struct ByteOf {
    std::array<char32_t, 256> unicode{};
    int operator()(char32_t c) const
    {
        for (int b = 0x80; b < 0xA0; ++b)
            if (unicode[static_cast<std::size_t>(b)] == c)
                return b;
        return -1;
    }
};

const ByteOf& byteOf()
{
    static const ByteOf table = [] {
        ByteOf t;
        for (int b = 0; b < 256; ++b)
            t.unicode[static_cast<std::size_t>(b)] = cp1252::toUnicode(static_cast<unsigned char>(b));
        return t;
    }();
    return table;
}

// Decodes one character at i of utf8 and moves i past it.
char32_t decodeUtf8(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<std::size_t>(length) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(length);
    return c;
}

}  // namespace

Converted fromUtf8(std::string_view utf8)
{
    Converted out;
    out.bytes.reserve(utf8.size());
    std::size_t i = 0;
    // ASCII runs are copied whole.
    while (i < utf8.size()) {
        std::size_t run = i;
        while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) < 0x80)
            ++run;
        out.bytes.append(utf8.substr(i, run - i));
        i = run;
        if (i == utf8.size())
            break;
        const char32_t c = decodeUtf8(utf8, i);
        const int offset = static_cast<int>(out.bytes.size());
        if (c >= 0x80 && c < 0xA0) {
            out.bytes += static_cast<char>(c);
            if (cp1252::toUnicode(static_cast<unsigned char>(c)) != c)
                out.foreign.push_back({offset, c, true});
        } else if (c < 0x100) {
            out.bytes += static_cast<char>(c);
        } else if (const int b = byteOf()(c); b >= 0) {
            out.bytes += static_cast<char>(b);
        } else {
            out.bytes += '?';
            out.foreign.push_back({offset, c, false});
        }
    }
    return out;
}

Document::Document(std::string_view utf8Text, PositionEncoding encoding) : m_encoding(encoding)
{
    Converted converted = fromUtf8(utf8Text);
    m_bytes = std::move(converted.bytes);
    m_foreign = std::move(converted.foreign);
    indexLines(1, m_bytes.size());
}

Document Document::fromBytes(std::string bytes, PositionEncoding encoding)
{
    Document d;
    d.m_encoding = encoding;
    d.m_bytes = std::move(bytes);
    d.indexLines(1, d.m_bytes.size());
    return d;
}

std::string Document::utf8() const
{
    std::string out;
    out.reserve(m_bytes.size());
    auto foreign = m_foreign.begin();
    for (std::size_t i = 0; i < m_bytes.size(); ++i)
        cp1252::appendUtf8(out, characterAt(i, foreign));
    return out;
}

bool Document::lineStartsAt(std::size_t offset) const
{
    if (offset == 0 || offset > m_bytes.size())
        return offset == 0;
    const char before = m_bytes[offset - 1];
    if (before == '\n')
        return true;
    return before == '\r' && (offset == m_bytes.size() || m_bytes[offset] != '\n');
}

// Adds the line starts at offsets from..to (both included) in order; the
// caller has removed those that were there.
void Document::indexLines(std::size_t from, std::size_t to)
{
    std::vector<std::size_t> found;
    to = std::min(to, m_bytes.size());
    for (std::size_t i = std::max<std::size_t>(from, 1); i <= to; ++i) {
        const char before = m_bytes[i - 1];
        if (before != '\n' && before != '\r')
            continue;  // the common case, without the call
        if (lineStartsAt(i))
            found.push_back(i);
    }
    const auto at = std::ranges::lower_bound(m_lineStarts, from);
    m_lineStarts.insert(at, found.begin(), found.end());
}

std::size_t Document::lineContentEnd(long long line) const
{
    std::size_t end = line + 1 < lineCount() ? m_lineStarts[static_cast<std::size_t>(line + 1)] : m_bytes.size();
    const std::size_t start = m_lineStarts[static_cast<std::size_t>(line)];
    if (end > start && m_bytes[end - 1] == '\n')
        --end;
    if (end > start && m_bytes[end - 1] == '\r')
        --end;
    return end;
}

char32_t Document::characterAt(std::size_t offset, std::vector<ForeignCharacter>::const_iterator& foreign) const
{
    while (foreign != m_foreign.end() && static_cast<std::size_t>(foreign->offset) < offset)
        ++foreign;
    if (foreign != m_foreign.end() && static_cast<std::size_t>(foreign->offset) == offset)
        return foreign->character;
    return cp1252::toUnicode(static_cast<unsigned char>(m_bytes[offset]));
}

long long Document::width(char32_t c) const
{
    switch (m_encoding) {
    case PositionEncoding::Utf8:
        return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    case PositionEncoding::Utf16:
        return c < 0x10000 ? 1 : 2;
    case PositionEncoding::Utf32:
        return 1;
    }
    return 1;
}

std::size_t Document::offsetOf(Position position) const
{
    if (position.line < 0)
        return 0;
    if (position.line >= lineCount())
        return m_bytes.size();
    const std::size_t start = m_lineStarts[static_cast<std::size_t>(position.line)];
    const std::size_t end = lineContentEnd(position.line);
    auto foreign = std::ranges::lower_bound(m_foreign, static_cast<int>(start), {}, &ForeignCharacter::offset);
    std::size_t offset = start;
    long long column = 0;
    while (offset < end) {
        const long long w = width(characterAt(offset, foreign));
        if (column + w > position.character)
            break;
        column += w;
        ++offset;
    }
    return offset;
}

Position Document::positionOf(std::size_t offset) const
{
    offset = std::min(offset, m_bytes.size());
    const auto next = std::ranges::upper_bound(m_lineStarts, offset);
    const auto line = static_cast<long long>(next - m_lineStarts.begin()) - 1;
    const std::size_t start = m_lineStarts[static_cast<std::size_t>(line)];
    auto foreign = std::ranges::lower_bound(m_foreign, static_cast<int>(start), {}, &ForeignCharacter::offset);
    long long column = 0;
    for (std::size_t i = start; i < offset; ++i)
        column += width(characterAt(i, foreign));
    return {line, column};
}

Position Document::positionOf(std::size_t offset, Cursor& cursor) const
{
    offset = std::min(offset, m_bytes.size());
    const auto line = static_cast<std::size_t>(cursor.position.line);
    const std::size_t nextLine = line + 1 < m_lineStarts.size() ? m_lineStarts[line + 1] : m_bytes.size() + 1;
    if (offset < cursor.offset || offset >= nextLine || line >= m_lineStarts.size()) {
        cursor = {offset, positionOf(offset)};
        return cursor.position;
    }
    auto foreign = std::ranges::lower_bound(m_foreign, static_cast<int>(cursor.offset), {}, &ForeignCharacter::offset);
    long long column = cursor.position.character;
    for (std::size_t i = cursor.offset; i < offset; ++i)
        column += width(characterAt(i, foreign));
    cursor = {offset, {cursor.position.line, column}};
    return cursor.position;
}

void Document::replace(std::size_t begin, std::size_t end, std::string_view utf8Text)
{
    begin = std::min(begin, m_bytes.size());
    end = std::clamp(end, begin, m_bytes.size());
    Converted inserted = fromUtf8(utf8Text);
    const std::size_t newEnd = begin + inserted.bytes.size();
    const auto delta = static_cast<long long>(inserted.bytes.size()) - static_cast<long long>(end - begin);

    m_bytes.replace(begin, end - begin, inserted.bytes);

    // Foreign characters: those replaced go, those behind move, the new come in.
    auto first = std::ranges::lower_bound(m_foreign, static_cast<int>(begin), {}, &ForeignCharacter::offset);
    auto last = std::ranges::lower_bound(m_foreign, static_cast<int>(end), {}, &ForeignCharacter::offset);
    for (auto it = last; it != m_foreign.end(); ++it)
        it->offset = static_cast<int>(it->offset + delta);
    for (ForeignCharacter& f : inserted.foreign)
        f.offset += static_cast<int>(begin);
    first = m_foreign.erase(first, last);
    m_foreign.insert(first, inserted.foreign.begin(), inserted.foreign.end());

    // Line starts: whether one stands at offset p depends on the bytes at
    // p - 1 and p, so those at begin..end + 1 are found again.
    auto from = std::ranges::lower_bound(m_lineStarts, std::max<std::size_t>(begin, 1));
    auto to = std::ranges::upper_bound(m_lineStarts, end + 1);
    for (auto it = to; it != m_lineStarts.end(); ++it)
        *it = static_cast<std::size_t>(static_cast<long long>(*it) + delta);
    m_lineStarts.erase(from, to);
    indexLines(std::max<std::size_t>(begin, 1), newEnd + 1);
}

}  // namespace kez::lsp
