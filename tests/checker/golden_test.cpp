// The golden scripts in golden/input: for each NAME.kez, kez-check's GNU
// output must be golden/expected/NAME.gnu and the analysis dump (faults with
// their words, the parenthesis warning, declared names, every token) must be
// golden/expected/NAME.tokens, byte for byte. A missing expected file fails.
// To write the expected files anew, run with KEZ_UPDATE_GOLDEN=1 (the run
// still fails, so that the new files are read with git diff first).

#include "checker/analysis.h"
#include "cli/kez_check.h"
#include "textcore/text_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kGolden = KEZ_GOLDEN_DIR;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> inputs()
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(kGolden / "input"))
        if (entry.path().extension() == ".kez")
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// kez-check --format=gnu on the file, the file named by its bare name.
std::string gnuOutput(const fs::path& input)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    kez::cli::run({"--format=gnu", input.string()}, stdin, out, err);
    std::rewind(out);
    std::string text;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, out)) > 0;)
        text.append(chunk, got);
    std::fclose(out);
    std::fclose(err);
    const std::string full = input.string();
    const std::string bare = input.filename().string();
    for (std::size_t at; (at = text.find(full)) != std::string::npos;)
        text.replace(at, full.size(), bare);
    return text;
}

// Bytes outside printable ASCII as \xNN, so that a dump is plain text.
std::string shown(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

const char* className(kez::TokenClass c)
{
    switch (c) {
    case kez::TokenClass::Comment: return "comment";
    case kez::TokenClass::String: return "string";
    case kez::TokenClass::Number: return "number";
    case kez::TokenClass::Parenthesis: return "parenthesis";
    case kez::TokenClass::Function: return "function";
    case kez::TokenClass::Reserved: return "reserved";
    case kez::TokenClass::Declared: return "declared";
    case kez::TokenClass::Unknown: return "unknown";
    }
    return "?";
}

const char* wordClassName(kez::WordClass c)
{
    switch (c) {
    case kez::WordClass::EventConstant: return "event-constant";
    case kez::WordClass::EventVariable: return "event-variable";
    case kez::WordClass::MarkerVariable: return "marker-variable";
    case kez::WordClass::Placeholder: return "placeholder";
    case kez::WordClass::Constant: return "constant";
    case kez::WordClass::Declared: return "declared";
    }
    return "?";
}

std::string lineText(std::string_view text, long long oneBasedLine)
{
    const std::size_t start = kez::lineStartOffset(text, oneBasedLine - 1);
    const std::size_t next = kez::lineStartOffset(text, oneBasedLine);
    return std::string(text.substr(start, next - start));
}

std::string tokenDump(const std::string& text)
{
    const kez::Analysis analysis = kez::analyse(text);
    std::ostringstream out;
    out << "lines " << analysis.lineCount << "\n";
    out << "# faults\n";
    for (const kez::Fault& f : analysis.faults) {
        out << f.line << ':';
        if (f.hasWord())
            out << f.wordBegin << '-' << f.wordEnd << " [" << shown(lineText(text, f.line).substr(f.wordBegin, f.wordEnd - f.wordBegin)) << ']';
        else
            out << '-';
        out << ' ' << shown(f.message) << "\n";
    }
    out << "# parenthesis warning\n" << (analysis.parenthesisCount ? analysis.parenthesisWarning() : "none") << "\n";
    out << "# declarations\n";
    for (const kez::Declaration& d : analysis.declarations) {
        out << shown(d.name) << ' ' << d.line << ':' << d.column;
        if (d.undefinedLine)
            out << " undefined " << d.undefinedLine;
        out << "\n";
    }
    out << "# tokens\n";
    std::string line;
    long long lineNumber = 0;
    for (const kez::Token& t : kez::tokensOfLines(text, analysis, 0, analysis.lineCount)) {
        if (t.line != lineNumber) {
            lineNumber = t.line;
            line = lineText(text, lineNumber);
        }
        out << t.line << ':' << t.begin << '-' << t.end << ' ' << className(t.tokenClass);
        if (t.tokenClass == kez::TokenClass::Reserved)
            out << '/' << wordClassName(t.wordClass);
        out << ' ' << shown(line.substr(t.begin, t.end - t.begin)) << "\n";
    }
    return out.str();
}

void compareOrUpdate(const fs::path& expected, const std::string& actual)
{
    if (std::getenv("KEZ_UPDATE_GOLDEN")) {
        std::ofstream(expected, std::ios::binary) << actual;
        ADD_FAILURE() << "written " << expected << "; read it with git diff";
        return;
    }
    ASSERT_TRUE(fs::exists(expected)) << "no expected file " << expected;
    EXPECT_EQ(readBytes(expected), actual) << "differs from " << expected;
}

TEST(Golden, GnuOutputAndTokenDump)
{
    const std::vector<fs::path> scripts = inputs();
    ASSERT_GE(scripts.size(), 5u);
    for (const fs::path& input : scripts) {
        SCOPED_TRACE(input.filename().string());
        const fs::path stem = kGolden / "expected" / input.stem();
        compareOrUpdate(fs::path(stem).replace_extension(".gnu"), gnuOutput(input));
        compareOrUpdate(fs::path(stem).replace_extension(".tokens"), tokenDump(readBytes(input)));
    }
}

// The tokens of any range of lines are those of the whole text: a range
// takes the declared names of the lines above from the analysis.
TEST(Golden, TokensOfARangeAreThoseOfTheWholeText)
{
    for (const fs::path& input : inputs()) {
        SCOPED_TRACE(input.filename().string());
        const std::string text = readBytes(input);
        const kez::Analysis analysis = kez::analyse(text);
        const std::vector<kez::Token> all = kez::tokensOfLines(text, analysis, 0, analysis.lineCount + 5);
        for (long long first = 0; first <= analysis.lineCount; ++first) {
            for (const long long count : {1LL, 3LL}) {
                std::vector<kez::Token> expected;
                std::copy_if(all.begin(), all.end(), std::back_inserter(expected), [&](const kez::Token& t) {
                    return t.line > first && t.line <= first + count;
                });
                EXPECT_EQ(kez::tokensOfLines(text, analysis, first, first + count), expected)
                    << "lines from " << first << ", " << count;
            }
        }
        // One reader over pages in any order: down, the same again, up.
        kez::TokenReader reader(analysis);
        const long long n = analysis.lineCount;
        for (const long long first : {0LL, 2LL, 2LL, 5LL, n - 1, 1LL, 3LL, 3LL, n / 2, 0LL}) {
            if (first < 0 || first >= n)
                continue;
            std::vector<kez::Token> expected;
            std::copy_if(all.begin(), all.end(), std::back_inserter(expected),
                         [&](const kez::Token& t) { return t.line > first && t.line <= first + 4; });
            EXPECT_EQ(reader.tokensAt(std::string_view(text).substr(kez::lineStartOffset(text, first)), first, 4),
                      expected)
                << "reader at line " << first;
        }
    }
}

// A snapshot cut into pieces anywhere, lines across pieces included, is
// analysed as the same bytes in one string.
TEST(Golden, ASnapshotInPiecesIsAnalysedAsItsBytes)
{
    for (const fs::path& input : inputs()) {
        SCOPED_TRACE(input.filename().string());
        const std::string text = readBytes(input);
        const kez::Analysis whole = kez::analyse(text);
        for (const std::size_t pieceSize : {1u, 3u, 64u}) {
            kez::TextSnapshot pieces;
            for (std::size_t end = text.size(); end > 0;) {
                const std::size_t n = std::min(pieceSize, end);
                pieces = pieces.replaced(0, 0, std::string_view(text).substr(end - n, n));
                end -= n;
            }
            const kez::Analysis a = kez::analyse(pieces);
            EXPECT_EQ(a.faults, whole.faults) << pieceSize;
            EXPECT_EQ(a.declarations, whole.declarations) << pieceSize;
            EXPECT_EQ(a.nameChanges, whole.nameChanges) << pieceSize;
            EXPECT_EQ(a.parenthesisCount, whole.parenthesisCount) << pieceSize;
            EXPECT_EQ(a.lineCount, whole.lineCount) << pieceSize;
            EXPECT_EQ(a.scriptReport, whole.scriptReport) << pieceSize;
        }
    }
}

}  // namespace
