// Check runs on whole scripts: the faults, in order, with their lines, and
// the script and line reports byte for byte.

#include "checker/checker.h"
#include "checker/report_texts.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace kez {

void PrintTo(const Fault& f, std::ostream* os)
{
    *os << "line " << f.line << ": " << ::testing::PrintToString(f.message);
}

}  // namespace kez

namespace {

using kez::Fault;

// Joins lines with CR LF, the script line break.
std::string script(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines) {
        if (&line != lines.begin())
            text += "\r\n";
        text += line;
    }
    return text;
}

struct FaultCase {
    const char* name;
    std::string script;
    std::vector<Fault> faults;
    long long parenthesisCount = 0;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class Faults : public ::testing::TestWithParam<FaultCase> {};

// The lines and messages of faults; the words they are about are checked
// by the golden files.
std::vector<Fault> withoutWords(std::vector<Fault> faults)
{
    for (Fault& f : faults)
        f.wordBegin = f.wordEnd = kez::kNoColumn;
    return faults;
}

TEST_P(Faults, AreReportedInOrder)
{
    const FaultCase& c = GetParam();
    const kez::CheckResult result = kez::checkText(c.script);
    EXPECT_EQ(withoutWords(result.faults), c.faults);
    EXPECT_EQ(result.parenthesisCount, c.parenthesisCount);
    // In place: the same result, and the text as it was.
    std::string text = c.script;
    const kez::CheckResult inPlace = kez::checkTextInPlace(text);
    EXPECT_EQ(inPlace.faults, result.faults);
    EXPECT_EQ(inPlace.scriptReport, result.scriptReport);
    EXPECT_EQ(text, c.script);
    // Handed over as found: the same faults; their entries and the ending
    // make the same report.
    std::vector<Fault> streamedFaults;
    std::string report;
    const kez::CheckResult streamed = kez::checkTextInPlace(text, [&](const Fault& fault) {
        streamedFaults.push_back(fault);
        kez::report::appendScriptEntry(report, fault.message, fault.line);
    });
    EXPECT_EQ(streamedFaults, result.faults);
    EXPECT_TRUE(streamed.faults.empty());
    EXPECT_EQ(report + streamed.scriptReport, result.scriptReport);
    EXPECT_EQ(text, c.script);
}

// The engine: comments, strings, parentheses, function names and operands.
INSTANTIATE_TEST_SUITE_P(Engine, Faults, ::testing::Values(
    FaultCase{"EmptyText", "", {}},
    FaultCase{"TrailingLineBreakOpensEmptyLine", "(int n)\r\n", {}},
    FaultCase{"BlockLeftOpen", "(do", {}, 1},
    FaultCase{"OneCloseTooMany", "(int n))", {}, -1},
    FaultCase{"CountRunsOverLines", script({"(do", "(do", ")"}), {}, 1},
    FaultCase{"EmptyCall", "()", {{1, "Function has not been defined"}}},
    FaultCase{"BlankCall", "( )", {{1, "Function has not been defined"}}},
    FaultCase{"NameStillExpectedAfterEmptyCall", "() foo bar",
              {{1, "Function has not been defined"}, {1, "Unrecognised function (foo)"}}},
    FaultCase{"NameRunsIntoLineBreak", "(foo", {{1, "Unrecognised function (foo\r\n)"}}, 1},
    FaultCase{"BareParenthesisAtLineEnd", script({"(", ""}), {{1, "Unrecognised function (\r\n)"}}, 1},
    FaultCase{"CommentLine", "; (foo", {}},
    FaultCase{"IndentedComment", "  ; anything", {}},
    FaultCase{"CommentAfterCall", "(int n) ; (foo", {}},
    FaultCase{"SemicolonInsideWordIsPartOfIt", "(int n)\r\n(= n a;b)", {{2, "Undefined variable a;b in (=) function"}}},
    FaultCase{"StringHidesEverything", "(message \"a;b)\")", {}},
    FaultCase{"UnclosedString", "(message \"abc)", {{1, "Unclosed quotes"}}, 1},
    FaultCase{"StringNeverContinues", script({"(message \"abc", "def\")"}),
              {{1, "Unclosed quotes"}, {2, "Undefined variable def in (message) function"}, {2, "Unclosed quotes"}}, 1},
    FaultCase{"StringAfterParenthesisKeepsNameExpected", "(\"x\" foo)", {{1, "Unrecognised function (foo)"}}},
    FaultCase{"UndefinedOperandsInOrder", "(= x y)",
              {{1, "Undefined variable x in (=) function"}, {1, "Undefined variable y in (=) function"}}},
    FaultCase{"Numbers", script({"(int n)", "(= n 12)", "(= n -5)", "(= n x1)", "(= n -n)", "(= n 3.5)", "(= n -)"}), {}},
    FaultCase{"NotNumbers", script({"(int n)", "(= n 1x)", "(= n 1.)", "(= n abc)"}),
              {{2, "Undefined variable 1x in (=) function"},
               {3, "Undefined variable 1. in (=) function"},
               {4, "Undefined variable abc in (=) function"}}},
    FaultCase{"KnownWordRunsOn", script({"(int n)", "(= n NOTE1)"}), {{2, "Undefined variable NOTE1 in (=) function"}}},
    FaultCase{"WordAtLineBreakPasses", script({"(int n)", "(= n k", ")"}), {}, 0},
    FaultCase{"KnownWordRunsOnIntoLineBreak", script({"(int n)", "(= n NOTE1", ")"}),
              {{2, "Undefined variable NOTE1\r\n in (=) function"}}, 0},
    FaultCase{"KnownWordAtLineBreak", script({"(int n)", "(= n NOTE", ")"}), {}, 0},
    FaultCase{"FunctionNameCarriesOverLines", script({"(int n)", "x y"}), {{2, "Undefined variable x in (int) function"}}},
    FaultCase{"NoFunctionNameYet", "x y", {{1, "Undefined variable x in () function"}}},
    FaultCase{"UnrecognisedNameIsTheFunctionName", "(foo\tbar)",
              {{1, "Unrecognised function (foo)"}, {1, "Undefined variable bar in (foo) function"}}},
    FaultCase{"TabIsBlank", script({"(int n)", "(=\tn\t12)", "(= n\t12\t)"}),
              {{2, "Missing space after (=) assignment function"}}},
    FaultCase{"SeveralFaultsOnOneLine", "(foo) (= x 1) ()",
              {{1, "Unrecognised function (foo)"}, {1, "Undefined variable x in (=) function"},
               {1, "Function has not been defined"}}},
    FaultCase{"BareLfIsOrdinary", "(int n)\n(= n k)\n",
              {{1, "Undefined variable \n in (int) function"}, {1, "Undefined variable k in (=) function"}}},
    FaultCase{"BareCrIsOrdinary", "(int n)\r(= n k)\r",
              {{1, "Undefined variable \r in (int) function"}, {1, "Undefined variable k in (=) function"}}},
    FaultCase{"PercentIsText", script({"(int n)", "(= n %s%d)", "(x%s%d)"}),
              {{2, "Undefined variable %s%d in (=) function"}, {3, "Unrecognised function (x%s%d)"}}},
    FaultCase{"NulAndHighBytes", std::string("(= \0\xff x)", 9),
              {{1, std::string("Undefined variable \0\xff in (=) function", 37)},
               {1, "Undefined variable x in (=) function"}}}
), kez::test::CaseName());

// Category rules run, then the scan goes on from where they left the position.
INSTANTIATE_TEST_SUITE_P(ScanGoesOnAfterRule, Faults, ::testing::Values(
    FaultCase{"MissingSpaceThenOperands", "(==a b)",
              {{1, "Missing space after (==) relational function"},
               {1, "Undefined variable a in (==) function"},
               {1, "Undefined variable b in (==) function"}}},
    FaultCase{"LongerNameThanFunction", "(integer x)",
              {{1, "Missing space after (int) variable declaration"},
               {1, "Undefined variable eger in (int) function"},
               {1, "Undefined variable x in (int) function"}}},
    FaultCase{"MathsWithoutSpace", "(+x 1)",
              {{1, "Missing space after (+) maths function"}, {1, "Undefined variable x in (+) function"}}},
    FaultCase{"DeclarationWithTab", "(int\tx)",
              {{1, "Missing space after (int) variable declaration"}, {1, "Undefined variable x in (int) function"}}},
    FaultCase{"InputWithTabLeavesKnownOperands", "(getInt\tNOTE 1 0 10)",
              {{1, "Missing space after (getInt) input function"}}},
    FaultCase{"PercentFunction", "(%d foo)",
              {{1, "Missing space after (%) maths function"},
               {1, "Undefined variable d in (%) function"},
               {1, "Undefined variable foo in (%) function"}}}
), kez::test::CaseName());

// Declarations and undef.
INSTANTIATE_TEST_SUITE_P(Declarations, Faults, ::testing::Values(
    FaultCase{"DeclaredTwice", script({"(int x)", "(int x)"}), {{2, "Variable x is already defined"}}},
    FaultCase{"DeclaredTwiceOnOneLine", "(int x)(int x)", {{1, "Variable x is already defined"}}},
    FaultCase{"MinusFormIsDeclared", script({"(int x)", "(int -x)"}), {{2, "Variable -x is already defined"}}},
    FaultCase{"InitialValue", script({"(int x 5)", "(= x 1)"}), {}},
    FaultCase{"OnlyFirstOperandIsName", script({"(int x y)", "(= x y)"}),
              {{1, "Undefined variable y in (int) function"}, {2, "Undefined variable y in (=) function"}}},
    FaultCase{"TwoSpacesDeclareNothing", script({"(int  x)", "(= x 1)"}),
              {{1, "Undefined variable x in (int) function"}, {2, "Undefined variable x in (=) function"}}},
    FaultCase{"NoName", "(int)", {{1, "Missing space after (int) variable declaration"}}},
    FaultCase{"EmptyNameIsNoFault", "(int )", {}},
    FaultCase{"EveryTypeName", script({"(word a)", "(long b)", "(dword c)", "(string d)", "(= a b c d)"}), {}},
    FaultCase{"TypeNameInMessage", "(dword)", {{1, "Missing space after (dword) variable declaration"}}},
    FaultCase{"EventConstantName", "(int NOTE)", {{1, "You cannot use the event constant name NOTE as a variable name"}}},
    FaultCase{"EventVariableName", "(int Note.Key 1)", {{1, "You cannot use the event variable name Note.Key as a variable name"}}},
    FaultCase{"MarkerVariableName", "(int Now)", {{1, "You cannot use the marker variable name Now as a variable name"}}},
    FaultCase{"PlaceholderName", "(int NIL)", {{1, "You cannot use the placeholder NIL as a variable name"}}},
    FaultCase{"ConstantName", "(int TRUE)", {{1, "You cannot use the constant TRUE as a variable name"}}},
    FaultCase{"ReservedPrefixIsAName", script({"(int NOTEs)", "(= NOTEs 1)"}), {}},
    FaultCase{"TabBelongsToName", script({"(int NOTE\t1)", "(= NOTE\t1 2)"}), {}},
    FaultCase{"ParenthesisBelongsToName", script({"(int a(b )", "(= a(b 1)"}), {}, 0},
    FaultCase{"NameEndsAtQuote", script({"(string s\"abc\")", "(= s 1)"}), {}},
    FaultCase{"NameEndsAtLineContent", script({"(int x", "(= x 1))"}), {}},
    FaultCase{"CaseCounts", script({"(int X)", "(int x)"}), {}},
    FaultCase{"LongestDeclaredNameWins", script({"(int NOTEcount)", "(= NOTEcount 1)", "(int NOTEcount)"}),
              {{3, "Variable NOTEcount is already defined"}}},
    FaultCase{"Undefine", script({"(int x)", "(undef x)", "(= x 1)"}), {{3, "Undefined variable x in (=) function"}}},
    FaultCase{"UndefineUnknown", "(undef x)", {{1, "Undefined variable x in (undef) function"}}},
    FaultCase{"UndefineByMinusForm", script({"(int x)", "(undef -x)", "(= -x x 1)"}),
              {{3, "Undefined variable -x in (=) function"}, {3, "Undefined variable x in (=) function"}}},
    FaultCase{"UndefineLongerWord", script({"(int x)", "(undef xy)", "(= x 1)"}),
              {{2, "Undefined variable xy in (undef) function"}}},
    FaultCase{"UndefineEventConstant", "(undef NOTE)", {{1, "You cannot undefine the event constant NOTE"}}},
    FaultCase{"UndefineEventVariable", "(undef Note.Vel)", {{1, "You cannot undefine the event variable Note.Vel"}}},
    FaultCase{"UndefineMarker", "(undef End)", {{1, "You cannot undefine the marker variable End"}}},
    FaultCase{"UndefinePlaceholder", "(undef NIL)", {{1, "You cannot undefine the placeholder NIL"}}},
    FaultCase{"UndefineConstant", "(undef VERSION)", {{1, "You cannot undefine the constant VERSION"}}},
    FaultCase{"UndefineReservedPrefix", "(undef NOTEs)", {{1, "Undefined variable NOTEs in (undef) function"}}},
    FaultCase{"UndefineNoName", "(undef)", {{1, "Missing space after (undef) variable function"}}},
    FaultCase{"DeclareUndefineDeclare", "(int x)(undef x)(int x)", {}},
    FaultCase{"LaterPairsStay", script({"(int count)", "(word total)", "(undef count)", "(= total -total 1)"}), {}},
    // A plain name may itself begin with "-": undef removes the pair the
    // matched entry belongs to, never a neighbouring fixed word or pair.
    FaultCase{"UndefinePlainMinusName", script({"(int x)", "(int -y)", "(undef -y)", "(= x FALSE --y -y)"}),
              {{4, "Undefined variable --y in (=) function"}, {4, "Undefined variable -y in (=) function"}}},
    FaultCase{"UndefineLeavesEarlierTwin", script({"(int x)", "(int -y)", "(int y)", "(undef y)", "(= x -y --y y)"}),
              {{5, "Undefined variable y in (=) function"}}},
    FaultCase{"UndefineTakesLowestTwin", script({"(int x)", "(int -y)", "(int y)", "(undef -y)", "(= x -y y --y)"}),
              {{5, "Undefined variable --y in (=) function"}}}
), kez::test::CaseName());

// Call forms of categories 2-21.
INSTANTIATE_TEST_SUITE_P(CallForms, Faults, ::testing::Values(
    FaultCase{"BlockOpeningLines", script({"(forEachEvent", "(do", ")", ")"}), {}},
    FaultCase{"BlockOpeningLineEndsAtName", "(do", {}, 1},
    FaultCase{"ForEachEventWithoutSpace", "(forEachEvent)", {{1, "Missing space after (forEachEvent) event processing function"}}},
    FaultCase{"DoWithoutSpace", "(do)", {{1, "Missing space after (do) control flow function"}}},
    FaultCase{"IfAtLineEnd", "(if", {{1, "Missing space after (if) control flow function"}}, 1},
    FaultCase{"Relational", "(<=)", {{1, "Missing space after (<=) relational function"}}},
    FaultCase{"Assignment", "(%=)", {{1, "Missing space after (%=) assignment function"}}},
    FaultCase{"Maths", "(random)", {{1, "Missing space after (random) maths function"}}},
    FaultCase{"BooleanAnd", "(&&)", {{1, "Missing space after (&&) boolean function"}}},
    FaultCase{"BooleanOr", "(||)", {{1, "Missing space after (||) boolean function"}}},
    FaultCase{"NoRule", "(index)(delete)(GetCurrentTrack)", {}},
    FaultCase{"Buffer", "(insert)", {{1, "Missing space after (insert) buffer function"}}},
    FaultCase{"MusicalTime", "(makeTime)", {{1, "Missing space after (makeTime) musical time function"}}},
    FaultCase{"Input", "(getTime)", {{1, "Missing space after (getTime) input function"}}},
    FaultCase{"Output", "(format)", {{1, "Missing space after (format) output function"}}},
    FaultCase{"ControlFlow", "(switch)", {{1, "Missing space after (switch) control flow function"}}},
    FaultCase{"FileMenu", "(FileSave)", {{1, "Missing space after (FileSave) file menu function"}}},
    FaultCase{"FileMenuWithSpace", "(FileSave )", {}},
    FaultCase{"LongestFunctionName", "(FileSaveAs)", {{1, "Missing space after (FileSaveAs) file menu function"}}},
    FaultCase{"EditMenu", "(EditInterpolate)(EditRetrograde40)",
              {{1, "Missing space after (EditInterpolate) edit and process menu function"},
               {1, "Missing space after (EditRetrograde40) edit and process menu function"}}},
    FaultCase{"GotoMenu", "(GotoSearch)(GotoSearchNext)",
              {{1, "Missing space after (GotoSearch) goto menu function"},
               {1, "Missing space after (GotoSearchNext) goto menu function"}}},
    FaultCase{"TrackMenu", "(TrackKey+)", {{1, "Missing space after (TrackKey+) track menu function"}}},
    FaultCase{"SettingsMenu", "(SettingsMidiIn)", {{1, "Missing space after (SettingsMidiIn) settings menu function"}}},
    FaultCase{"Special", "(sendMIDI)", {{1, "Missing space after (sendMIDI) special function"}}},
    FaultCase{"SetCurrentTrack", "(SetCurrentTrack)", {{1, "Missing space after (SetCurrentTrack) special function"}}},
    FaultCase{"MenuSpellingsOfInsertMenu", "(EditQuantize40 )(TrackLoop )",
              {{1, "Unrecognised function (EditQuantize40)"}, {1, "Unrecognised function (TrackLoop)"}}},
    FaultCase{"CaseCountsForFunctions", "(Int x)(filenew )",
              {{1, "Unrecognised function (Int)"}, {1, "Undefined variable x in (Int) function"},
               {1, "Unrecognised function (filenew)"}}},
    FaultCase{"AssignEventConstant", "(= NOTE 1)", {{1, "You cannot assign a value to the event constant NOTE"}}},
    FaultCase{"AssignPlaceholder", "(= NIL 1)", {{1, "You cannot assign a value to the placeholder NIL"}}},
    FaultCase{"AssignConstant", "(+= TRUE 1)", {{1, "You cannot assign a value to the constant TRUE"}}},
    FaultCase{"AssignVariables", script({"(int x)", "(= Note.Vel 100)", "(= Now 0)", "(= x 1)", "(-= End From)"}), {}},
    FaultCase{"AssignConstantBeforeParenthesis", "(= TRUE)", {}},
    FaultCase{"AssignReservedPrefix", "(= NOTEs 1)", {{1, "Undefined variable NOTEs in (=) function"}}},
    FaultCase{"InputEventConstant", "(getInt NOTE 1 0 10)",
              {{1, "You cannot use the event constant NOTE as a (getInt) input function variable"}}},
    FaultCase{"InputConstant", "(getTime TIMEBASE 1)",
              {{1, "You cannot use the TIMEBASE constant as a (getTime) input function variable"}}},
    FaultCase{"InputPlaceholder", "(getWord NIL 1 0 9)",
              {{1, "You cannot use the placeholder NIL as a (getWord) input function variable"}}},
    FaultCase{"InputVariables", script({"(int x)", "(getInt x 1 0 10)", "(getTime Now 1)"}), {}}
), kez::test::CaseName());

// Whole reports, byte for byte.
struct ReportCase {
    const char* name;
    std::string script;
    std::string scriptReport;
    std::vector<std::string> lineReports;
};

void PrintTo(const ReportCase& c, std::ostream* os)
{
    *os << c.name;
}

class Reports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(Reports, AreExact)
{
    const ReportCase& c = GetParam();
    std::vector<std::string> lineReports;
    const kez::CheckResult result = kez::checkText(
        c.script, [&](long long, const std::string& report) { lineReports.push_back(report); });
    EXPECT_EQ(result.scriptReport, c.scriptReport);
    EXPECT_EQ(lineReports, c.lineReports);
    // The same run without line reports gives the same script report.
    EXPECT_EQ(kez::checkText(c.script).scriptReport, c.scriptReport);
}

const std::string W = "!!! WARNING !!!\r\n\r\n";
const std::string Clean = "No errors on this line.\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(Texts, Reports, ::testing::Values(
    ReportCase{"WorkedExample", script({"(int n)", "(= n k)", "(foo)"}),
               W + "Undefined variable k in (=) function on line 2\r\n\r\n" +
               W + "Unrecognised function (foo) on line 3\r\n\r\n",
               {"Line 1\r\n\r\n" + Clean,
                "Line 2\r\n\r\n" + W + "Undefined variable k in (=) function on this line!\r\n\r\n",
                "Line 3\r\n\r\n" + W + "Unrecognised function (foo) on this line!\r\n\r\n"}},
    ReportCase{"Empty", "", "No errors in this script.", {"Line 1\r\n\r\n" + Clean}},
    ReportCase{"EndsWithLineBreak", "(int n)\r\n", "No errors in this script.",
               {"Line 1\r\n\r\n" + Clean, "Line 2\r\n\r\n" + Clean}},
    ReportCase{"OpenBlock", "(do", W + "Unclosed parenthesis Count 1",
               {"Line 1\r\n\r\n" + Clean + "Unclosed parenthesis Count 1"}},
    ReportCase{"ClosedTooOften", "(int n))", W + "Unclosed parenthesis Count -1",
               {"Line 1\r\n\r\n" + Clean + "Unclosed parenthesis Count -1"}},
    ReportCase{"FaultAndOpenParenthesis", "(foo",
               W + "Unrecognised function (foo\r\n) on line 1\r\n\r\n" + W + "Unclosed parenthesis Count 1",
               {"Line 1\r\n\r\n" + W + "Unrecognised function (foo\r\n) on this line!\r\n\r\nUnclosed parenthesis count 1"}},
    ReportCase{"UnclosedQuotes", "(message \"abc)",
               W + "Unclosed quotes on line 1\r\n\r\n" + W + "Unclosed parenthesis Count 1",
               {"Line 1\r\n\r\n" + W + "Unclosed quotes on this line!\r\n\r\nUnclosed parenthesis count 1"}},
    ReportCase{"RunningCountPerLine", script({"(do", "(foo)", ")"}),
               W + "Unrecognised function (foo) on line 2\r\n\r\n",
               {"Line 1\r\n\r\n" + Clean + "Unclosed parenthesis Count 1",
                "Line 2\r\n\r\n" + W + "Unrecognised function (foo) on this line!\r\n\r\nUnclosed parenthesis count 1",
                "Line 3\r\n\r\n" + Clean}}
));

TEST(Reports, StartAtLaterLine)
{
    std::vector<long long> shown;
    kez::checkText(script({"a", "b", "c"}), [&](long long line, const std::string&) { shown.push_back(line); }, 1);
    EXPECT_EQ(shown, (std::vector<long long>{1, 2}));
}

TEST(Reports, EveryRunStartsAfresh)
{
    const std::string text = script({"(int x)", "(= x 1)"});
    const kez::CheckResult first = kez::checkText(text);
    const kez::CheckResult second = kez::checkText(text);
    EXPECT_EQ(first.scriptReport, "No errors in this script.");
    EXPECT_EQ(second.scriptReport, first.scriptReport);
}

}  // namespace

namespace {

// Which script line each line of a real script report names: every line of
// a fault's entry names the fault's line, a name that holds a line break
// included; blank lines and the parenthesis warning name none.
TEST(Reports, TheLineEachReportLineNames)
{
    const std::string text = script({"(int n)", "(= n k)", "(foo", "", "", "", "", "", "", "", "", "(= n on line 5)"});
    const std::string report = kez::checkText(text).scriptReport;
    std::vector<long long> named;
    std::size_t lines = 1;
    for (const char c : report)
        lines += c == '\n';
    for (std::size_t i = 0; i < lines; ++i)
        named.push_back(kez::report::scriptLineNamedAt(report, i));
    // The report: k on line 2, "(foo" with its line break on line 3, "on" and
    // "line" on line 12, then the parenthesis warning.
    EXPECT_EQ(named, (std::vector<long long>{2, 0, 2, 0, 3, 0, 3, 3, 0, 12, 0, 12, 0, 12, 0, 12, 0, 0, 0, 0}))
        << ::testing::PrintToString(report);
    EXPECT_EQ(kez::report::scriptLineNamedAt(report, lines + 3), 0);
    EXPECT_EQ(kez::report::scriptLineNamedAt("No errors in this script.", 0), 0);
    // LF alone separates lines as well, as the dialog's text box gives them.
    EXPECT_EQ(kez::report::scriptLineNamedAt("!!! WARNING !!!\n\nUnclosed quotes on line 41\n\n", 0), 41);
    EXPECT_EQ(kez::report::scriptLineNamedAt("Undefined variable x in () function on line 99999999999999999999", 0), 0);
}

}  // namespace
