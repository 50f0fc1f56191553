#include "report_text.h"

#include <array>

namespace kez {

namespace {

// Windows-1252 at 0x80-0x9F; its five unassigned bytes keep their C1 codes.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char16_t kDelPicture = 0x2421;
constexpr char16_t kControlPictures = 0x2400;

QChar byteToChar(unsigned char b)
{
    if (b < 0x20 && b != '\t')
        return QChar(char16_t(kControlPictures + b));
    if (b == 0x7F)
        return QChar(kDelPicture);
    if (b >= 0x80 && b <= 0x9F)
        return QChar(kHigh[b - 0x80]);
    return QChar(char16_t(b));
}

char charToByte(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= kControlPictures && u < kControlPictures + 0x20)
        return static_cast<char>(u - kControlPictures);
    if (u == kDelPicture)
        return 0x7F;
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u)
            return static_cast<char>(0x80 + i);
    if (u <= 0xFF && !(u >= 0x80 && u <= 0x9F) && (u >= 0x20 || u == '\t'))
        return static_cast<char>(u);
    return '?';
}

}  // namespace

QString reportToDisplay(std::string_view report)
{
    QString out;
    out.reserve(static_cast<qsizetype>(report.size()));
    for (std::size_t i = 0; i < report.size(); ++i) {
        if (report[i] == '\r' && i + 1 < report.size() && report[i + 1] == '\n') {
            out += QLatin1Char('\n');
            ++i;
        } else {
            out += byteToChar(static_cast<unsigned char>(report[i]));
        }
    }
    return out;
}

std::string displayToReport(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            out += "\r\n";
        else
            out += charToByte(c);
    }
    return out;
}

}  // namespace kez
