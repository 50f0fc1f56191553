// Faults as you type in the whole editor: the Faults dock lists the active
// script's faults and goes to them, F8 shows the fault in the message pane,
// View > Faults shows and hides the dock and the profile keeps it, and the
// Editor Options switch turns the checking off.

#include "tests/app/app_fixture.h"

#include "app/editor_options.h"
#include "app/faults_panel.h"
#include "checker_ui/background_check.h"
#include "resources/command_ids.h"

#include <QStatusBar>
#include <QTreeView>

using namespace kez;
using namespace kez::test;

namespace {

const QByteArray kFaulty = "(int n 0)\r\n(foo 1)\r\n(= n 2)\r\n(message \"abc)\r\n(= zz 3)\r\n";

class FaultsPanelTest : public AppFixture {
protected:
    CKEZEditorView& view() { return *frame().GetActiveView(); }
    BackgroundCheck& check() { return *BackgroundCheck::of(view()); }
    FaultsPanel& panel() { return *frame().GetFaultsPanel(); }

    // Waits until the active script's faults are those of its text.
    bool waitChecked()
    {
        const bool done = QTest::qWaitFor(
            [this] {
                BackgroundCheck* c = BackgroundCheck::of(view());
                return c && c->isIdle() && c->shownRevision() == view().editor().document().revision();
            },
            10000);
        flush();
        return done;
    }

    QStringList rows()
    {
        QStringList out;
        QAbstractItemModel* model = panel().list()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->index(r, 0).data().toString() + ": " + model->index(r, 1).data().toString();
        return out;
    }
};

TEST_F(FaultsPanelTest, TheDockListsTheActiveScriptAndGoesToAFault)
{
    const QString faulty = script("faulty.kez", kFaulty);
    const QString clean = script("clean.kez", "(int n 0)\r\n(= n 1)\r\n");
    ASSERT_EQ(start({clean, faulty}), CKEZEditorApp::StartResult::Started);
    EXPECT_TRUE(panel().isHidden());  // not shown until asked for
    frame().GetRouter().dispatch(cmd::ViewFaults);
    flush();
    EXPECT_FALSE(panel().isHidden());
    ASSERT_TRUE(waitChecked());
    EXPECT_EQ(rows(), (QStringList{"2: Unrecognised function (foo)", "4: Unclosed quotes",
                                   "5: Undefined variable zz in (=) function"}));

    // A click goes to the line and selects the word, in the script.
    QTreeView* list = panel().list();
    const QModelIndex zz = list->model()->index(2, 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(zz).center());
    EXPECT_EQ(view().selectedText(), "zz");
    EXPECT_EQ(view().lineFromChar(view().caretPosition()), 4);
    // Enter on an entry does the same.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(view().selectedText(), "foo");

    // The list follows an edit before the next run: a line above moves them down.
    view().setSel(0, 0);
    view().replaceSel("; new\r\n", true);
    EXPECT_EQ(rows(), (QStringList{"3: Unrecognised function (foo)", "5: Unclosed quotes",
                                   "6: Undefined variable zz in (=) function"}));

    // The other script has none.
    frame().GetMdiArea()->activatePreviousSubWindow();
    ASSERT_TRUE(waitChecked());
    EXPECT_EQ(view().GetDocument()->GetPathName(), clean);
    EXPECT_EQ(rows(), QStringList());

    // The dock's state is kept for the next start.
    frame().close();
    EXPECT_EQ(store().readInt(ProfileEntry::FaultsPanel), 1);
}

TEST_F(FaultsPanelTest, F8GoesRoundTheFaultsWithTheMessageInThePane)
{
    ASSERT_EQ(start({script("faulty.kez", kFaulty)}), CKEZEditorApp::StartResult::Started);
    ASSERT_TRUE(waitChecked());
    view().setFocus();
    view().setSel(0, 0);
    const struct {
        Qt::KeyboardModifiers mods;
        int line;
        const char* message;
    } presses[] = {
        {Qt::NoModifier, 1, "Line 2: Unrecognised function (foo)"},
        {Qt::NoModifier, 3, "Line 4: Unclosed quotes"},
        {Qt::NoModifier, 4, "Line 5: Undefined variable zz in (=) function"},
        {Qt::NoModifier, 1, "Line 2: Unrecognised function (foo)"},
        {Qt::ShiftModifier, 4, "Line 5: Undefined variable zz in (=) function"},
        {Qt::ShiftModifier, 3, "Line 4: Unclosed quotes"},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.message);
        QTest::keyClick(&frame(), Qt::Key_F8, p.mods);
        EXPECT_EQ(view().lineFromChar(view().caretPosition()), p.line);
        EXPECT_EQ(frame().statusBar()->currentMessage(), QString::fromLatin1(p.message));
    }
}

TEST_F(FaultsPanelTest, SwitchedOffInTheEditorOptionsNothingIsChecked)
{
    ASSERT_EQ(start({script("faulty.kez", kFaulty)}), CKEZEditorApp::StartResult::Started);
    frame().GetRouter().dispatch(cmd::ViewFaults);
    ASSERT_TRUE(waitChecked());
    ASSERT_EQ(check().marks().count(), 3);

    std::vector<bool> switches = currentEditorSwitches(app->GetServices());
    const auto row = std::find_if(editorSwitches().begin(), editorSwitches().end(),
                                  [](const EditorSwitch& s) { return s.entry == ProfileEntry::CheckAsYouType; });
    ASSERT_NE(row, editorSwitches().end());
    const std::size_t index = static_cast<std::size_t>(row - editorSwitches().begin());
    switches[index] = false;
    applyEditorSwitches(app->GetServices(), switches);
    // The colouring runs the check for its declared names; off here too.
    app->GetServices().checking.setAnalysisWanted(false);
    flush();
    EXPECT_EQ(check().marks().count(), 0);
    EXPECT_EQ(rows(), QStringList());
    EXPECT_FALSE(check().marks().margin()->isVisible());
    const int runs = check().runsStarted();
    QTest::keyClicks(&view(), "(oops)");
    QTest::qWait(BackgroundCheck::kPauseMs + 200);
    flush();
    EXPECT_EQ(check().runsStarted(), runs);
    EXPECT_EQ(rows(), QStringList());
    CommandState state;
    ASSERT_TRUE(view().onUpdateCommand(cmd::NextFault, state));
    EXPECT_FALSE(state.enabled);

    switches[index] = true;
    applyEditorSwitches(app->GetServices(), switches);
    app->GetServices().checking.setAnalysisWanted(true);
    ASSERT_TRUE(waitChecked());
    EXPECT_EQ(rows().size(), 4);  // with the fault just typed
}

// The editor with a faulty script and the dock, in a light and a dark palette.
TEST_F(FaultsPanelTest, GrabForReview)
{
    const QString dir = qEnvironmentVariable("KEZ_GRAB_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set KEZ_GRAB_DIR to grab the editor";
    QByteArray text = "; transpose the notes\r\n(int count 0)\r\n(forEachEvent\r\n"
                      "\t(if (== Event.Kind NOTE)\r\n\t\t(do\r\n\t\t\t(= Note.Key (+ Note.Key 12))\r\n"
                      "\t\t\t(++ cuont)\r\n\t\t\t(transpose 2)\r\n\t\t)\r\n\t)\r\n)\r\n"
                      "(message \"Done)\r\n";
    ASSERT_EQ(start({script("faulty.kez", text)}), CKEZEditorApp::StartResult::Started);
    frame().resize(900, 600);
    frame().GetRouter().dispatch(cmd::ViewFaults);
    ASSERT_TRUE(waitChecked());
    const QPalette light = QApplication::palette();
    const QPalette dark = darkPalette();
    const struct {
        const char* name;
        QPalette palette;
    } looks[] = {{"faults_light.png", light}, {"faults_dark.png", dark}};
    for (const auto& look : looks) {
        QApplication::setPalette(look.palette);
        flush();
        view().setFocus();
        QTest::keyClick(&frame(), Qt::Key_F8);
        flush();
        EXPECT_TRUE(frame().grab().save(dir + u'/' + QLatin1String(look.name)));
    }
    QApplication::setPalette(light);
}

}  // namespace
