// kez-check: output formats, exit statuses and messages on small files.

#include "checker/checker.h"
#include "cli/kez_check.h"
#include "tests/cli/read_back.h"
#include "tests/support/memory_control_group.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string kData = KEZ_CLI_TEST_DATA;
const std::string kClean = kData + "/clean.kez";
const std::string kFaults = kData + "/faults.kez";
const std::string kOpen = kData + "/open.kez";
const std::string kControl = kData + "/control.kez";
const std::string kMissing = kData + "/no-such-file.kez";

const std::string W = "!!! WARNING !!!\r\n\r\n";
const std::string kFaultsReport = W + "Undefined variable k in (=) function on line 2\r\n\r\n" + W +
                                  "Unrecognised function (foo) on line 3\r\n\r\n";

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

std::string escapeForTrace(const std::string& s)
{
    return kez::cli::escapeControlBytes(s);
}

Outcome run(const std::vector<std::string>& args, const std::string& input = {})
{
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    const int status = kez::cli::run(args, in, out, err);
    std::fclose(in);
    return {status, readBack(out), readBack(err)};
}

// Standard output and standard error into one file, to see their order.
std::string runMixed(const std::vector<std::string>& args)
{
    std::FILE* in = std::tmpfile();
    std::FILE* both = std::tmpfile();
    kez::cli::run(args, in, both, both);
    std::fclose(in);
    return readBack(both);
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A folder of its own under the system's temporary folder, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kez-check-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path); }
    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string file = (path / name).string();
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::filesystem::path path;
};

std::string repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(KezCheck, CleanFile)
{
    const Outcome o = run({kClean});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "No errors in this script.\n");
    EXPECT_EQ(o.err, "");
}

TEST(KezCheck, FaultsKeepTheReportsLineBreaks)
{
    const Outcome o = run({kFaults});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, kFaultsReport);  // ends with a line break already
}

TEST(KezCheck, UnclosedParenthesisIsOnlyAWarning)
{
    const Outcome o = run({kOpen});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, W + "Unclosed parenthesis Count 2\n");
}

TEST(KezCheck, SeveralFilesHaveHeaders)
{
    const Outcome o = run({kClean, kFaults});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "== " + kClean + " ==\nNo errors in this script.\n== " + kFaults + " ==\n" + kFaultsReport);
}

TEST(KezCheck, LineReportsThenScriptReport)
{
    const Outcome o = run({"--lines", kOpen});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out,
              "Line 1\r\n\r\nNo errors on this line.\r\n\r\nUnclosed parenthesis Count 1\n"
              "Line 2\r\n\r\nNo errors on this line.\r\n\r\nUnclosed parenthesis Count 2\n"
              "Line 3\r\n\r\nNo errors on this line.\r\n\r\nUnclosed parenthesis Count 2\n" +
                  W + "Unclosed parenthesis Count 2\n");
}

TEST(KezCheck, StartLine)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--lines", "--start", "3", kFaults}, {"--start=3", kFaults}}) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "Line 3\r\n\r\n" + W + "Unrecognised function (foo) on this line!\r\n\r\n"
                         "Line 4\r\n\r\nNo errors on this line.\r\n\r\n" + kFaultsReport);
    }
    // Past the last line: no line reports, the script report all the same.
    EXPECT_EQ(run({"--start", "99", kFaults}).out, kFaultsReport);
}

TEST(KezCheck, GnuFormatEscapesControlBytes)
{
    const Outcome o = run({"--format=gnu", kControl, kOpen, kClean});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, kControl + ":1: Undefined variable n in (=) function\n" +
                     kControl + ":1: Undefined variable NOTE1\\r\\n in (=) function\n" +
                     kControl + ":3: Variable NOTE\\x091 is already defined\n" +
                     kControl + ": warning: Unclosed parenthesis Count 1\n" +
                     kOpen + ": warning: Unclosed parenthesis Count 2\n");
}

TEST(KezCheck, StandardInputAsBytes)
{
    const std::string binary("(= \0\x01\xff x)\r\n(foo", 15);
    const Outcome o = run({"--format", "gnu", "-"}, binary);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "-:1: Undefined variable \\x00\\x01\xff in (=) function\n"
                     "-:1: Undefined variable x in (=) function\n"
                     "-:2: Unrecognised function (foo\\r\\n)\n"
                     "-: warning: Unclosed parenthesis Count 1\n");
    EXPECT_EQ(run({"-"}, "(int n)\n(= n k)\n").out, W + "Undefined variable \n in (int) function on line 1\r\n\r\n" +
                                                     W + "Undefined variable k in (=) function on line 1\r\n\r\n");
}

TEST(KezCheck, GnuFormatWarnsOfLfLineEndsAndTheFaultsStayAsTheyAre)
{
    struct Case {
        std::string input;
        std::string out;
    };
    const std::string lf = "-: warning: LF line ends (KEZ scripts use CR LF)\n";
    const Case cases[] = {
        {"(int n)\n(= n k)\n",
         lf + "-:1: Undefined variable \\n in (int) function\n-:1: Undefined variable k in (=) function\n"},
        {"(int n)\r\n(= n 1)\n", lf},
        {"\n", lf},
        {"(int n)\r\n(= n 1)\r\n", ""},
        {"(int n)\r(= n 1)\r\r\n", "-:1: Undefined variable \\r in (int) function\n"},  // lone CRs: no warning
    };
    for (const Case& c : cases) {
        const Outcome gnu = run({"--format=gnu", "-"}, c.input);
        EXPECT_EQ(gnu.out, c.out) << escapeForTrace(c.input);
        // The report format, and the checker's own results, are unchanged.
        EXPECT_EQ(run({"-"}, c.input).out.find("LF line ends"), std::string::npos);
    }
}

TEST(KezCheck, UnreadableFileIsNamedAndOthersStillChecked)
{
    const Outcome o = run({kMissing, kClean});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "kez-check: " + kMissing + ": No such file or directory\n");
    EXPECT_EQ(o.out, "== " + kClean + " ==\nNo errors in this script.\n");
    EXPECT_EQ(run({kFaults, kMissing}).status, 2);
    const Outcome directory = run({kData});
    EXPECT_EQ(directory.status, 2);
    EXPECT_EQ(directory.err, "kez-check: " + kData + ": Is a directory\n");
}

TEST(KezCheck, AFileBeyondTheMemoryLeftIsReportedNotKilledFor)
{
    constexpr long long kLimit = 64 << 20;
    kez::test::MemoryControlGroup group(kLimit);
    if (!group.made() || !group.endsProcessesPastItsLimit())
        GTEST_SKIP() << "no memory control group that ends a process past its limit can be made here";
    TemporaryFolder folder;
    const std::string large = folder.write("large.kez", "");
    std::filesystem::resize_file(large, 4 * kLimit);  // sparse: costs no disk
    const std::string expected = "kez-check: " + large + ": too large to hold in memory\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{large}, std::vector<std::string>{"-j", "2", kClean, large}}) {
        SCOPED_TRACE(args.size());
        const int status = group.runInside([&] {
            const Outcome o = run(args);
            return o.status == 2 && o.err == expected ? 0 : 1;
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    }
}

TEST(KezCheck, HelpAndVersion)
{
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, StartsWith("Usage: kez-check [OPTION]... FILE...\n"));
    EXPECT_THAT(help.out, HasSubstr("--format=gnu"));
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.out, StartsWith("kez-check (KEZ Editor) "));
}

TEST(KezCheck, CommandLineMistakes)
{
    const std::vector<std::vector<std::string>> mistakes = {
        {}, {"--bogus", kClean}, {"--start", "0", kClean}, {"--start", "x", kClean}, {"--start"},
        {"--format=xml", kClean}, {"--lines", "--format=gnu", kClean}};
    for (const auto& args : mistakes) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_THAT(o.err, StartsWith("kez-check: "));
        EXPECT_THAT(o.err, HasSubstr("Try 'kez-check --help'"));
    }
    // After "--" a name that looks like an option is a file.
    const Outcome o = run({"--", "--lines"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "kez-check: --lines: No such file or directory\n");
}

TEST(KezCheck, JobsOption)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-j", "2", kFaults}, {"-j2", kFaults}, {"--jobs=2", kFaults}, {"--jobs", "2", kFaults},
             {"-j", "100000", kFaults}}) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, kFaultsReport);
    }
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-j", kFaults}, {"-j", "0", kFaults}, {"-jx", kFaults}, {"--jobs=-1", kFaults}, {"--jobs"},
             {"--format=json", "--lines", kFaults}}) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_THAT(o.err, HasSubstr("Try 'kez-check --help'"));
    }
}

// Files checked side by side write what one after another writes, standard
// error in its place among the reports: a large file first (so that later
// files finish before it), reports longer than what waits in memory (so
// that a file must wait for its turn), a file that cannot be read, the
// same file twice.
TEST(KezCheck, ParallelOutputIsTheSequentialOutput)
{
    const TemporaryFolder folder;
    const std::string big = folder.write("big.kez", repeat("(int n 1)\r\n(= n 2)\r\n", 50000) + "(foo");
    const std::string longReport = folder.write("long.kez", repeat("(foo)\r\n(= n k)\r\n", 12000));
    const std::string lf = folder.write("lf.kez", repeat("(foo)\n", 5000));
    std::vector<std::string> files = {big, kClean, longReport, kMissing, kFaults, lf, kOpen, kControl, longReport};
    for (int i = 0; i < 20; ++i)
        files.push_back(i % 3 ? kFaults : kClean);
    files.push_back(kMissing);
    for (const std::vector<std::string>& format :
         std::vector<std::vector<std::string>>{{}, {"--format=gnu"}, {"--format=json"}, {"--lines"}}) {
        const std::vector<std::string> args = with(format, files);
        const Outcome one = run(with({"-j", "1"}, args));
        EXPECT_EQ(one.status, 2);
        const std::string mixed = runMixed(with({"-j", "1"}, args));
        for (const std::string jobs : {"3", "16"}) {
            const Outcome many = run(with({"-j", jobs}, args));
            EXPECT_EQ(many.status, one.status);
            EXPECT_EQ(many.out, one.out) << "-j " << jobs << " " << (format.empty() ? "" : format[0]);
            EXPECT_EQ(many.err, one.err);
            EXPECT_EQ(runMixed(with({"-j", jobs}, args)), mixed);
        }
    }
    EXPECT_EQ(run({big, longReport}).status, 1);  // the default: as many at a time as there are processors
    EXPECT_EQ(run({big, longReport}).out, run({"-j1", big, longReport}).out);
}

// Hundreds of files of every kind side by side, more of them than threads
// and more threads than processors: faults from none to many, LF line ends,
// empty files, files that cannot be read. Each output is the one-at-a-time
// output byte for byte, run after run in one process, and with two runs at
// once (the second one's threads then have stacks of their own).
TEST(KezCheck, ManyFilesSideBySideInCommandLineOrder)
{
    const TemporaryFolder folder;
    std::vector<std::string> files;
    for (int i = 0; i < 400; ++i) {
        const std::string name = "script" + std::to_string(i) + ".kez";
        switch (i % 9) {
        case 0:
            files.push_back(folder.write(name, ""));
            break;
        case 1:
            files.push_back(folder.write(name, repeat("(foo)\n", i % 13)));  // LF alone
            break;
        case 2:
            files.push_back((folder.path / name).string());  // never written: cannot be read
            break;
        default:
            files.push_back(folder.write(name, repeat("(int n 1)\r\n", i % 5) + repeat("(= n k)\r\n(bar)\r\n", i % 11) +
                                                   repeat("(", i % 3)));
        }
    }
    files.push_back(folder.path.string());  // a folder
    for (const std::vector<std::string>& format :
         std::vector<std::vector<std::string>>{{}, {"--format=gnu"}, {"--format=json"}}) {
        const std::vector<std::string> args = with(format, files);
        const Outcome one = run(with({"-j", "1"}, args));
        const std::string mixed = runMixed(with({"-j", "1"}, args));
        ASSERT_EQ(one.status, 2);
        for (const std::string jobs : {"2", "8", "40"}) {
            const Outcome many = run(with({"-j", jobs}, args));
            EXPECT_EQ(many.status, one.status);
            EXPECT_TRUE(many.out == one.out) << "-j " << jobs << " " << (format.empty() ? "" : format[0]);
            EXPECT_TRUE(many.err == one.err) << "-j " << jobs;
            EXPECT_TRUE(runMixed(with({"-j", jobs}, args)) == mixed) << "-j " << jobs;
        }
        Outcome side[2];
        std::thread other([&] { side[1] = run(with({"-j", "6"}, args)); });
        side[0] = run(with({"-j", "6"}, args));
        other.join();
        for (const Outcome& o : side) {
            EXPECT_EQ(o.status, one.status);
            EXPECT_TRUE(o.out == one.out);
            EXPECT_TRUE(o.err == one.err);
        }
    }
}

TEST(KezCheck, StandardInputOnceWhenParallel)
{
    const Outcome o = run({"-j", "4", "-", kClean, "-"}, "(foo)");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "== - ==\n" + W + "Unrecognised function (foo) on line 1\r\n\r\n"
                     "== " + kClean + " ==\nNo errors in this script.\n== - ==\nNo errors in this script.\n");
}

// Line reports come first and the script report after them, however long:
// beyond what is kept in memory the entries wait in a temporary file.
TEST(KezCheck, LongScriptReportAfterTheLineReports)
{
    const TemporaryFolder folder;
    const std::string script = repeat("(foo)\r\n", 30000);
    const std::string file = folder.write("many.kez", script);
    std::string expected;
    const kez::CheckResult result = kez::checkText(script, [&](long long, const std::string& report) {
        expected += report;
        if (report.back() != '\n')
            expected += '\n';
    });
    expected += result.scriptReport;
    ASSERT_GT(result.scriptReport.size(), std::size_t(1) << 20);
    const Outcome o = run({"--lines", file});
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(o.out == expected);  // not EXPECT_EQ: no 40 MB difference printed
}

TEST(KezCheck, JsonOneObjectPerFault)
{
    const TemporaryFolder folder;
    // Code page 1252 bytes in messages come out as UTF-8; control bytes as JSON escapes.
    const std::string odd = folder.write("odd.kez", "(= caf\xe9 \x80)\r\n(= a\x01z)\r\n(foo\r\n");
    const std::string quotes = folder.write("quotes.kez", "(do\r\n(a \"b");
    const Outcome o = run({"--format=json", kFaults, kClean, odd, quotes, kOpen});
    EXPECT_EQ(o.status, 1);
    std::vector<nlohmann::json> objects;
    std::istringstream lines(o.out);
    for (std::string line; std::getline(lines, line);)
        objects.push_back(nlohmann::json::parse(line));
    const auto fault = [](const std::string& file, int line, int column, int start, int end, const char* message) {
        return nlohmann::json{{"file", file}, {"line", line}, {"column", column},
                              {"span", {{"start", start}, {"end", end}}}, {"severity", "error"}, {"message", message}};
    };
    const auto warning = [](const std::string& file, const char* message) {
        return nlohmann::json{{"file", file}, {"severity", "warning"}, {"message", message}};
    };
    // The span is the word's bytes in the file; a fault about no word spans its line.
    const std::vector<nlohmann::json> expected = {
        fault(kFaults, 2, 6, 14, 15, "Undefined variable k in (=) function"),
        fault(kFaults, 3, 2, 19, 22, "Unrecognised function (foo)"),
        fault(odd, 1, 4, 3, 7, "Undefined variable caf\u00e9 in (=) function"),
        fault(odd, 1, 9, 8, 9, "Undefined variable \u20ac in (=) function"),
        fault(odd, 2, 4, 15, 18, "Undefined variable a\x01z in (=) function"),
        fault(odd, 3, 2, 22, 25, "Unrecognised function (foo\r\n)"),
        warning(odd, "Unclosed parenthesis Count 1"),
        fault(quotes, 2, 2, 6, 7, "Unrecognised function (a)"),
        fault(quotes, 2, 1, 5, 10, "Unclosed quotes"),
        warning(quotes, "Unclosed parenthesis Count 2"),
        warning(kOpen, "Unclosed parenthesis Count 2"),
    };
    EXPECT_EQ(objects, expected);
}

TEST(EscapeControlBytes, Table)
{
    EXPECT_EQ(kez::cli::escapeControlBytes("plain %s \\ text"), "plain %s \\ text");
    EXPECT_EQ(kez::cli::escapeControlBytes("a\r\nb\tc\x7f\x1b\xe9"), "a\\r\\nb\\x09c\\x7F\\x1B\xe9");
}

}  // namespace
