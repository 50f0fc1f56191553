// The main window's placement record ("WindowPos") and the script windows'
// shared show mode ("Window State").

#include "tests/app/app_fixture.h"

#include "app/preferences_dialog.h"
#include "app/window_placement.h"
#include "resources/command_ids.h"
#include "tests/support/case_name.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace kez;
using namespace kez::test;

namespace {

TEST(WindowPosText, ReadFromAProfileWrittenWithoutQuotes)
{
    // As a person or another program may write it: commas and no quotes.
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("profile.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\nWindowPos=0,1,-1,-1,-1,-1,50,60,450,360\n"
            "[Recent%20File%20List]\nFile1=/songs/a,b.kez\n");
    f.close();
    const ProfileStore store(ini);
    EXPECT_EQ(store.readString(ProfileEntry::WindowPos), "0,1,-1,-1,-1,-1,50,60,450,360");
    EXPECT_EQ(store.recentFiles(), QStringList{"/songs/a,b.kez"});
    EXPECT_EQ(store.lastFile(), "/songs/a,b.kez");
}

TEST(WindowPosText, ReadsTenNumbersFromTheStart)
{
    struct Case {
        const char* text;
        bool read;
        WindowPlacement expected;
    };
    const WindowPlacement typical{0, 1, -1, -1, -1, -1, 10, 20, 410, 320};
    const Case cases[] = {
        {"0,1,-1,-1,-1,-1,10,20,410,320", true, typical},
        {"2,3,-1,-1,-8,-8,10,20,410,320", true, {2, 3, -1, -1, -8, -8, 10, 20, 410, 320}},
        {"0,1,-1,-1,-1,-1,10,20,410,320,99", true, typical},     // eleven: the first ten
        {"0,1,-1,-1,-1,-1,10,20,410,320 junk", true, typical},   // the rest is ignored
        {" 0, 1,-1,-1,-1,-1,10,20,410, 320", true, typical},     // white space before numbers
        {"+0,1,-1,-1,-1,-1,+10,20,410,320", true, typical},
        {"-1,1,-1,-1,-1,-1,10,20,410,320", true, {4294967295u, 1, -1, -1, -1, -1, 10, 20, 410, 320}},
        {"0,1,-1,-1,-1,-1,10,20,410", false, {}},                // nine: no placement
        {"", false, {}},
        {"0,1,-1,-1,-1,-1,10,20,410,", false, {}},
        {"0;1;-1;-1;-1;-1;10;20;410;320", false, {}},
        {"0 ,1,-1,-1,-1,-1,10,20,410,320", false, {}},           // the comma must follow the number
        {"0,1,-1,-1,-1,-1,10,20,410,x320", false, {}},
        {"0,1,-1,-1,-1,-1,10,20,410,99999999999", false, {}},    // out of range
        {"0,4294967296,-1,-1,-1,-1,10,20,410,320", false, {}},
    };
    for (const Case& c : cases) {
        const auto wp = parseWindowPlacement(QString::fromLatin1(c.text));
        EXPECT_EQ(wp.has_value(), c.read) << c.text;
        if (wp && c.read) {
            EXPECT_EQ(*wp, c.expected) << c.text;
        }
    }
}

TEST(WindowPosText, WritesTenNumbersSeparatedByCommas)
{
    EXPECT_EQ(formatWindowPlacement({2, 3, -1, -1, -8, -8, 10, 20, 410, 320}), "2,3,-1,-1,-8,-8,10,20,410,320");
    const WindowPlacement wp{0, 2, 5, 6, 7, 8, -100, -50, 300, 200};
    EXPECT_EQ(parseWindowPlacement(formatWindowPlacement(wp)), wp);
}

TEST(WindowPosText, HostileRectanglesAreCheckedBeforeAnyArithmetic)
{
    // Two screens side by side, the primary first; a title bar of 20.
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case {
        const char* text;
        std::optional<QRect> shown;
    };
    const Case cases[] = {
        {"0,1,-1,-1,-1,-1,40,30,540,430", QRect(40, 30, 500, 400)},
        {"0,1,-1,-1,-1,-1,2000,100,2600,600", QRect(2000, 100, 600, 500)},         // on the second screen
        {"0,1,-1,-1,-1,-1,0,0,1000000,1000000", QRect(0, 20, 1920, 1060)},         // at most the screen
        {"0,1,-1,-1,-1,-1,100,-500,600,0", QRect(100, 20, 500, 500)},              // title bar above the top
        {"0,1,-1,-1,-1,-1,100,5000,600,5400", QRect(100, 1080, 500, 400)},         // below every screen
        {"0,1,-1,-1,-1,-1,-9000,100,-8500,500", QRect(-400, 100, 500, 400)},       // far left: a part stays
        {"0,1,-1,-1,-1,-1,9000,100,9500,500", QRect(1820, 100, 500, 400)},         // far right, on the primary
        {"0,1,-1,-1,-1,-1,-2147483648,-2147483648,2147483647,2147483647", std::nullopt},
        {"0,1,-1,-1,-1,-1,2147483647,2147483647,-2147483648,-2147483648", std::nullopt},
        {"0,1,-1,-1,-1,-1,0,0,-2147483648,100", std::nullopt},
        {"0,1,2147483647,2147483647,2147483647,2147483647,0,0,2147483647,100", std::nullopt},
        {"0,1,-1,-1,-1,-1,500,500,500,900", std::nullopt},                         // empty
        {"0,1,-1,-1,-1,-1,500,500,100,900", std::nullopt},                         // inside out
    };
    for (const Case& c : cases) {
        const auto wp = parseWindowPlacement(QString::fromLatin1(c.text));
        ASSERT_TRUE(wp.has_value()) << c.text;
        const std::optional<QRect> shown = fitToScreens(*wp, screens, 20);
        EXPECT_EQ(shown, c.shown) << c.text;
        (void)wp->normalRect();
    }
}

class WindowPosFixture : public AppFixture {
protected:
    QString storedPos() { return store().readString(ProfileEntry::WindowPos); }
    WindowPlacement storedPlacement()
    {
        const auto wp = parseWindowPlacement(storedPos());
        EXPECT_TRUE(wp.has_value()) << storedPos().toStdString();
        return wp.value_or(WindowPlacement{});
    }
};

// Started with nothing stored.
class WindowsTest : public Started<WindowPosFixture> {};

// Started after the test wrote "WindowPos".
class StoredWindowPosTest : public WindowPosFixture {};

TEST_F(WindowsTest, FirstRunOpensAtTheDefaultPlaceAndClosingWritesTenNumbers)
{
    EXPECT_EQ(storedPos(), "");
    EXPECT_FALSE(frame().isMaximized());
    frame().setGeometry(40, 30, 500, 400);
    frame().close();
    EXPECT_EQ(storedPos(), "0,1,-1,-1,-1,-1,40,30,540,430");
}

// The state the main window is closed in, what closing writes, and what the
// next run, started normally, shows.
struct CloseCase {
    const char* name;
    std::vector<void (QWidget::*)()> shows;  // after a normal 40,30 500x400
    unsigned flags;
    unsigned showCmd;
    Qt::WindowState reopened;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowsCloseTest : public WindowsTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(WindowsCloseTest, WritesTheStateAtClosingAndTheNextRunReopensInIt)
{
    const CloseCase& c = GetParam();
    frame().setGeometry(40, 30, 500, 400);
    for (auto show : c.shows)
        (frame().*show)();
    flush();
    frame().close();
    const WindowPlacement wp = storedPlacement();
    EXPECT_EQ(wp.flags, c.flags);
    EXPECT_EQ(wp.showCmd, c.showCmd);
    EXPECT_EQ(wp.normalRect(), QRect(40, 30, 500, 400));

    app.reset();
    flush();
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    EXPECT_EQ(frame().isMaximized(), c.reopened == Qt::WindowMaximized);
    EXPECT_EQ(frame().isMinimized(), c.reopened == Qt::WindowMinimized);
    EXPECT_EQ(frame().normalGeometry(), QRect(40, 30, 500, 400));
}

INSTANTIATE_TEST_SUITE_P(States, WindowsCloseTest, ::testing::Values(
    CloseCase{"Maximized", {&QWidget::showMaximized}, 2, 3, Qt::WindowMaximized},
    CloseCase{"Minimized", {&QWidget::showMinimized}, 0, 2, Qt::WindowMinimized},
    // A minimized window is not maximized at this moment, whatever it would
    // restore to.
    CloseCase{"MinimizedFromMaximized", {&QWidget::showMaximized, &QWidget::showMinimized}, 0, 2,
              Qt::WindowMinimized}),
    kez::test::CaseName());

TEST_F(StoredWindowPosTest, AStartShowModeOtherThanNormalReplacesTheStoredOne)
{
    store().write(ProfileEntry::WindowPos, QStringLiteral("0,1,-1,-1,-1,-1,40,30,540,430"));
    ASSERT_EQ(start({}, show_mode::Maximized), CKEZEditorApp::StartResult::Started);
    EXPECT_TRUE(frame().isMaximized());
    EXPECT_EQ(frame().normalGeometry(), QRect(40, 30, 500, 400));
    app.reset();
    ASSERT_EQ(start({}, show_mode::Minimized), CKEZEditorApp::StartResult::Started);
    EXPECT_TRUE(frame().isMinimized());
    app.reset();
    ASSERT_EQ(start({}, show_mode::Normal), CKEZEditorApp::StartResult::Started);
    EXPECT_FALSE(frame().isMinimized() || frame().isMaximized());
    EXPECT_EQ(frame().geometry(), QRect(40, 30, 500, 400));
}

TEST_F(StoredWindowPosTest, NineNumbersAreIgnoredElevenUsed)
{
    store().write(ProfileEntry::WindowPos, QStringLiteral("0,1,-1,-1,-1,-1,40,30,540"));
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    EXPECT_NE(frame().geometry(), QRect(40, 30, 500, 400));
    app.reset();
    store().write(ProfileEntry::WindowPos, QStringLiteral("0,1,-1,-1,-1,-1,40,30,540,430,7"));
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    EXPECT_EQ(frame().geometry(), QRect(40, 30, 500, 400));
}

TEST_F(StoredWindowPosTest, AHugeStoredWindowOpensAtMostAsLargeAsTheScreenAndIsWrittenBackSo)
{
    store().write(ProfileEntry::WindowPos, QStringLiteral("0,1,-1,-1,-1,-1,0,0,1000000,1000000"));
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(frame().width(), screen.width());
    EXPECT_LE(frame().height(), screen.height());
    EXPECT_TRUE(screen.contains(frame().geometry().topLeft()));
    frame().close();
    const QRect written = storedPlacement().normalRect();
    EXPECT_LE(written.width(), screen.width());
    EXPECT_LE(written.height(), screen.height());
}

TEST_F(StoredWindowPosTest, AStoredShowModeThatWouldHideTheWindowShowsItNormally)
{
    store().write(ProfileEntry::WindowPos, QStringLiteral("0,0,-1,-1,-1,-1,40,30,540,430"));
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    EXPECT_TRUE(frame().isVisible());
}

TEST_F(WindowsTest, PlacementIsWrittenEvenWhenTheUserCancelsTheClose)
{
    modify(docs()[0]);
    frame().setGeometry(60, 50, 400, 300);
    prompts.answers = {UserPrompts::Answer::Cancel};
    EXPECT_FALSE(frame().close());
    EXPECT_EQ(storedPos(), "0,1,-1,-1,-1,-1,60,50,460,350");
    EXPECT_TRUE(frame().isVisible());
}

class ChildStateFixture : public AppFixture {
protected:
    CChildFrame* active() { return frame().GetActiveChild(); }
    int stored() { return store().readInt(ProfileEntry::WindowState, 0); }
};

// Started with no "Window State" stored: KEZ1 maximized.
class ChildStateTest : public Started<ChildStateFixture> {};

// Started after the test wrote "Window State".
class StoredChildStateTest : public ChildStateFixture {};

TEST_F(ChildStateTest, FirstScriptWindowOpensMaximizedWhenNothingIsStored)
{
    ASSERT_TRUE(active());
    EXPECT_TRUE(active()->isMaximized());
}

TEST_F(ChildStateTest, ARestoredWindowThatClosedMakesTheNextOnesNormalInThisRunAndTheNext)
{
    active()->showNormal();
    flush();
    EXPECT_EQ(app->GetServices().childWindowState, 1);
    EXPECT_EQ(stored(), 0);  // written only when a window goes
    frame().GetRouter().dispatch(cmd::Close);
    flush();
    EXPECT_EQ(stored(), 1);

    app->onCommand(cmd::New);
    flush();
    EXPECT_FALSE(active()->isMaximized());

    frame().close();
    app.reset();
    // A new run: new services, whose shared state starts as maximized.
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    EXPECT_FALSE(active()->isMaximized());
    EXPECT_FALSE(active()->isMinimized());
}

TEST_F(StoredChildStateTest, ANormalSizeWindowTakesMostOfTheClientArea)
{
    store().write(ProfileEntry::WindowState, 1);
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    ASSERT_TRUE(active());
    ASSERT_FALSE(active()->isMaximized());
    const QSize area = frame().GetMdiArea()->viewport()->size();
    EXPECT_GE(active()->width(), area.width() / 2);
    EXPECT_GE(active()->height(), area.height() / 2);
    // and keeps that size when it comes back from maximized
    active()->showMaximized();
    flush();
    active()->showNormal();
    flush();
    EXPECT_GE(active()->width(), area.width() / 2);
}

TEST_F(ChildStateTest, CtrlF6GoesToTheNextScriptWindowAndCtrlF4ClosesIt)
{
    app->onCommand(cmd::New);
    flush();
    frame().activateWindow();
    ASSERT_EQ(active()->windowTitle(), "KEZ2");
    QTest::keyClick(frame().GetActiveView(), Qt::Key_F6, Qt::ControlModifier);
    flush();
    EXPECT_EQ(active()->windowTitle(), "KEZ1");
    QTest::keyClick(frame().GetActiveView(), Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    flush();
    EXPECT_EQ(active()->windowTitle(), "KEZ2");

    // Closing asks about unsaved changes first; Cancel keeps the window.
    modify(docs().last());
    prompts.answers.push_back(UserPrompts::Answer::Cancel);
    QTest::keyClick(frame().GetActiveView(), Qt::Key_F4, Qt::ControlModifier);
    flush();
    EXPECT_EQ(titles(), (QStringList{"KEZ1", "KEZ2"}));
    EXPECT_EQ(prompts.messages.size(), 1);
    prompts.answers.push_back(UserPrompts::Answer::No);
    QTest::keyClick(frame().GetActiveView(), Qt::Key_F4, Qt::ControlModifier);
    flush();
    EXPECT_EQ(titles(), (QStringList{"KEZ1"}));

    // The close key that a script window's own menu shows works as well.
    app->onCommand(cmd::New);
    flush();
    const QKeySequence shown = QKeySequence::keyBindings(QKeySequence::Close).value(0);
    if (!shown.isEmpty()) {
        EXPECT_TRUE(active()->systemMenu()->actions().last()->text().endsWith(shown.toString(QKeySequence::NativeText)));
        QTest::keySequence(frame().GetActiveView(), shown);
        flush();
        EXPECT_EQ(titles(), (QStringList{"KEZ1"}));
    }
}

TEST_F(ChildStateTest, MinimizingKeepsTheStateForTheNextWindow)
{
    active()->showMinimized();
    flush();
    EXPECT_EQ(app->GetServices().childWindowState, 3);
    app->onCommand(cmd::New);
    flush();
    EXPECT_TRUE(active()->isMaximized());
}

TEST_F(StoredChildStateTest, TheStoredStateIsReadAtEachConstruction)
{
    store().write(ProfileEntry::WindowState, 3);
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    active()->showNormal();
    flush();
    EXPECT_EQ(app->GetServices().childWindowState, 1);
    // No window closed since: the stored 3 is read again for the next one.
    app->onCommand(cmd::New);
    flush();
    EXPECT_TRUE(active()->isMaximized());
    EXPECT_EQ(app->GetServices().childWindowState, 3);
}

TEST_F(StoredChildStateTest, TheWindowListActivatesAWindowAtTheSizeItHas)
{
    store().write(ProfileEntry::WindowState, 3);
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    CChildFrame* first = active();
    first->showNormal();
    app->onCommand(cmd::New);  // maximized: the stored 3 is read again
    flush();
    active()->showMinimized();
    flush();
    ASSERT_EQ(app->GetServices().childWindowState, 3);
    ASSERT_FALSE(first->isMaximized());

    QMenu* window = popup("&Window");
    ASSERT_TRUE(window);
    emit window->aboutToShow();
    QAction* entry = nullptr;
    for (QAction* a : window->actions())
        if (a->text() == "&1 KEZ1")
            entry = a;
    ASSERT_TRUE(entry);
    entry->trigger();
    flush();
    EXPECT_EQ(active(), first);
    EXPECT_FALSE(first->isMaximized());
    EXPECT_FALSE(first->isMinimized());

    // A minimized one comes back at its normal size.
    CChildFrame* second = qobject_cast<CChildFrame*>(frame().GetMdiArea()->subWindowList().value(1));
    ASSERT_TRUE(second && second->isMinimized());
    emit window->aboutToShow();
    for (QAction* a : window->actions())
        if (a->text() == "&2 KEZ2")
            a->trigger();
    flush();
    EXPECT_EQ(active(), second);
    EXPECT_FALSE(second->isMinimized());
}

TEST_F(StoredChildStateTest, AStoredStateOtherThanNormalOrMaximizedIsIgnored)
{
    for (const char* stored : {"0", "2", "7", "x"}) {
        store().write(ProfileEntry::WindowState, QString::fromLatin1(stored));
        ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
        ASSERT_TRUE(active()) << stored;
        EXPECT_TRUE(active()->isVisible()) << stored;
        EXPECT_TRUE(active()->isMaximized()) << stored;
        app.reset();
    }
}

TEST_F(ChildStateTest, CascadeTileAndArrangeIcons)
{
    frame().resize(700, 500);
    app->onCommand(cmd::New);
    app->onCommand(cmd::New);
    flush();
    QList<QMdiSubWindow*> windows = frame().GetMdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 3);

    frame().GetRouter().dispatch(cmd::WindowCascade);
    flush();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        EXPECT_FALSE(windows[i]->isMaximized());
        EXPECT_EQ(windows[i]->size(), windows[0]->size());
        if (i > 0) {
            EXPECT_GT(windows[i]->pos().y(), windows[i - 1]->pos().y());
        }
    }
    // Big enough to work in: at least half the area each way.
    const QSize area = frame().GetMdiArea()->viewport()->size();
    EXPECT_GE(windows[0]->width(), area.width() / 2);
    EXPECT_GE(windows[0]->height(), area.height() / 2);

    frame().GetRouter().dispatch(cmd::WindowTile);
    flush();
    for (qsizetype i = 0; i < windows.size(); ++i)
        for (qsizetype j = i + 1; j < windows.size(); ++j)
            EXPECT_FALSE(windows[i]->geometry().intersects(windows[j]->geometry()));

    windows[0]->showMinimized();
    windows[1]->showMinimized();
    flush();
    frame().GetRouter().dispatch(cmd::WindowArrange);
    flush();
    EXPECT_EQ(windows[0]->geometry().bottom(), area.height() - 1);
    EXPECT_EQ(windows[1]->geometry().bottom(), area.height() - 1);
    EXPECT_FALSE(windows[0]->geometry().intersects(windows[1]->geometry()));
}

TEST_F(ChildStateTest, ActivateFrameWithMinusOneUsesTheSharedState)
{
    CChildFrame* first = active();
    app->GetServices().childWindowState = 1;
    first->ActivateFrame(-1);
    EXPECT_FALSE(first->isMaximized());
    first->ActivateFrame(3);
    EXPECT_TRUE(first->isMaximized());
}

}  // namespace

namespace kez::test {
namespace {

// The Window list's entries as the menu shows them when it opens.
QStringList windowListEntries(QMenu* window)
{
    QStringList entries;
    if (!window)
        return entries;
    emit window->aboutToShow();
    for (QAction* a : window->actions())
        if (a->text().startsWith(u'&') && a->text().at(1).isDigit())
            entries << a->text();
    return entries;
}

TEST_F(ChildStateTest, AModifiedScriptHasAStarAfterItsNameUnlessThePreferencesTurnItOff)
{
    app->onCommand(cmd::New);
    flush();
    ASSERT_EQ(active()->windowTitle(), "KEZ2");
    const QString mainTitle = frame().windowTitle();

    QTest::keyClicks(frame().GetActiveView(), "(do");
    flush();
    EXPECT_EQ(active()->windowTitle(), "KEZ2*");
    EXPECT_EQ(windowListEntries(popup("&Window")), (QStringList{"&1 KEZ1", "&2 KEZ2*"}));
    // The main window's title shows the maximized window's title as before,
    // marker included.
    EXPECT_EQ(mainTitle, "KEZ Editor - [KEZ2]");
    EXPECT_EQ(frame().windowTitle(), "KEZ Editor - [KEZ2*]");
    EXPECT_EQ(docs().last()->GetTitle(), "KEZ2");

    // At normal size the main window's title has no brackets.
    active()->showNormal();
    flush();
    EXPECT_EQ(frame().windowTitle(), "KEZ Editor - KEZ2*");
    docs().last()->SetModifiedFlag(false);  // as a save leaves it
    flush();
    EXPECT_EQ(active()->windowTitle(), "KEZ2");
    EXPECT_EQ(frame().windowTitle(), "KEZ Editor - KEZ2");
    active()->showMaximized();

    // Preferences: the check box off, OK. Open windows lose the star at once,
    // and the profile keeps the choice for the next start.
    modify(docs().last());
    flush();
    ASSERT_EQ(active()->windowTitle(), "KEZ2*");
    dialogs.answer = [](QDialog& d) {
        auto& preferences = static_cast<CPreferencesDlg&>(d);
        auto* box = qobject_cast<QCheckBox*>(preferences.control(preferences_control::ModifiedMarker));
        if (!box || !box->isChecked())
            return int(QDialog::Rejected);
        box->setChecked(false);
        preferences.accept();
        return int(QDialog::Accepted);
    };
    app->onCommand(cmd::Preferences);
    flush();
    EXPECT_EQ(active()->windowTitle(), "KEZ2");
    EXPECT_EQ(frame().windowTitle(), "KEZ Editor - [KEZ2]");
    EXPECT_EQ(windowListEntries(popup("&Window")), (QStringList{"&1 KEZ1", "&2 KEZ2"}));
    EXPECT_EQ(store().readInt(ProfileEntry::ModifiedMarker), 0);

    docs().last()->SetModifiedFlag(false);
    app.reset();
    flush();
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    modify(docs().last());
    flush();
    EXPECT_EQ(active()->windowTitle(), "KEZ1");
}

TEST_F(ChildStateTest, CtrlGAndTheEditMenuOpenGoToLine)
{
    frame().activateWindow();
    QApplication::setActiveWindow(&frame());
    QTest::keyClick(frame().GetActiveView(), Qt::Key_G, Qt::ControlModifier);
    flush();
    EXPECT_EQ(dialogsRun, QStringList{"Go To Line"});
    QMenu* edit = popup("&Edit");
    ASSERT_TRUE(edit);
    emit edit->aboutToShow();
    for (QAction* a : edit->actions())
        if (a->text() == "&Go To Line...\tCtrl+G") {
            EXPECT_TRUE(a->isEnabled());
            a->trigger();
        }
    flush();
    EXPECT_EQ(dialogsRun, (QStringList{"Go To Line", "Go To Line"}));
}

}  // namespace
}  // namespace kez::test
