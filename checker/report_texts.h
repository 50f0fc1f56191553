#pragma once
// The texts of the line reports and the script report, byte for byte as the
// check dialogs show them, and the fault messages of the engine.

#include <string>
#include <string_view>

namespace kez::report {

inline constexpr std::string_view kWarning = "!!! WARNING !!!\r\n\r\n";
inline constexpr std::string_view kOnThisLine = " on this line!\r\n\r\n";
inline constexpr std::string_view kNoErrorsOnLine = "No errors on this line.\r\n\r\n";
inline constexpr std::string_view kNoErrorsInScript = "No errors in this script.";
// After a line without faults (capital C) and in the script report.
inline constexpr std::string_view kUnclosedCount = "Unclosed parenthesis Count ";
// After a line with faults.
inline constexpr std::string_view kUnclosedCountAfterFaults = "Unclosed parenthesis count ";

inline constexpr std::string_view kFunctionNotDefined = "Function has not been defined";
inline constexpr std::string_view kUnrecognisedFunction = "Unrecognised function (%s)";
inline constexpr std::string_view kUndefinedVariable = "Undefined variable %s in (%s) function";
inline constexpr std::string_view kUnclosedQuotes = "Unclosed quotes";
inline constexpr std::string_view kAlreadyDefined = "Variable %s is already defined";

// pattern with its "%s" replaced by first, then second. A "%" anywhere else,
// and anything inside the arguments, is plain text.
std::string fill(std::string_view pattern, std::string_view first, std::string_view second = {});

// "Line %d\r\n\r\n".
void appendLineHeader(std::string& out, long long oneBasedLine);
// The line report's entry for one fault.
void appendLineEntry(std::string& out, std::string_view message);
// The script report's entry for one fault.
void appendScriptEntry(std::string& out, std::string_view message, long long oneBasedLine);
// The line report's ending text.
void appendLineEnding(std::string& out, bool lineFault, long long parenthesisCount);
// The script report's ending text.
void appendScriptEnding(std::string& out, bool scriptFault, long long parenthesisCount);

// The one-based script line that line lineIndex (zero-based) of a script
// report names, or 0 for none. A fault's entry names its line on every one
// of its lines, the "!!! WARNING !!!" header included; the unclosed
// parenthesis warning names none. Lines end with LF or CR LF.
long long scriptLineNamedAt(std::string_view scriptReport, std::size_t lineIndex);

}  // namespace kez::report
