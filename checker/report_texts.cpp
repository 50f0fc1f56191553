#include "checker/report_texts.h"

#include <vector>

namespace kez::report {

std::string fill(std::string_view pattern, std::string_view first, std::string_view second)
{
    std::string out;
    out.reserve(pattern.size() + first.size() + second.size());
    int argument = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && argument < 2) {
            out += argument++ == 0 ? first : second;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

void appendLineHeader(std::string& out, long long oneBasedLine)
{
    out += "Line ";
    out += std::to_string(oneBasedLine);
    out += "\r\n\r\n";
}

void appendLineEntry(std::string& out, std::string_view message)
{
    out += kWarning;
    out += message;
    out += kOnThisLine;
}

void appendScriptEntry(std::string& out, std::string_view message, long long oneBasedLine)
{
    out += kWarning;
    out += message;
    out += " on line ";
    out += std::to_string(oneBasedLine);
    out += "\r\n\r\n";
}

void appendLineEnding(std::string& out, bool lineFault, long long parenthesisCount)
{
    if (!lineFault)
        out += kNoErrorsOnLine;
    if (parenthesisCount != 0) {
        out += lineFault ? kUnclosedCountAfterFaults : kUnclosedCount;
        out += std::to_string(parenthesisCount);
    }
}

void appendScriptEnding(std::string& out, bool scriptFault, long long parenthesisCount)
{
    if (!scriptFault && parenthesisCount == 0) {
        out = kNoErrorsInScript;
        return;
    }
    if (parenthesisCount != 0) {
        out += kWarning;
        out += kUnclosedCount;
        out += std::to_string(parenthesisCount);
    }
}

namespace {

constexpr std::string_view kOnLine = " on line ";

// The line number at the end of "... on line N", or 0.
long long namedLine(std::string_view line)
{
    std::size_t digits = line.size();
    while (digits > 0 && line[digits - 1] >= '0' && line[digits - 1] <= '9')
        --digits;
    if (digits == line.size() || line.size() - digits > 18 || digits < kOnLine.size()
        || line.substr(digits - kOnLine.size(), kOnLine.size()) != kOnLine)
        return 0;
    return std::stoll(std::string(line.substr(digits)));
}

}  // namespace

long long scriptLineNamedAt(std::string_view scriptReport, std::size_t lineIndex)
{
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t lf = scriptReport.find('\n', start);
        std::string_view line = scriptReport.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos)
            break;
        start = lf + 1;
    }
    const std::string_view header = kWarning.substr(0, kWarning.find('\r'));
    std::size_t i = lineIndex;
    if (i >= lines.size() || lines[i].empty())
        return 0;
    if (lines[i] == header)
        i += 2;  // past the blank line to the message
    // The entry's message lines, up to the one that names the line (a name
    // in a message may hold a line break).
    for (; i < lines.size() && !lines[i].empty() && lines[i] != header; ++i)
        if (const long long line = namedLine(lines[i]))
            return line;
    return 0;
}

}  // namespace kez::report
