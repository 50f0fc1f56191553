// kez-check: output formats, exit statuses and messages on small files.

#include "kez_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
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

std::string readBack(std::FILE* f)
{
    std::string text;
    std::rewind(f);
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, got);
    std::fclose(f);
    return text;
}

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

TEST(EscapeControlBytes, Table)
{
    EXPECT_EQ(kez::cli::escapeControlBytes("plain %s \\ text"), "plain %s \\ text");
    EXPECT_EQ(kez::cli::escapeControlBytes("a\r\nb\tc\x7f\x1b\xe9"), "a\\r\\nb\\x09c\\x7F\\x1B\xe9");
}

}  // namespace
