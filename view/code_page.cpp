#include "view/code_page.h"

#include "checker/code_page_1252.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kez::codepage {

namespace {

constexpr char16_t kNbspPicture = 0x2423;
constexpr char16_t kSoftHyphenPicture = 0x2010;

// Visible stand-ins for the five bytes Windows-1252 leaves undefined.
constexpr std::array<std::pair<int, char16_t>, 5> kUndefinedPictures = {{
    {0x81, 0x2420}, {0x8D, 0x2422}, {0x8F, 0x2424}, {0x90, 0x2425}, {0x9D, 0x2426},
}};

struct Tables {
    std::array<char16_t, 256> display{};
    std::array<char16_t, 256> unicode{};

    Tables()
    {
        for (int b = 0; b < 256; ++b) {
            const auto u = static_cast<char16_t>(cp1252::toUnicode(static_cast<unsigned char>(b)));
            unicode[b] = u;
            char16_t d = u;
            if (b < 0x20 && b != '\t')
                d = static_cast<char16_t>(0x2400 + b);
            else if (b == 0x7F)
                d = 0x2421;
            else if (b == 0xA0)
                d = kNbspPicture;
            else if (b == 0xAD)
                d = kSoftHyphenPicture;
            display[b] = d;
        }
        for (const auto& [b, picture] : kUndefinedPictures)
            display[b] = picture;
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

bool isBlockBreak(QChar c)
{
    return c == u'\n' || c == QChar::ParagraphSeparator;
}

}  // namespace

QChar displayChar(unsigned char byte)
{
    return QChar(tables().display[byte]);
}

int byteFor(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x100)
        return u;  // ASCII, C0, C1 and Latin-1 stand for themselves
    if (u >= 0x2400 && u < 0x2420)
        return u - 0x2400;
    if (u == 0x2421)
        return 0x7F;
    if (u == kNbspPicture)
        return 0xA0;
    if (u == kSoftHyphenPicture)
        return 0xAD;
    for (const auto& [b, picture] : kUndefinedPictures)
        if (picture == u)
            return b;
    for (int b = 0x80; b < 0xA0; ++b)
        if (cp1252::toUnicode(static_cast<unsigned char>(b)) == u)
            return b;
    return -1;
}

QString toDisplay(std::string_view bytes)
{
    const auto& display = tables().display;
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r' && i + 1 < n && bytes[i + 1] == '\n') {
            *d++ = u'\n';
            ++i;
        } else {
            *d++ = QChar(display[b]);
        }
    }
    out.truncate(d - out.constData());
    return out;
}

std::string fromDisplay(QStringView text)
{
    // Sized exactly before it is filled: the whole text of a large script
    // passes here, and growing or over-allocating costs more than counting.
    const auto breaks = std::count_if(text.begin(), text.end(), isBlockBreak);
    std::string out(static_cast<std::size_t>(text.size() + breaks), '\0');
    char* d = out.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x100 && u != u'\n') {
            *d++ = static_cast<char>(u);  // as byteFor: these stand for themselves
        } else if (isBlockBreak(c)) {
            *d++ = '\r';
            *d++ = '\n';
        } else {
            const int b = byteFor(c);
            *d++ = static_cast<char>(b < 0 ? '?' : b);
        }
    }
    return out;
}

QString toUnicode(std::string_view bytes)
{
    const auto& unicode = tables().unicode;
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (const char b : bytes)
        *d++ = QChar(unicode[static_cast<unsigned char>(b)]);
    return out;
}

std::string fromUnicode(QStringView text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()) + 64);
    QChar prev;
    for (const QChar c : text) {
        if (c == u'\n' && prev != u'\r')
            out += '\r';
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            out += "\r\n";
        } else {
            const int b = byteFor(c);
            out += static_cast<char>(b < 0 ? '?' : b);
        }
        prev = c;
    }
    return out;
}

}  // namespace kez::codepage
