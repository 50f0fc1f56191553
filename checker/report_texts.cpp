#include "report_texts.h"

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

}  // namespace kez::report
