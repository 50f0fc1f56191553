#pragma once
// Windows-1252, the code page of scripts, as Unicode: for output that other
// programs read as UTF-8 (kez-check's JSON, a language server).

#include <string>
#include <string_view>

namespace kez::cp1252 {

// The Unicode character of a byte. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the
// same value, so that every byte has a character and back.
char32_t toUnicode(unsigned char byte);

// bytes as UTF-8, byte by byte through toUnicode.
std::string toUtf8(std::string_view bytes);

// Appends the character c, encoded as UTF-8, to out.
inline void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace kez::cp1252
