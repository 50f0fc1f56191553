// From the Check Report to the script: a double click on a report line that
// names a script line closes the report and selects that line in the view;
// anywhere else it does what it does in any text box. The report dialog can
// be made larger than its template, never smaller.

#include "checker_ui/check_command.h"
#include "checker_ui/check_dialogs.h"
#include "tests/checker_ui/line_sources.h"
#include "tests/checker_ui/scripted_answers.h"
#include "tests/support/standalone_view.h"
#include "view/kez_editor_view.h"
#include "view/report_edit.h"

#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace kez;
using namespace kez::test;

namespace {

// Double-clicks line `line` (zero-based, as the box shows its lines) of the report box.
void doubleClickReportLine(CheckTextDialog& d, int line)
{
    ReportEdit* box = d.GetTextBox();
    const QString text = box->toPlainText();
    int position = 0;
    for (int seen = 0; seen < line && position < text.size(); ++position)
        if (text.at(position) == u'\n' || text.at(position) == QChar::LineSeparator)
            ++seen;
    QTextCursor at(box->document());
    at.setPosition(position);
    box->setTextCursor(at);
    box->ensureCursorVisible();
    const QRect r = box->cursorRect(at);
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left() + 2, r.center().y()));
}

class ReportJump : public ::testing::Test {
protected:
    ReportJump() { EXPECT_TRUE(shown.exposed()); }

    // The zero-based line's selection without its line break.
    Selection lineSelection(int line) const
    {
        const int start = view->lineIndex(line);
        return {start, start + view->lineLength(start)};
    }

    ShownView shown;
    CKEZEditorView* view = shown.view();
};

TEST_F(ReportJump, ADoubleClickOnAFaultsLineSelectsItsScriptLine)
{
    // Report lines: 0 "!!! WARNING !!!", 1 "", 2 "Undefined variable k ... on line 2", 3 "",
    // 4 "!!! WARNING !!!", 5 "", 6 "Unrecognised function (foo) on line 3", 7 "",
    // 8 "!!! WARNING !!!", 9 "", 10 "Unclosed parenthesis Count 1".
    const std::string script = "(int n)\r\n(= n k)\r\n(foo)\r\n(do";
    const struct {
        int reportLine;
        int scriptLine;  // zero-based; -1: the report stays, the caret goes to the start
    } cases[] = {{2, 1}, {0, 1}, {6, 2}, {4, 2}, {1, -1}, {10, -1}, {8, -1}};
    for (const bool debug : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (debug ? "Syntax Debug" : "Syntax Check") << ", report line "
                                            << c.reportLine);
            view->setBytes(script);
            view->setSel(0, 0);
            ScriptedPrompts prompts(view->services());
            ScriptedDialogs dialogs(view->services());
            bool closedByTheClick = false;
            dialogs.whileShown = [&](CheckTextDialog& d) {
                if (d.windowTitle() != QLatin1String("Syntax Check Report"))
                    return;
                doubleClickReportLine(d, c.reportLine);
                closedByTheClick = !d.isVisible();
                if (closedByTheClick)
                    d.show();  // for the scripted answer that follows
            };
            runSyntaxCheckCommand(*view, view->services(), debug);
            EXPECT_EQ(view->bytes(), script);
            if (c.scriptLine < 0) {
                EXPECT_FALSE(closedByTheClick);
                EXPECT_EQ(view->getSel(), (Selection{0, 0}));
            } else {
                EXPECT_TRUE(closedByTheClick);
                EXPECT_EQ(view->getSel(), lineSelection(c.scriptLine));
            }
        }
    }
}

TEST_F(ReportJump, ALongReportLeadsToTheLineOfTheEntryClicked)
{
    // 200 faulty lines: the report's lines lie in many blocks of the box.
    std::string script;
    for (int i = 0; i < 200; ++i)
        script += "(= a" + std::to_string(i) + "x 1)\r\n";
    view->setBytes(script);
    ScriptedPrompts prompts(view->services());
    ScriptedDialogs dialogs(view->services());
    dialogs.whileShown = [&](CheckTextDialog& d) {
        doubleClickReportLine(d, 4 * 150 + 2);  // the entry of script line 151
        if (!d.isVisible())
            d.show();
    };
    runSyntaxCheckCommand(*view, view->services(), false);
    EXPECT_EQ(view->getSel(), lineSelection(150));
}

TEST(ReportDialogSize, GrowsFromItsTemplateSizeWithTheBoxAndKeepsTheButtonRight)
{
    CCheckReportDialog d;
    d.show();
    const QSize templateSize = d.size();
    EXPECT_EQ(d.minimumSize(), templateSize);
    QWidget* box = d.GetTextBox();
    QWidget* close = d.control(dlg::NextLine);
    QWidget* picture = d.control(dlg::ReportPicture);
    const QRect box0 = box->geometry(), close0 = close->geometry(), picture0 = picture->geometry();

    d.resize(templateSize + QSize(300, 200));
    EXPECT_EQ(box->geometry(), QRect(box0.topLeft(), box0.size() + QSize(300, 200)));
    EXPECT_EQ(close->geometry(), close0.translated(300, 0));
    EXPECT_EQ(picture->geometry(), picture0.translated(300, 0));

    d.resize(templateSize - QSize(50, 50));  // no smaller than the template
    EXPECT_EQ(d.size(), templateSize);
    EXPECT_EQ(box->geometry(), box0);
    EXPECT_EQ(close->geometry(), close0);
}

TEST(ReportDialogSize, GrabForReview)
{
    const QString dir = qEnvironmentVariable("KEZ_GRAB_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set KEZ_GRAB_DIR to grab the dialog";
    CCheckReportDialog d;
    for (int i = 1; i <= 12; ++i)
        d.m_strText += "!!! WARNING !!!\r\n\r\nUndefined variable total" + std::to_string(i) + " in (=) function on line "
            + std::to_string(i * 7) + "\r\n\r\n";
    d.show();
    d.resize(d.size() * 3 / 2);
    QTest::qWait(20);
    EXPECT_TRUE(d.grab().save(dir + QStringLiteral("/156_larger.png")));
}

}  // namespace
