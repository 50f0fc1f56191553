// Whole-script reports: script text in, script report out, byte for byte.

#include "checker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReportCase {
    const char* name;
    std::string script;
    std::string report;
};

std::ostream& operator<<(std::ostream& os, const ReportCase& c)
{
    return os << c.name;
}

const std::string W = "!!! WARNING !!!\r\n\r\n";

std::string entry(const std::string& message, int line)
{
    return W + message + " on line " + std::to_string(line) + "\r\n\r\n";
}

class ScriptReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ScriptReport, IsExact)
{
    const ReportCase& c = GetParam();
    EXPECT_EQ(kez::checkText(c.script).scriptReport, c.report);
}

INSTANTIATE_TEST_SUITE_P(WorkedExample, ScriptReport, ::testing::Values(
    ReportCase{"ThreeLines", "(int n)\r\n(= n k)\r\n(foo)",
               entry("Undefined variable k in (=) function", 2) + entry("Unrecognised function (foo)", 3)}
));

}  // namespace
