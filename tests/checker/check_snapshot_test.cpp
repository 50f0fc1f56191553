// A check run over a text core snapshot, read piece by piece, gives what the
// run over the same bytes in one string gives: faults, counts, the script
// report and every line report, however the pieces cut the lines.

#include "checker/checker.h"
#include "textcore/text_snapshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kez::CheckResult;
using kez::TextSnapshot;

// The text in many pieces: inserted from its end back, a few bytes at a time.
TextSnapshot inPieces(const std::string& text, std::mt19937& rng)
{
    TextSnapshot s;
    for (std::size_t end = text.size(); end > 0;) {
        const std::size_t n = std::min<std::size_t>(1 + rng() % 9, end);
        s = s.replaced(0, 0, std::string_view(text).substr(end - n, n));
        end -= n;
    }
    return s;
}

std::string randomScript(std::mt19937& rng, int lines)
{
    static const char* const parts[] = {
        "(insert Now 1 NOTE 60 100 120)", "(int count 0)", "(= count (+ count 1))", "(forEachEvent", ")",
        "(if (== Note.Key 60) (= Note.Key 62))", "; a comment (", "(message \"hi (\")", "(unknownThing 1 2)",
        "((", "\t", " ", "\r", "\n", "\xE9", "(do", "(++ count)",
    };
    std::string text;
    for (int i = 0; i < lines; ++i) {
        const int n = static_cast<int>(rng() % 4);
        for (int k = 0; k < n; ++k)
            text += parts[rng() % std::size(parts)];
        if (i + 1 < lines || rng() % 2)
            text += "\r\n";
    }
    return text;
}

struct CheckedRun {
    CheckResult result;
    std::vector<std::pair<long long, std::string>> lines;
};

template <class Text>
CheckedRun check(const Text& text, long long firstReported)
{
    CheckedRun run;
    run.result = kez::checkText(
        text, [&](long long line, const std::string& report) { run.lines.emplace_back(line, report); },
        firstReported);
    return run;
}

void expectSameRun(const CheckedRun& a, const CheckedRun& b)
{
    EXPECT_EQ(a.result.faults, b.result.faults);
    EXPECT_EQ(a.result.parenthesisCount, b.result.parenthesisCount);
    EXPECT_EQ(a.result.lineCount, b.result.lineCount);
    EXPECT_EQ(a.result.scriptReport, b.result.scriptReport);
    EXPECT_EQ(a.lines, b.lines);
}

TEST(CheckSnapshot, PiecesGiveTheSameRunAsOneString)
{
    std::mt19937 rng(31);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const std::string text = randomScript(rng, 1 + static_cast<int>(rng() % 60));
        const long long firstReported = static_cast<long long>(rng() % 5);
        const CheckedRun reference = check(std::string_view(text), firstReported);
        expectSameRun(check(TextSnapshot(text), firstReported), reference);
        expectSameRun(check(inPieces(text, rng), firstReported), reference);
    }
}

TEST(CheckSnapshot, TheExampleScriptsAndEdgeTexts)
{
    std::vector<std::string> texts = {"", "\r\n", "\r", "\n", "(a\r", "\r\n\r\n(", std::string(5000, '(') + "\r\n)"};
    for (const char* name : {"demo.kez", "faults.kez"}) {
        std::ifstream in(std::string(KEZ_EXAMPLES_DIR) + "/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        ASSERT_FALSE(bytes.str().empty()) << name;
        texts.push_back(bytes.str());
    }
    std::mt19937 rng(2);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        CheckResult reference = kez::checkText(std::string_view(text));
        for (const TextSnapshot& s : {TextSnapshot(text), inPieces(text, rng)}) {
            const CheckResult result = kez::checkText(s);
            EXPECT_EQ(result.faults, reference.faults);
            EXPECT_EQ(result.scriptReport, reference.scriptReport);
            EXPECT_EQ(result.lineCount, reference.lineCount);
        }
    }
}

}  // namespace
