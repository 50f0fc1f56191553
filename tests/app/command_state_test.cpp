// The state of menu items, toolbar buttons and panes follows signals of what
// it shows: right at the change, with no event loop run in between, and with
// no handler asked while nothing changes.

#include "tests/app/app_fixture.h"

#include "app/faults_panel.h"
#include "app/lock_key_indicators.h"
#include "checker_ui/background_check.h"
#include "resources/command_ids.h"
#include "resources/command_table.h"

#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <functional>
#include <optional>

using namespace kez;
using namespace kez::test;

namespace {

// Every action of a popup and its submenus, once each has been opened (a
// popup gets its items when it first opens).
void collectActions(QMenu* menu, QList<QAction*>& out)
{
    emit menu->aboutToShow();
    for (QAction* a : menu->actions()) {
        if (QMenu* sub = a->menu())
            collectActions(sub, out);
        else if (commandIdOf(a) != 0)
            out << a;
    }
}

class CommandStateTest : public AppFixture {
protected:
    CKEZEditorView& view() { return *frame().GetActiveView(); }
    CKEZEditorDoc& doc() { return *frame().GetActiveDocument(); }

    // The actions of both menu bars and the toolbar, made before a change
    // (an action made afterwards would show the new state whatever signals do).
    QList<QAction*> allActions()
    {
        QList<QAction*> out;
        for (QMenu* m : frame().GetMenuBarPopups())
            collectActions(m, out);
        for (QAction* a : frame().GetToolBar()->actions())
            if (commandIdOf(a) != 0)
                out << a;
        return out;
    }

    // What the handlers say now, against what action shows.
    ::testing::AssertionResult showsHandlerState(QAction* action)
    {
        const int id = commandIdOf(action);
        CommandState state;
        const bool handled = frame().GetRouter().query(id, state);
        const bool enabled = handled && state.enabled;
        if (action->isEnabled() != enabled)
            return ::testing::AssertionFailure() << "command " << id << " shows enabled " << action->isEnabled();
        if (action->isCheckable() && action->isChecked() != (handled && state.checked))
            return ::testing::AssertionFailure() << "command " << id << " shows checked " << action->isChecked();
        return ::testing::AssertionSuccess();
    }
};

struct Expected {
    int id;
    bool enabled;
    int checked = -1;  // -1: not an on/off command
};

struct StateCase {
    const char* name;
    std::function<void(CKEZEditorView&, CKEZEditorDoc&, CMainFrame&)> prepare;
    std::function<void(CKEZEditorView&, CKEZEditorDoc&, CMainFrame&)> change;
    std::vector<Expected> expected;
};

TEST_F(CommandStateTest, ActionsAndToolbarButtonsFollowEachChangeAtOnce)
{
    const auto none = [](CKEZEditorView&, CKEZEditorDoc&, CMainFrame&) {};
    const auto type = [](const char* text) {
        return [text](CKEZEditorView& v, CKEZEditorDoc&, CMainFrame&) { v.replaceSel(text, true); };
    };
    const StateCase cases[] = {
        {"typing in an unmodified script", none, type("(a)"),
         {{cmd::Save, true}, {cmd::Undo, true}, {cmd::SelectAll, true}}},
        {"the document marked modified", none,
         [](CKEZEditorView&, CKEZEditorDoc& d, CMainFrame&) { d.SetModifiedFlag(true); }, {{cmd::Save, true}}},
        {"the document saved (marked unmodified)", type("(a)"),
         [](CKEZEditorView&, CKEZEditorDoc& d, CMainFrame&) { d.SetModifiedFlag(false); }, {{cmd::Save, false}}},
        {"the only edit undone", type("(a)"), [](CKEZEditorView& v, CKEZEditorDoc&, CMainFrame&) { v.undoEdit(); },
         {{cmd::Undo, false}, {cmd::Redo, true}, {cmd::Save, false}, {cmd::SelectAll, false}}},
        {"the undone edit redone",
         [](CKEZEditorView& v, CKEZEditorDoc&, CMainFrame&) {
             v.replaceSel("(a)", true);
             v.undoEdit();
         },
         [](CKEZEditorView& v, CKEZEditorDoc&, CMainFrame&) { v.redoEdit(); },
         {{cmd::Undo, true}, {cmd::Redo, false}, {cmd::Save, true}}},
        {"a selection made",
         [](CKEZEditorView& v, CKEZEditorDoc&, CMainFrame&) {
             v.replaceSel("(abc)", true);
             v.setSel(0, 0);
         },
         [](CKEZEditorView& v, CKEZEditorDoc&, CMainFrame&) { v.setSel(0, 3); },
         {{cmd::Cut, true}, {cmd::Copy, true}, {cmd::Delete, true}}},
        {"the selection gone",
         [](CKEZEditorView& v, CKEZEditorDoc&, CMainFrame&) {
             v.replaceSel("(abc)", true);
             v.setSel(0, 3);
         },
         [](CKEZEditorView& v, CKEZEditorDoc&, CMainFrame&) { v.setSel(2, 2); },
         {{cmd::Cut, false}, {cmd::Copy, false}, {cmd::Delete, false}}},
        {"text put on the clipboard", [](CKEZEditorView&, CKEZEditorDoc&, CMainFrame&) { QApplication::clipboard()->clear(); },
         [](CKEZEditorView&, CKEZEditorDoc&, CMainFrame&) { QApplication::clipboard()->setText("(b)"); },
         {{cmd::Paste, true}}},
        {"the clipboard emptied", [](CKEZEditorView&, CKEZEditorDoc&, CMainFrame&) { QApplication::clipboard()->setText("(b)"); },
         [](CKEZEditorView&, CKEZEditorDoc&, CMainFrame&) { QApplication::clipboard()->clear(); },
         {{cmd::Paste, false}}},
        {"the whole text deleted", type("(a)"),
         [](CKEZEditorView& v, CKEZEditorDoc&, CMainFrame&) {
             v.setSel(0, -1);
             v.replaceSel("", true);
         },
         {{cmd::SelectAll, false}}},
        {"a text to find again", none,
         [](CKEZEditorView& v, CKEZEditorDoc&, CMainFrame&) { v.SetFindText("NOTE"); }, {{cmd::FindNext, true}}},
        {"Auto Indent turned off", none,
         [](CKEZEditorView& v, CKEZEditorDoc&, CMainFrame&) { v.SetAutoIndent(false); },
         {{cmd::AutoIndent, true, 0}}},
        {"the toolbar hidden", none, [](CKEZEditorView&, CKEZEditorDoc&, CMainFrame& f) { f.GetToolBar()->hide(); },
         {{cmd::ViewToolbar, true, 0}}},
        {"the Faults dock closed by its own button",
         [](CKEZEditorView&, CKEZEditorDoc&, CMainFrame& f) { f.GetRouter().dispatch(cmd::ViewFaults); },
         [](CKEZEditorView&, CKEZEditorDoc&, CMainFrame& f) { f.GetFaultsPanel()->close(); },
         {{cmd::ViewFaults, true, 0}}},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        flush();
        ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
        c.prepare(view(), doc(), frame());
        flush();
        const QList<QAction*> actions = allActions();
        // Each expectation is a change: the opposite holds before.
        for (const Expected& e : c.expected) {
            QAction* action = frame().GetCommandAction(e.id);
            if (e.checked >= 0)
                EXPECT_NE(action->isChecked(), bool(e.checked)) << e.id;
            else
                EXPECT_NE(action->isEnabled(), e.enabled) << e.id;
        }
        c.change(view(), doc(), frame());
        // No event loop in between: what the user sees next is right.
        for (const Expected& e : c.expected) {
            QAction* action = frame().GetCommandAction(e.id);
            EXPECT_EQ(action->isEnabled(), e.enabled) << e.id;
            if (e.checked >= 0) {
                EXPECT_EQ(action->isChecked(), bool(e.checked)) << e.id;
            }
            if (QWidget* button = frame().GetToolBar()->widgetForAction(action)) {
                EXPECT_EQ(button->isEnabled(), e.enabled) << e.id;
            }
        }
        for (QAction* action : actions)
            EXPECT_TRUE(showsHandlerState(action));
    }
}

TEST_F(CommandStateTest, ScriptOnlyCommandsGoWithTheLastScriptAndComeWithTheFirst)
{
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    const int scriptOnly[] = {cmd::Close,          cmd::SaveAs,         cmd::Find,          cmd::Replace,
                              cmd::GoToLine,       cmd::SyntaxCheck,    cmd::SyntaxDebug,   cmd::DecreaseIndent,
                              cmd::IncreaseIndent, cmd::AutoIndent,     cmd::ResetIndent,   cmd::ReindentSelection,
                              cmd::WindowCascade,  cmd::WindowTile,     cmd::WindowArrange};
    const QList<QAction*> actions = allActions();
    QList<QAction*> shared;
    for (int id : scriptOnly) {
        shared << frame().GetCommandAction(id);
        EXPECT_TRUE(shared.back()->isEnabled()) << id;
    }
    app->onCommand(cmd::CloseAll);
    ASSERT_TRUE(docs().isEmpty());
    for (QAction* action : shared)
        EXPECT_FALSE(action->isEnabled()) << commandIdOf(action);
    for (QAction* action : actions)
        EXPECT_TRUE(showsHandlerState(action));
    app->onCommand(cmd::New);
    for (QAction* action : shared)
        EXPECT_TRUE(action->isEnabled()) << commandIdOf(action);
    for (QAction* action : actions)
        EXPECT_TRUE(showsHandlerState(action));
    // The menu bar and the panes changed with them.
    EXPECT_EQ(frame().menuBar()->actions().size(), 8);
    EXPECT_EQ(frame().GetPaneText(cmd::PaneLine), "Line 1");
}

TEST_F(CommandStateTest, SwitchingWindowsUpdatesEveryAction)
{
    const QString a = script("a.kez", "(insert 0 1 NOTE 60 100 96 )\r\n");
    const QString b = script("b.kez", "(int n 0)\r\n");
    ASSERT_EQ(start({a, b}), CKEZEditorApp::StartResult::Started);
    QMdiSubWindow* second = frame().GetMdiArea()->currentSubWindow();
    QMdiSubWindow* first = frame().GetMdiArea()->subWindowList().front();
    ASSERT_NE(first, second);
    frame().GetMdiArea()->setActiveSubWindow(first);
    view().replaceSel("x", true);
    view().setSel(0, 3);
    view().SetFindText("NOTE");
    view().SetAutoIndent(false);
    const QList<QAction*> actions = allActions();
    ASSERT_GT(actions.size(), 60);

    const struct {
        QMdiSubWindow* window;
        bool save, undo, cut, findNext, autoIndent;
        const char* title;
    } steps[] = {
        {second, false, false, false, false, true, "KEZ Editor - [b]"},
        {first, true, true, true, true, false, "KEZ Editor - [a*]"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.title);
        frame().GetMdiArea()->setActiveSubWindow(s.window);
        EXPECT_EQ(frame().GetCommandAction(cmd::Save)->isEnabled(), s.save);
        EXPECT_EQ(frame().GetCommandAction(cmd::Undo)->isEnabled(), s.undo);
        EXPECT_EQ(frame().GetCommandAction(cmd::Cut)->isEnabled(), s.cut);
        EXPECT_EQ(frame().GetCommandAction(cmd::FindNext)->isEnabled(), s.findNext);
        EXPECT_EQ(frame().GetCommandAction(cmd::AutoIndent)->isChecked(), s.autoIndent);
        EXPECT_EQ(frame().GetPaneText(cmd::PaneAutoIndent), s.autoIndent ? "Auto Indent 0" : "Auto Indent Off");
        EXPECT_EQ(frame().windowTitle(), s.title);
        for (QAction* action : actions)
            EXPECT_TRUE(showsHandlerState(action));
    }
}

TEST_F(CommandStateTest, TheMenuBarChangesOnceThePopupOpenFromItCloses)
{
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    ASSERT_EQ(frame().menuBar()->actions().size(), 8);
    QMenu* file = frame().GetMenuBarPopups().front();
    file->popup(frame().mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
    app->onCommand(cmd::CloseAll);
    flush();
    // The File popup of the document bar is still open: its bar stays.
    EXPECT_EQ(frame().menuBar()->actions().size(), 8);
    file->hide();
    EXPECT_TRUE(QTest::qWaitFor([this] { return frame().menuBar()->actions().size() == 4; }, 5000));
    EXPECT_EQ(frame().GetMenuBarPopups().front()->title(), "&File");
    EXPECT_NE(frame().GetMenuBarPopups().front(), file);
}

TEST_F(CommandStateTest, FaultCommandsComeWithTheFaultsTheCheckFinds)
{
    ASSERT_EQ(start({script("f.kez", "(int n 0)\r\n")}), CKEZEditorApp::StartResult::Started);
    BackgroundCheck* check = BackgroundCheck::of(view());
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return check->isIdle(); }, 10000));
    QAction* next = frame().GetCommandAction(cmd::NextFault);
    QAction* previous = frame().GetCommandAction(cmd::PreviousFault);
    EXPECT_FALSE(next->isEnabled());
    view().replaceSel("(foo 1)\r\n", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return check->isIdle() && check->marks().count() > 0; }, 10000));
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(previous->isEnabled());
    // The dock lists the faults of the window that is active.
    EXPECT_EQ(frame().GetFaultsPanel()->marks(), &check->marks());
    // Deleting the faulty line drops its fault at once, before a check runs.
    view().setSel(0, view().lineIndex(1));
    view().replaceSel("", true);
    EXPECT_EQ(check->marks().count(), 0);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(previous->isEnabled());
}

// The lock-key panes, with the keyboard's state given by the test.
class LockKeyPanesTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
        frame().GetLockKeyIndicators().setQuery([this] {
            ++reads;
            return std::optional<LockKeyState>(keys);
        });
        handle = frame().windowHandle();
        ASSERT_NE(handle, nullptr);
    }
    void send(QEvent::Type type, Qt::Key key)
    {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &event);
    }
    QStringList panes()
    {
        return {frame().GetPaneText(cmd::PaneCaps), frame().GetPaneText(cmd::PaneNum), frame().GetPaneText(cmd::PaneScroll)};
    }

    LockKeyState keys;
    int reads = 0;
    QWindow* handle = nullptr;
};

TEST_F(LockKeyPanesTest, TheStateIsReadOnLockKeysAndFocusOnly)
{
    keys.capsLock = true;
    // Typing, moving the mouse and painting read nothing.
    send(QEvent::KeyPress, Qt::Key_A);
    send(QEvent::KeyRelease, Qt::Key_A);
    for (int i = 0; i < 20; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(10 + i, 10), QPointF(10 + i, 10), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &move);
    }
    frame().repaint();
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(panes(), (QStringList{"", "", ""}));

    const struct {
        const char* name;
        LockKeyState keys;
        std::function<void()> event;
        QStringList shown;
    } steps[] = {
        {"Caps Lock pressed", {true, false, false}, [this] { send(QEvent::KeyPress, Qt::Key_CapsLock); },
         {"CAP", "", ""}},
        {"Num Lock released", {true, true, false}, [this] { send(QEvent::KeyRelease, Qt::Key_NumLock); },
         {"CAP", "NUM", ""}},
        {"Scroll Lock pressed", {false, true, true}, [this] { send(QEvent::KeyPress, Qt::Key_ScrollLock); },
         {"", "NUM", "SCRL"}},
        {"the window gets the focus back", {false, false, true},
         [this] {
             QFocusEvent focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
             QCoreApplication::sendEvent(handle, &focus);
         },
         {"", "", "SCRL"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        keys = s.keys;
        const int before = reads;
        s.event();
        EXPECT_EQ(reads, before + 1);
        EXPECT_EQ(panes(), s.shown);
    }
}

TEST_F(CommandStateTest, NothingIsAskedWhileNothingChanges)
{
    ASSERT_EQ(start({script("a.kez")}), CKEZEditorApp::StartResult::Started);
    CKEZEditorView* v = &view();
    const std::uint64_t handlerQueries = frame().GetRouter().queryCount();
    const std::uint64_t lockReads = frame().GetLockKeyIndicators().queryCount();
    // An event loop kept busy for a while: timers, mouse moves over the
    // script, repaints. Each of its wake-ups used to refresh everything.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        QMouseEvent move(QEvent::MouseMove, QPointF(20 + ticks % 50, 20), QPointF(20 + ticks % 50, 20),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v->viewport(), &move);
        v->viewport()->update();
    });
    int wakeUps = 0;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &timer,
                     [&] { ++wakeUps; });
    timer.start(1);
    // A loop that waits for events between them, as the program's does.
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    timer.stop();
    EXPECT_GT(wakeUps, 3);
    EXPECT_GT(ticks, 3);
    RecordProperty("eventLoopWakeUps", wakeUps);
    EXPECT_EQ(frame().GetRouter().queryCount(), handlerQueries);
    EXPECT_EQ(frame().GetLockKeyIndicators().queryCount(), lockReads);

    // A typed character asks only what it changes: the text's and the
    // caret's commands and panes, not every command.
    QTest::keyClick(v, Qt::Key_X);
    EXPECT_EQ(v->bytes().front(), 'x');
    const auto typedQueries = frame().GetRouter().queryCount() - handlerQueries;
    RecordProperty("queriesForOneTypedCharacter", int(typedQueries));
    EXPECT_LE(typedQueries, 8U);
    EXPECT_EQ(frame().GetLockKeyIndicators().queryCount(), lockReads);
}

}  // namespace
