#pragma once
// An open script as the server holds it: its bytes in the code page, as the
// checker reads them, and enough of the client's Unicode text to convert
// positions both ways exactly.
//
// Every character of the client's text is one byte of the script. A
// character the code page has is its byte; one it lacks becomes "?" for the
// checker and is remembered, with its code point, as a foreign character
// (reported by the server as a fault of its own); so are the C1 controls
// U+0080-U+009F, which stand for the byte of the same value (text read as
// Latin-1), but are not what that byte reads as. A position's column counts
// the client's characters in the negotiated encoding: UTF-8 bytes, UTF-16
// code units or code points. Lines, as the protocol has them, end at LF, CR
// LF or a lone CR.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kez::lsp {

enum class PositionEncoding { Utf8, Utf16, Utf32 };

struct Position {
    long long line = 0;
    long long character = 0;
    bool operator==(const Position&) const = default;
};

struct ForeignCharacter {
    int offset = 0;      // the byte that stands for it
    char32_t character;  // what the client has there
    bool inCodePage = false;  // a C1 control that stands for its byte; else "?"
};

// Script bytes for Unicode text given as UTF-8: the bytes, and the foreign
// characters with offsets from the start of the text. Ill-formed UTF-8
// counts as U+FFFD, one character per bad byte.
struct Converted {
    std::string bytes;
    std::vector<ForeignCharacter> foreign;
};
Converted fromUtf8(std::string_view utf8);

class Document {
public:
    Document() = default;
    Document(std::string_view utf8Text, PositionEncoding encoding);
    // A script read from disk: its bytes as they are.
    static Document fromBytes(std::string bytes, PositionEncoding encoding);

    const std::string& bytes() const { return m_bytes; }
    const std::vector<ForeignCharacter>& foreign() const { return m_foreign; }
    long long lineCount() const { return static_cast<long long>(m_lineStarts.size()); }
    // The client's text, as UTF-8.
    std::string utf8() const;

    // The byte offset of a position. Past a line's end is its end, past the
    // last line the text's end; a column inside a character is its start.
    std::size_t offsetOf(Position position) const;
    Position positionOf(std::size_t offset) const;
    // The same for offsets that mostly grow along a line: from where the
    // last call left the cursor, without searching the line again.
    struct Cursor {
        std::size_t offset = 0;
        Position position;
    };
    Position positionOf(std::size_t offset, Cursor& cursor) const;

    // Replaces the bytes [begin, end) with UTF-8 text.
    void replace(std::size_t begin, std::size_t end, std::string_view utf8Text);

private:
    void indexLines(std::size_t from, std::size_t to);
    bool lineStartsAt(std::size_t offset) const;
    std::size_t lineContentEnd(long long line) const;
    // The client's character at offset.
    char32_t characterAt(std::size_t offset, std::vector<ForeignCharacter>::const_iterator& foreign) const;
    long long width(char32_t c) const;

    std::string m_bytes;
    std::vector<ForeignCharacter> m_foreign;  // by offset
    std::vector<std::size_t> m_lineStarts{0};
    PositionEncoding m_encoding = PositionEncoding::Utf16;
};

}  // namespace kez::lsp
