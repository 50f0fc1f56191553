#include "cli/kez_check.h"

#include "checker/checker.h"
#include "checker/code_page_1252.h"
#include "checker/report_texts.h"
#include "cli/ordered_output.h"
#include "language/reindent.h"
#include "textcore/available_memory.h"
#include "textcore/line_ends.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <optional>
#include <sched.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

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
    "  --format=json    one JSON object per line for every fault and warning,\n"
    "                   with file, line, column, byte span and message (UTF-8)\n"
    "  --format=report  the script report as the Check Report shows it (default)\n"
    "  -j, --jobs N     check N files at a time (default: one per processor);\n"
    "                   the output keeps the order of the command line\n"
    "  --reindent       write the one FILE re-indented to standard output instead:\n"
    "                   one tab per parenthesis open at each line's start\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Reports keep their CR LF line breaks. With several files each report is\n"
    "preceded by a line \"== FILE ==\".\n"
    "\n"
    "Exit status: 0 no fault in any file (an unclosed parenthesis is a warning),\n"
    "1 some file has a fault, 2 a file could not be read or the command line is wrong.\n";

enum class Format { Report, Gnu, Json };

struct Options {
    bool lines = false;
    long long startLine = 1;  // one-based
    Format format = Format::Report;
    unsigned jobs = 0;  // 0: one per processor
    bool reindent = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> files;
};

// More threads than this gain nothing and only cost memory.
constexpr long long kMaxJobs = 256;

void write(std::FILE* out, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), out);
}

std::optional<long long> parsePositive(std::string_view text)
{
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

// Whether args[i] is the option name, which takes a value: "NAME VALUE" (i
// then moves past the value) or "NAME=VALUE" (or "NAMEVALUE" when glued).
// value is the value, or none when the command line ends before it.
bool optionValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
                 std::optional<std::string>& value, bool glued = false)
{
    const std::string& a = args[i];
    if (a == name) {
        value = i + 1 < args.size() ? std::optional<std::string>(args[++i]) : std::nullopt;
        return true;
    }
    if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && (glued || a[name.size()] == '=')) {
        value = a.substr(name.size() + (glued ? 0 : 1));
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
        } else if (a == "--reindent") {
            options.reindent = true;
        } else if (a == "--lines") {
            options.lines = true;
        } else if (optionValue(args, i, "--start", value)) {
            if (!value)
                return "option --start needs a line number";
            const auto line = parsePositive(*value);
            if (!line)
                return "--start needs a line number of 1 or more, not '" + *value + "'";
            options.startLine = *line;
            options.lines = true;
        } else if (optionValue(args, i, "--format", value)) {
            if (!value)
                return "option --format needs gnu, json or report";
            if (*value == "gnu")
                options.format = Format::Gnu;
            else if (*value == "json")
                options.format = Format::Json;
            else if (*value == "report")
                options.format = Format::Report;
            else
                return "unknown format '" + *value + "' (gnu, json or report)";
        } else if (optionValue(args, i, "--jobs", value) || optionValue(args, i, "-j", value, true)) {
            if (!value)
                return "option " + a + " needs a number of files at a time";
            const auto jobs = parsePositive(*value);
            if (!jobs)
                return "--jobs needs a number of 1 or more, not '" + *value + "'";
            options.jobs = static_cast<unsigned>(std::min(*jobs, kMaxJobs));
        } else {
            return "unknown option '" + a + "'";
        }
    }
    if (options.help || options.version)
        return std::nullopt;
    if (options.files.empty())
        return "no FILE given (use - for standard input)";
    if (options.reindent && (options.files.size() != 1 || options.lines || options.format != Format::Report))
        return "--reindent takes one FILE and no other option";
    if (options.lines && options.format != Format::Report)
        return std::string("--lines and --start go with the report format, not with --format=") +
               (options.format == Format::Gnu ? "gnu" : "json");
    return std::nullopt;
}

constexpr std::string_view kTooLargeForMemory = "too large to hold in memory";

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

// Reads the file at path into text; on failure returns the reason. Straight
// through the descriptor: a stream would take the C library's lock on its
// list of streams at its opening and closing, which the threads of a check
// side by side would queue for.
std::optional<std::string> readPath(const std::string& path, std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    std::size_t expected = 0;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        expected = static_cast<std::size_t>(info.st_size);
    // Memory taken beyond what is left would not fail here but end the
    // process as its pages are written.
    if (!roomForText(static_cast<long long>(expected)))
        return std::string(kTooLargeForMemory);
    // Room for the file, one byte more for the read that finds its end, and
    // the check's temporary line break; blocks for what has no size.
    text.reserve(expected + 3);
    text.resize(expected > 0 ? expected + 1 : std::size_t(1) << 16);
    std::size_t size = 0;
    for (;;) {
        if (size == text.size())
            text.resize(text.size() * 2);
        const ssize_t got = ::read(fd, text.data() + size, text.size() - size);
        if (got > 0) {
            size += static_cast<std::size_t>(got);
        } else if (got == 0) {
            text.resize(size);
            return std::nullopt;
        } else if (errno != EINTR) {
            const int error = errno;
            text.clear();
            return std::strerror(error);
        }
    }
}

// Reads the named file ("-": in) into text, which is emptied first; on
// failure returns the reason.
std::optional<std::string> readFile(const std::string& name, std::FILE* in, std::string& text)
{
    text.clear();
    try {
        if (name == "-")
            return readAll(in, text);
        return readPath(name, text);
    } catch (const std::bad_alloc&) {
        std::string().swap(text);
        return std::string(kTooLargeForMemory);
    } catch (const std::length_error&) {
        std::string().swap(text);
        return std::string(kTooLargeForMemory);
    }
}

std::string shownInMessages(const std::string& name)
{
    return name == "-" ? "standard input" : name;
}

// The processors this process may run on.
unsigned processorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Where one file's report goes.
class FileOutput {
public:
    virtual ~FileOutput() = default;
    virtual void write(std::string_view text) = 0;
    // A message for standard error, after what write() has written.
    virtual void error(const std::string& message) = 0;
};

// Straight to the streams: the files one after another.
class DirectOutput final : public FileOutput {
public:
    DirectOutput(std::FILE* out, std::FILE* err) : m_out(out), m_err(err) {}
    void write(std::string_view text) override { cli::write(m_out, text); }
    void error(const std::string& message) override
    {
        std::fflush(m_out);
        cli::write(m_err, message);
    }

private:
    std::FILE* m_out;
    std::FILE* m_err;
};

// One of the files checked side by side; gathers small writes into blocks.
class OrderedFileOutput final : public FileOutput {
public:
    OrderedFileOutput(OrderedOutput& output, std::size_t file) : m_output(output), m_file(file) {}
    void write(std::string_view text) override
    {
        m_block.append(text);
        if (m_block.size() >= kBlock) {
            m_output.write(m_file, m_block);
            m_block.clear();
        }
    }
    void error(const std::string& message) override
    {
        m_output.write(m_file, m_block);
        m_block.clear();
        m_output.error(m_file, message);
    }
    // Hands over the rest; the file is done.
    void finish()
    {
        m_output.finish(m_file, std::move(m_block));
        m_block.clear();
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;
    OrderedOutput& m_output;
    std::size_t m_file;
    std::string m_block;
};

// The script report's fault entries while --lines writes the line reports
// first: in memory up to a limit, beyond it in a temporary file.
class EntrySpool {
public:
    EntrySpool() = default;
    EntrySpool(const EntrySpool&) = delete;
    EntrySpool& operator=(const EntrySpool&) = delete;
    ~EntrySpool()
    {
        if (m_file)
            std::fclose(m_file);
    }

    void write(std::string_view text)
    {
        if (!m_file && m_memory.size() + text.size() > kMemoryLimit) {
            m_file = std::tmpfile();
            if (m_file) {
                cli::write(m_file, m_memory);
                std::string().swap(m_memory);
            }
        }
        if (m_file)
            cli::write(m_file, text);
        else
            m_memory.append(text);
    }

    // Hands everything written over to out; false when the temporary file failed.
    bool copyTo(FileOutput& out)
    {
        out.write(m_memory);
        if (!m_file)
            return true;
        if (std::fflush(m_file) != 0 || std::fseek(m_file, 0, SEEK_SET) != 0)
            return false;
        char chunk[1 << 16];
        std::size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, m_file)) > 0)
            out.write(std::string_view(chunk, got));
        return !std::ferror(m_file);
    }

private:
    static constexpr std::size_t kMemoryLimit = std::size_t(1) << 20;
    std::string m_memory;
    std::FILE* m_file = nullptr;
};

// A JSON string. Script bytes are code page 1252 and become UTF-8; a file
// name is taken as UTF-8, a byte that is none becoming U+FFFD.
std::string jsonString(std::string_view utf8)
{
    return nlohmann::json(utf8).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Where the one-based line that faults are on starts in a text, and its
// length without the line break, moving forward only.
struct LineCursor {
    long long line = 1;
    std::size_t start = 0;
    std::size_t length = kNoLength;

    void moveTo(std::string_view text, long long to)
    {
        if (to > line) {
            start += lineStartOffset(text.substr(start), to - line);
            line = to;
            length = kNoLength;
        }
        if (length == kNoLength) {
            // Every line has its break during a run, the last one too.
            const std::size_t next = lineStartOffset(text.substr(start), 1);
            length = next >= 2 ? next - 2 : 0;
        }
    }

    static constexpr std::size_t kNoLength = static_cast<std::size_t>(-1);
};

// The memory of a file's text that a worker keeps for its next file; a
// larger one goes back as soon as its file is checked.
constexpr std::size_t kKeptTextCapacity = std::size_t(1) << 20;

// Checks one file and writes its report; returns its exit status. The file
// is read into text, unless textIsRead: text holds its contents already.
int checkFile(const std::string& name, std::FILE* in, const Options& options, bool header, FileOutput& out,
              std::string& text, bool textIsRead = false)
{
    if (!textIsRead) {
        if (const auto failure = readFile(name, in, text)) {
            out.error("kez-check: " + shownInMessages(name) + ": " + *failure + "\n");
            return kExitTrouble;
        }
    }
    if (header)
        out.write("== " + name + " ==\n");
    if (options.format == Format::Gnu && kez::hasBareLineFeeds(text))
        out.write(escapeControlBytes(name) + ": warning: LF line ends (KEZ scripts use CR LF)\n");

    long long faults = 0;
    const std::string shown = options.format == Format::Gnu ? escapeControlBytes(name) : std::string();
    // The objects' first member, the same for every one.
    const std::string jsonFile =
        options.format == Format::Json ? "{\"file\":" + jsonString(name) : std::string();
    std::string entry;
    EntrySpool spool;
    LineCursor lines;
    FaultHandler onFault;
    switch (options.format) {
    case Format::Report:
        onFault = [&](const Fault& fault) {
            ++faults;
            entry.clear();
            report::appendScriptEntry(entry, fault.message, fault.line);
            if (options.lines)
                spool.write(entry);
            else
                out.write(entry);
        };
        break;
    case Format::Gnu:
        onFault = [&](const Fault& fault) {
            ++faults;
            entry = shown;
            entry += ':';
            entry += std::to_string(fault.line);
            entry += ": ";
            entry += escapeControlBytes(fault.message);
            entry += '\n';
            out.write(entry);
        };
        break;
    case Format::Json:
        onFault = [&](const Fault& fault) {
            ++faults;
            // Faults come line by line: the line's start is found from the
            // previous fault's on.
            lines.moveTo(text, fault.line);
            std::size_t begin = lines.start;
            std::size_t end = lines.start + lines.length;
            if (fault.hasWord()) {
                begin = lines.start + fault.wordBegin;
                end = lines.start + fault.wordEnd;
            }
            entry = jsonFile;
            entry += ",\"line\":";
            entry += std::to_string(fault.line);
            entry += ",\"column\":";
            entry += std::to_string(begin - lines.start + 1);
            entry += ",\"span\":{\"start\":";
            entry += std::to_string(begin);
            entry += ",\"end\":";
            entry += std::to_string(end);
            entry += "},\"severity\":\"error\",\"message\":";
            entry += jsonString(cp1252::toUtf8(fault.message));
            entry += "}\n";
            out.write(entry);
        };
        break;
    }
    LineReportHandler onLine;
    if (options.lines) {
        onLine = [&](long long, const std::string& report) {
            out.write(report);
            if (report.empty() || report.back() != '\n')
                out.write("\n");
        };
    }

    CheckResult result;
    try {
        result = checkTextInPlace(text, onFault, onLine, options.startLine - 1);
        if (text.capacity() > kKeptTextCapacity)
            std::string().swap(text);
        if (options.lines && !spool.copyTo(out))
            throw std::runtime_error(std::string("temporary file: ") + std::strerror(errno));
    } catch (const std::exception& e) {
        // Only a text beyond the memory at hand (or billions of
        // declarations) gets here.
        out.error("kez-check: " + shownInMessages(name) + ": cannot check: " + e.what() + "\n");
        return kExitTrouble;
    }

    const long long count = result.parenthesisCount;
    switch (options.format) {
    case Format::Report:
        // result.scriptReport is the report's ending; the whole report is
        // ended with a line break unless it ends with one.
        if (!result.scriptReport.empty() || faults == 0) {
            out.write(result.scriptReport);
            if (result.scriptReport.empty() || result.scriptReport.back() != '\n')
                out.write("\n");
        }
        break;
    case Format::Gnu:
        if (count != 0)
            out.write(shown + ": warning: " + std::string(report::kUnclosedCount) + std::to_string(count) + "\n");
        break;
    case Format::Json:
        if (count != 0)
            out.write(jsonFile + ",\"severity\":\"warning\",\"message\":\"" + std::string(report::kUnclosedCount) +
                      std::to_string(count) + "\"}\n");
        break;
    }
    return faults > 0 ? kExitFaults : kExitClean;
}

// Threads that run one piece of work side by side with the calling thread,
// as many as can be had up to a number (the calling thread's share covers
// the rest).
template <typename Work>
class WorkerThreads {
public:
    WorkerThreads(unsigned count, const Work& work)
    {
        m_threads.reserve(count);
        try {
            for (unsigned i = 0; i < count; ++i)
                m_threads.emplace_back(std::cref(work));
        } catch (const std::system_error&) {
        }
    }
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    ~WorkerThreads() { join(); }

    void join()
    {
        for (std::thread& thread : m_threads)
            thread.join();
        m_threads.clear();
    }

private:
    std::vector<std::thread> m_threads;
};

// Checks the files on threads, jobs at a time, their reports in order.
int checkInParallel(const Options& options, unsigned jobs, bool headers, std::FILE* in, std::FILE* out,
                    std::FILE* err)
{
    const std::vector<std::string>& files = options.files;
    // Standard input is read once, before the threads start: the first "-"
    // gets what it holds, any later one finds it at its end, as when the
    // files are checked one after another.
    std::optional<std::string> input;
    std::optional<std::string> inputFailure;
    const auto firstInput = std::find(files.begin(), files.end(), "-");
    if (firstInput != files.end()) {
        input.emplace();
        inputFailure = readFile("-", in, *input);
    }

    // What the files after the first may hold of their reports, together.
    constexpr std::size_t kPendingBudget = std::size_t(1) << 26;
    OrderedOutput ordered(files.size(), kPendingBudget, out, err);
    std::vector<int> statuses(files.size(), kExitClean);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        std::string buffer;  // the file's text, its memory kept from file to file
        for (;;) {
            const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= files.size())
                return;
            OrderedFileOutput fileOut(ordered, i);
            try {
                const bool isFirstInput = files.begin() + static_cast<std::ptrdiff_t>(i) == firstInput;
                if (isFirstInput && inputFailure) {
                    fileOut.error("kez-check: standard input: " + *inputFailure + "\n");
                    statuses[i] = kExitTrouble;
                } else if (files[i] == "-") {
                    std::string empty;
                    statuses[i] = checkFile(files[i], in, options, headers, fileOut, isFirstInput ? *input : empty, true);
                } else {
                    statuses[i] = checkFile(files[i], in, options, headers, fileOut, buffer);
                }
                fileOut.finish();
            } catch (const std::exception& e) {
                // Out of memory for the output that waits its turn.
                ordered.error(i, "kez-check: " + shownInMessages(files[i]) + ": cannot check: " + e.what() + "\n");
                ordered.finish(i);
                statuses[i] = kExitTrouble;
            }
        }
    };
    {
        WorkerThreads<decltype(work)> others(jobs - 1, work);
        work();
        others.join();
    }
    return *std::max_element(statuses.begin(), statuses.end());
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

namespace {

// --reindent: the file re-indented, byte for byte otherwise, to out.
int reindentFile(const std::string& name, std::FILE* in, std::FILE* out, std::FILE* err)
{
    std::string text;
    if (const auto failure = readFile(name, in, text)) {
        std::fprintf(err, "kez-check: %s: %s\n", name == "-" ? "standard input" : name.c_str(), failure->c_str());
        return kExitTrouble;
    }
    write(out, reindent(text));
    return kExitClean;
}

}  // namespace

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

    // Exit statuses rank as their numbers do: trouble over faults over clean.
    if (options.reindent)
        return reindentFile(options.files.front(), in, out, err);

    int status = kExitClean;
    const bool headers = options.files.size() > 1 && options.format == Format::Report;
    const unsigned jobs = static_cast<unsigned>(
        std::min<std::size_t>(options.jobs ? options.jobs : processorCount(), options.files.size()));
    if (jobs > 1) {
        status = checkInParallel(options, jobs, headers, in, out, err);
    } else {
        DirectOutput direct(out, err);
        std::string buffer;
        for (const std::string& name : options.files)
            status = std::max(status, checkFile(name, in, options, headers, direct, buffer));
    }
    std::fflush(out);
    if (std::ferror(out)) {
        std::fprintf(err, "kez-check: could not write the output: %s\n", std::strerror(errno));
        return kExitTrouble;
    }
    return status;
}

}  // namespace kez::cli
