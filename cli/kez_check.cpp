#include "kez_check.h"

#include "checker.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <new>
#include <optional>
#include <exception>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

#ifndef KEZ_VERSION
#define KEZ_VERSION "unknown"
#endif

namespace kez::cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: kez-check [OPTION]... FILE...\n"
    "Check the syntax of KEZ scripts (.kez) as the editor's Syntax Check does.\n"
    "FILE - reads standard input.\n"
    "\n"
    "  --lines          print every line report, as Syntax Debug shows them,\n"
    "                   before the script report\n"
    "  --start N        line reports begin at line N (one-based); implies --lines\n"
    "  --format=gnu     one line per fault, FILE:LINE: MESSAGE, and\n"
    "                   FILE: warning: Unclosed parenthesis Count N;\n"
    "                   first FILE: warning: LF line ends (KEZ scripts use CR LF)\n"
    "                   when a line ends in LF alone\n"
    "  --format=report  the script report as the Check Report shows it (default)\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Reports keep their CR LF line breaks. With several files each report is\n"
    "preceded by a line \"== FILE ==\".\n"
    "\n"
    "Exit status: 0 no fault in any file (an unclosed parenthesis is a warning),\n"
    "1 some file has a fault, 2 a file could not be read or the command line is wrong.\n";

enum class Format { Report, Gnu };

struct Options {
    bool lines = false;
    long long startLine = 1;  // one-based
    Format format = Format::Report;
    bool help = false;
    bool version = false;
    std::vector<std::string> files;
};

void write(std::FILE* out, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), out);
}

// Adds one LF after text unless it already ends with a line break.
void writeTerminated(std::FILE* out, std::string_view text)
{
    write(out, text);
    if (text.empty() || text.back() != '\n')
        std::fputc('\n', out);
}

std::optional<long long> parseLineNumber(std::string_view text)
{
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

// Whether args[i] is the option name, which takes a value: "NAME VALUE" (i
// then moves past the value) or "NAME=VALUE". value is the value, or none
// when the command line ends before it.
bool optionValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
                 std::optional<std::string>& value)
{
    const std::string& a = args[i];
    if (a == name) {
        value = i + 1 < args.size() ? std::optional<std::string>(args[++i]) : std::nullopt;
        return true;
    }
    if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
        value = a.substr(name.size() + 1);
        return true;
    }
    return false;
}

// Parses args into options; on a mistake returns its message.
std::optional<std::string> parse(const std::vector<std::string>& args, Options& options)
{
    bool onlyFiles = false;
    std::optional<std::string> value;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (onlyFiles || a == "-" || a.empty() || a[0] != '-') {
            options.files.push_back(a);
        } else if (a == "--") {
            onlyFiles = true;
        } else if (a == "--help") {
            options.help = true;
        } else if (a == "--version") {
            options.version = true;
        } else if (a == "--lines") {
            options.lines = true;
        } else if (optionValue(args, i, "--start", value)) {
            if (!value)
                return "option --start needs a line number";
            const auto line = parseLineNumber(*value);
            if (!line)
                return "--start needs a line number of 1 or more, not '" + *value + "'";
            options.startLine = *line;
            options.lines = true;
        } else if (optionValue(args, i, "--format", value)) {
            if (!value)
                return "option --format needs gnu or report";
            if (*value == "gnu")
                options.format = Format::Gnu;
            else if (*value == "report")
                options.format = Format::Report;
            else
                return "unknown format '" + *value + "' (gnu or report)";
        } else {
            return "unknown option '" + a + "'";
        }
    }
    if (options.help || options.version)
        return std::nullopt;
    if (options.files.empty())
        return "no FILE given (use - for standard input)";
    if (options.lines && options.format == Format::Gnu)
        return "--lines and --start go with the report format, not with --format=gnu";
    return std::nullopt;
}

// Reads all of file into text; on failure returns the reason.
std::optional<std::string> readAll(std::FILE* file, std::string& text)
{
    struct stat info {};
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        text.reserve(static_cast<std::size_t>(info.st_size) + 2);  // + the check's temporary line break
    char chunk[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        text.append(chunk, got);
        if (got < sizeof chunk) {
            if (std::ferror(file))
                return std::strerror(errno);
            return std::nullopt;
        }
    }
}

// Reads the named file ("-": in); on failure returns the reason.
std::optional<std::string> readFile(const std::string& name, std::FILE* in, std::string& text)
{
    try {
        if (name == "-")
            return readAll(in, text);
        errno = 0;
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name.c_str(), "rb"), &std::fclose);
        if (!file)
            return std::strerror(errno);
        return readAll(file.get(), text);
    } catch (const std::bad_alloc&) {
        return std::string("too large to hold in memory");
    } catch (const std::length_error&) {
        return std::string("too large to hold in memory");
    }
}

// Whether an LF ends a line without a CR before it: the script is then not
// what the checker reads as lines, and its faults say little.
bool hasLfLineEnds(std::string_view text)
{
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
        if (at == 0 || text[at - 1] != '\r')
            return true;
    return false;
}

void printGnu(std::FILE* out, const std::string& name, const CheckResult& result, bool lfLineEnds)
{
    const std::string shown = escapeControlBytes(name);
    if (lfLineEnds)
        write(out, shown + ": warning: LF line ends (KEZ scripts use CR LF)\n");
    for (const Fault& fault : result.faults) {
        std::string line = shown;
        line += ':';
        line += std::to_string(fault.line);
        line += ": ";
        line += escapeControlBytes(fault.message);
        line += '\n';
        write(out, line);
    }
    if (result.parenthesisCount != 0)
        write(out, shown + ": warning: Unclosed parenthesis Count " + std::to_string(result.parenthesisCount) + "\n");
}

}  // namespace

std::string escapeControlBytes(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

int run(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    Options options;
    if (const auto mistake = parse(args, options)) {
        std::fprintf(err, "kez-check: %s\nTry 'kez-check --help' for more information.\n", mistake->c_str());
        return kExitTrouble;
    }
    if (options.help) {
        write(out, kUsage);
        return kExitClean;
    }
    if (options.version) {
        write(out, "kez-check (KEZ Editor) " KEZ_VERSION "\n");
        return kExitClean;
    }

    int status = kExitClean;
    const bool headers = options.files.size() > 1 && options.format == Format::Report;
    for (const std::string& name : options.files) {
        std::string text;
        if (const auto failure = readFile(name, in, text)) {
            std::fflush(out);
            std::fprintf(err, "kez-check: %s: %s\n", name == "-" ? "standard input" : name.c_str(), failure->c_str());
            status = kExitTrouble;
            continue;
        }
        if (headers)
            write(out, "== " + name + " ==\n");
        LineReportHandler onLine;
        if (options.lines)
            onLine = [out](long long, const std::string& report) { writeTerminated(out, report); };
        const bool lfLineEnds = options.format == Format::Gnu && hasLfLineEnds(text);
        CheckResult result;
        try {
            result = checkTextInPlace(text, onLine, options.startLine - 1);
        } catch (const std::exception& e) {
            // Only a text beyond the memory at hand (or billions of
            // declarations) gets here.
            std::fflush(out);
            std::fprintf(err, "kez-check: %s: cannot check: %s\n", name == "-" ? "standard input" : name.c_str(), e.what());
            status = kExitTrouble;
            continue;
        }
        text = std::string();
        if (options.format == Format::Gnu)
            printGnu(out, name, result, lfLineEnds);
        else
            writeTerminated(out, result.scriptReport);
        if (result.hasFaults() && status == kExitClean)
            status = kExitFaults;
    }
    std::fflush(out);
    if (std::ferror(out)) {
        std::fprintf(err, "kez-check: could not write the output: %s\n", std::strerror(errno));
        return kExitTrouble;
    }
    return status;
}

}  // namespace kez::cli
