// The two menu bars, the right-button menu, the accelerators and the toolbar,
// as the command table and menu tables build them, and their enablement with
// and without a script.

#include "tests/app/app_fixture.h"

#include "resources/command_ids.h"
#include "resources/command_table.h"
#include "resources/menu_table.h"
#include "resources/picture_drawing.h"
#include "resources/pictures.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>

using namespace kez;
using namespace kez::test;

namespace {

// A menu as text: one line per item, "-" for a separator, "[x]" for a checked
// item, "(gray)" for a disabled one, "{...}" for a submenu's title.
QStringList describe(QMenu* menu)
{
    emit menu->aboutToShow();
    QStringList lines;
    for (QAction* a : menu->actions()) {
        if (!a->isVisible())
            continue;
        if (a->isSeparator()) {
            lines << "-";
            continue;
        }
        QString line = a->menu() ? QStringLiteral("{%1}").arg(a->text()) : a->text();
        if (a->isChecked())
            line += " [x]";
        if (!a->isEnabled())
            line += " (gray)";
        lines << line;
    }
    return lines;
}

QStringList titlesOf(const QList<QMenu*>& bar)
{
    QStringList t;
    for (QMenu* m : bar)
        t << m->title();
    return t;
}

class MenusFixture : public AppFixture {
protected:
    QStringList disabledToolbarButtons()
    {
        QStringList off;
        for (QAction* a : frame().GetToolBar()->actions())
            if (!a->isSeparator() && !a->isEnabled())
                off << a->toolTip();
        return off;
    }
};

// Started with no files: KEZ1 open.
class MenusTest : public Started<MenusFixture> {};

// Started with a script named on the command line.
class ScriptMenusTest : public MenusFixture {};

TEST_F(MenusTest, DefaultMenuBarWithNoScriptOpen)
{
    app->onCommand(cmd::CloseAll);
    flush();
    EXPECT_EQ(titlesOf(frame().GetMenuBarPopups()), (QStringList{"&File", "&View", "&Options", "&Help"}));
    EXPECT_EQ(frame().menuBar()->actions().size(), 4);
    EXPECT_EQ(describe(popup("&File")),
              (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "-", "Recent File (gray)", "-", "E&xit"}));
    EXPECT_EQ(describe(popup("&View")), (QStringList{"&Toolbar [x]", "&Status Bar [x]", "-", "&Line Numbers [x]", "&Faults"}));
    EXPECT_EQ(describe(popup("&Help")),
              (QStringList{"&Contents", "&Index", "-", "KEZ &Reference", "-", "&About KEZ Editor..."}));
}

// With files in the recent-file list and no script open, the list stands
// between two separators, in the popup's actions and on screen.
TEST_F(ScriptMenusTest, DefaultFileMenuWithRecentFilesHasItsSeparators)
{
    const QString a = script("a.kez");
    ASSERT_EQ(start({a}), CKEZEditorApp::StartResult::Started);
    app->onCommand(cmd::CloseAll);
    flush();
    QMenu* file = popup("&File");
    ASSERT_TRUE(file);
    EXPECT_EQ(describe(file), (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "-", "&1 " + a, "-", "E&xit"}));
    file->popup(QPoint(10, 10));
    QTest::qWait(20);
    const QImage shown = file->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    QList<QAction*> visible;
    for (QAction* action : file->actions())
        if (action->isVisible())
            visible << action;
    ASSERT_EQ(visible.size(), 6);
    // Between the item above and the item below each separator some row of
    // pixels differs from the popup's background.
    const QRgb background = shown.pixel(int(file->actionGeometry(visible[0]).right() * ratio) - 2,
                                        int(file->actionGeometry(visible[2]).top() * ratio) - 1);
    for (int sep : {2, 4}) {
        const int top = int(file->actionGeometry(visible[sep - 1]).bottom() * ratio) + 1;
        const int bottom = int(file->actionGeometry(visible[sep + 1]).top() * ratio);
        const int x = int(file->actionGeometry(visible[sep]).center().x() * ratio);
        bool drawn = false;
        for (int y = top; y < bottom; ++y)
            drawn = drawn || shown.pixel(x, y) != background;
        EXPECT_TRUE(drawn) << "separator " << sep;
    }
    file->close();
}

TEST_F(ScriptMenusTest, DocumentMenuBarWhileAScriptIsActive)
{
    const QString a = script("a.kez");
    ASSERT_EQ(start({a}), CKEZEditorApp::StartResult::Started);
    EXPECT_EQ(titlesOf(frame().GetMenuBarPopups()),
              (QStringList{"&File", "&Edit", "&View", "F&ormat", "&Insert", "&Options", "&Window", "&Help"}));
    QStringList file = describe(popup("&File"));
    for (QString& line : file)
        line.remove(" (gray)");
    EXPECT_EQ(file, (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Close", "Close A&ll", "&Save\tCtrl+S",
                                 "Save &As...", "Save All", "-", "&1 " + a, "-", "E&xit"}));
    QStringList edit = describe(popup("&Edit"));
    for (QString& line : edit)
        line.remove(" (gray)");
    EXPECT_EQ(edit, (QStringList{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C",
                                 "&Paste\tCtrl+V", "&Delete\tDel", "Select A&ll\tCtrl+A", "-", "&Find\tCtrl+F",
                                 "Find &Next\tF3", "R&eplace\tCtrl+H", "&Go To Line...\tCtrl+G", "-",
                                 "Synta&x Check\tF5",
                                 "Syntax De&bug\tF7", "Next F&ault\tF8", "Pre&vious Fault\tShift+F8"}));
    EXPECT_EQ(describe(popup("F&ormat")),
              (QStringList{"&Decrease Indent\tShift+Tab", "&Increase Indent\tTab", "-", "Auto Indent [x]",
                           "&Reset\tShift+Enter", "-", "Re-indent &Selection"}));
    EXPECT_EQ(describe(popup("&Window")),
              (QStringList{"&Cascade", "&Tile", "&Arrange Icons", "-", "&1 a [x]"}));
    // The Insert popup is filled when it first opens.
    const QStringList insert = describe(popup("&Insert"));
    EXPECT_GT(insert.size(), 20);
    EXPECT_EQ(insert.value(0), "{Variable Declarations}");
}

TEST_F(MenusTest, SaveIsEnabledOnlyWhileModifiedAndAutoIndentFollowsTheView)
{
    EXPECT_FALSE(frame().GetRouter().isEnabled(cmd::Save));
    modify(docs()[0]);
    EXPECT_TRUE(frame().GetRouter().isEnabled(cmd::Save));
    frame().GetRouter().dispatch(cmd::AutoIndent);
    EXPECT_EQ(describe(popup("F&ormat")).value(3), "Auto Indent");
    frame().GetRouter().dispatch(cmd::ViewToolbar);
    EXPECT_EQ(describe(popup("&View")), (QStringList{"&Toolbar", "&Status Bar [x]", "-", "&Line Numbers [x]", "&Faults"}));
    EXPECT_TRUE(frame().GetToolBar()->isHidden());
}

TEST_F(MenusTest, MenuItemsShowTheToolbarsPictures)
{
    // Each button shows its own slice of the bitmap the build drew, pixel
    // for pixel as the drawing code draws it now.
    const QImage drawn = drawToolbarBitmap();
    for (int id : toolbarButtons()) {
        if (id == 0)
            continue;
        const QIcon icon = frame().GetCommandAction(id)->icon();
        ASSERT_FALSE(icon.isNull()) << id;
        const QImage shown = icon.pixmap(QSize(kToolbarPictureWidth, kToolbarPictureHeight))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage expected = drawn.copy(toolbarImageIndex(id) * kToolbarPictureWidth, 0, kToolbarPictureWidth,
                                           kToolbarPictureHeight);
        EXPECT_EQ(shown, expected) << id;
    }
    EXPECT_TRUE(frame().GetCommandAction(cmd::Close)->icon().isNull());
    // The same picture beside the item in the right-button menu.
    auto context = frame().BuildPopupMenu(menu::Context, frame().GetActiveView());
    ASSERT_TRUE(context);
    const QStringList lines = describe(context.get());
    QStringList plain;
    for (QString line : lines)
        plain << line.remove(" (gray)");
    EXPECT_EQ(plain, (QStringList{"{&Insert}", "-", "&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete",
                                  "Select A&ll", "-", "&Find", "Find &Next", "R&eplace", "-", "Synta&x Check"}));
    for (QAction* a : context->actions()) {
        if (commandIdOf(a) == cmd::Cut) {
            EXPECT_EQ(a->icon().cacheKey(), frame().GetCommandAction(cmd::Cut)->icon().cacheKey());
        }
    }
}

TEST_F(MenusTest, ToolbarButtonsGapsTooltipsAndPrompts)
{
    QStringList layout;
    for (QAction* a : frame().GetToolBar()->actions())
        layout << (a->isSeparator() ? QStringLiteral("-") : a->toolTip());
    EXPECT_EQ(layout, (QStringList{"New", "Open", "Save", "Save All", "-", "Undo", "-", "Cut", "Copy", "Paste",
                                   "Erase", "-", "Find", "Find Next", "Replace", "-", "Decrease Indent",
                                   "Increase Indent", "Reset Auto Indent", "-", "Syntax Check", "Syntax Debug",
                                   "-", "About"}));
    QAction* saveAll = frame().GetCommandAction(cmd::SaveAll);
    EXPECT_EQ(saveAll->statusTip(), "Saves all modified files");
    // Resting on a button shows its prompt in the message pane.
    QWidget* button = frame().GetToolBar()->widgetForAction(saveAll);
    ASSERT_TRUE(button);
    QStatusTipEvent tip(saveAll->statusTip());
    QCoreApplication::sendEvent(button, &tip);
    EXPECT_EQ(frame().statusBar()->currentMessage(), "Saves all modified files");
}

TEST_F(MenusTest, ScriptCommandsOfTheToolbarAreDisabledWithNoScript)
{
    app->onCommand(cmd::CloseAll);
    flush();
    EXPECT_EQ(disabledToolbarButtons(),
              (QStringList{"Save", "Undo", "Cut", "Copy", "Paste", "Erase", "Find", "Find Next", "Replace",
                           "Decrease Indent", "Increase Indent", "Reset Auto Indent", "Syntax Check",
                           "Syntax Debug"}));
    // The script commands of the accelerator table do nothing either.
    EXPECT_FALSE(frame().GetRouter().dispatch(cmd::IncreaseIndent));
    EXPECT_FALSE(frame().GetRouter().dispatch(cmd::Close));
}

TEST_F(MenusTest, ToolbarWithAScriptEnablesItsCommands)
{
    const QStringList off = disabledToolbarButtons();
    for (const char* on : {"New", "Open", "Save All", "Decrease Indent", "Increase Indent", "Reset Auto Indent",
                           "About"})
        EXPECT_FALSE(off.contains(QLatin1String(on))) << on;
    EXPECT_TRUE(off.contains("Save"));  // not modified
}

TEST_F(MenusTest, AcceleratorsRunTheirCommandsThroughTheRouting)
{
    frame().activateWindow();
    flush();
    // Every key of the accelerator table is bound once, to its command.
    QHash<QString, int> bound;
    for (QAction* a : frame().actions())
        for (const QKeySequence& k : a->shortcuts())
            bound.insert(k.toString(QKeySequence::PortableText), a->objectName().mid(11).toInt());
    const QList<QPair<const char*, int>> table = {
        {"Ctrl+N", cmd::New}, {"Ctrl+O", cmd::Open}, {"Ctrl+S", cmd::Save}, {"Ctrl+Z", cmd::Undo},
        {"Alt+Backspace", cmd::Undo}, {"Ctrl+X", cmd::Cut}, {"Shift+Del", cmd::Cut}, {"Ctrl+C", cmd::Copy},
        {"Ctrl+Ins", cmd::Copy}, {"Ctrl+V", cmd::Paste}, {"Shift+Ins", cmd::Paste}, {"Ctrl+A", cmd::SelectAll},
        {"Ctrl+F", cmd::Find}, {"F3", cmd::FindNext}, {"Ctrl+H", cmd::Replace}, {"F5", cmd::SyntaxCheck},
        {"F7", cmd::SyntaxDebug}, {"Tab", cmd::IncreaseIndent}, {"Shift+Tab", cmd::DecreaseIndent},
        {"Shift+Return", cmd::ResetIndent}, {"Shift+Enter", cmd::ResetIndent},
    };
    for (const auto& [key, id] : table)
        EXPECT_EQ(bound.value(QLatin1String(key)), id) << key;

    // Ctrl+N from the script view makes a new script.
    QWidget* view = frame().GetActiveView();
    ASSERT_TRUE(view);
    QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
    flush();
    EXPECT_EQ(titles(), (QStringList{"KEZ1", "KEZ2"}));
    // Tab, Shift+Tab and Shift+Enter in the view are the indent commands.
    auto* edit = frame().GetActiveView();
    QTest::keyClick(edit, Qt::Key_Tab);
    QTest::keyClick(edit, Qt::Key_Tab);
    flush();
    EXPECT_EQ(frame().GetPaneText(cmd::PaneAutoIndent), "Auto Indent 2");
    QTest::keyClick(edit, Qt::Key_Tab, Qt::ShiftModifier);
    flush();
    EXPECT_EQ(frame().GetPaneText(cmd::PaneAutoIndent), "Auto Indent 1");
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
    flush();
    EXPECT_EQ(frame().GetPaneText(cmd::PaneAutoIndent), "Auto Indent 0");
    EXPECT_EQ(edit->textLength(), 1);  // one tab left; Shift+Enter inserted nothing
}

TEST_F(MenusTest, TabStepsThroughAnInsertedTemplateThenIndentsAgain)
{
    auto* view = qobject_cast<CKEZEditorView*>(frame().GetActiveView());
    ASSERT_TRUE(view);
    QApplication::setActiveWindow(&frame());
    view->setFocus();
    frame().GetRouter().dispatch(32852);  // Insert, "Insert NOTE event"
    flush();
    EXPECT_EQ(view->selectedText(), "<time>");
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Tab);
    flush();
    EXPECT_EQ(view->selectedText(), "<key>");  // "NOTE" is no placeholder
    QTest::keyClick(view, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(view->selectedText(), "<MIDI-channel>");
    EXPECT_EQ(frame().GetPaneText(cmd::PaneAutoIndent), "Auto Indent 0");  // no indent command ran
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::keyClick(view, Qt::Key_Tab);
    flush();
    EXPECT_EQ(frame().GetPaneText(cmd::PaneAutoIndent), "Auto Indent 1");
}

TEST_F(ScriptMenusTest, MessagePaneShowsTheCallFormInACallAndReadyElsewhere)
{
    ASSERT_EQ(start({script(QStringLiteral("a.kez"), "(insert 0 1 NOTE 60 100 96 )\r\n   (int x)\r\n")}),
              CKEZEditorApp::StartResult::Started);
    CKEZEditorView* view = docs()[0]->GetView();
    ASSERT_NE(view, nullptr);
    view->setSel(10, 10);
    flush();
    EXPECT_EQ(frame().GetPaneText(cmd::PaneMessage),
              "(insert <time> [<MIDI-channel>] NOTE <key> <velocity> <duration> )");
    view->setSel(0, 0);
    flush();
    EXPECT_EQ(frame().GetPaneText(cmd::PaneMessage), "Ready");

    // Format, Re-indent Selection: the whole script, one undo step.
    frame().GetRouter().dispatch(cmd::ReindentSelection);
    EXPECT_EQ(view->bytes(), "(insert 0 1 NOTE 60 100 96 )\r\n(int x)\r\n");
    frame().GetRouter().dispatch(cmd::Undo);
    EXPECT_EQ(view->bytes(), "(insert 0 1 NOTE 60 100 96 )\r\n   (int x)\r\n");
}

TEST_F(ScriptMenusTest, WritingHelpGrabForReview)
{
    if (qEnvironmentVariableIsEmpty("KEZ_GRAB_DIR"))
        GTEST_SKIP() << "set KEZ_GRAB_DIR to look at the completion list and the call's hint";
    ASSERT_EQ(start({script(QStringLiteral("song.kez"),
                            "(int velocity 100)\r\n(int volume 90)\r\n(forEachEvent\r\n"
                            "\t(insert Event.Time 1 NOTE 60 velocity 96 )\r\n\t\r\n)\r\n")}),
              CKEZEditorApp::StartResult::Started);
    frame().resize(900, 500);
    flush();
    CKEZEditorView* view = docs()[0]->GetView();
    QApplication::setActiveWindow(&frame());
    view->setFocus();
    // The list and the hint are windows of their own: painted over the
    // frame's picture where they stand on the screen.
    auto grab = [&](const QString& name) {
        flush();
        QImage picture = frame().grab().toImage();
        QPainter p(&picture);
        const QPoint origin = frame().mapToGlobal(QPoint(0, 0));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &frame() && (w->windowFlags() & Qt::ToolTip) == Qt::ToolTip)
                p.drawPixmap(w->pos() - origin, w->grab());
        p.end();
        picture.save(qEnvironmentVariable("KEZ_GRAB_DIR") + QLatin1Char('/') + name);
    };
    view->setSel(view->lineIndex(4) + 1, view->lineIndex(4) + 1);
    QTest::keyClicks(view, QStringLiteral("(insert 0 1 NOTE 62 v"));
    QTest::keyClick(view, Qt::Key_Space, Qt::ControlModifier);
    grab(QStringLiteral("writing_help.png"));
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::keyClicks(view, QStringLiteral("elocity (i"));
    grab(QStringLiteral("completion_templates.png"));
}

}  // namespace

TEST_F(MenusTest, AltWithALetterInTheScriptViewOpensItsMenuAndTypesNothing)
{
    auto* view = qobject_cast<CKEZEditorView*>(frame().GetActiveView());
    ASSERT_TRUE(view);
    QApplication::setActiveWindow(&frame());
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F, Qt::AltModifier);
    flush();
    EXPECT_EQ(view->textLength(), 0);
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), "&File");
    shown->close();
    // AltGr, reported as Ctrl+Alt on some systems, still types its character.
    QTest::keyClick(view, Qt::Key_At, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(view->textLength(), 1);
}

TEST_F(MenusTest, TheToolbarsPicturesFollowTheThemeBetweenLightAndDark)
{
    const QPalette light = QApplication::palette();
    QAction* find = frame().GetCommandAction(cmd::Find);
    ASSERT_TRUE(find);
    const auto shows = [&](bool dark) { return find->icon().cacheKey() == commandIcon(cmd::Find, dark).cacheKey(); };
    EXPECT_TRUE(shows(false));
    QApplication::setPalette(darkPalette());
    flush();
    EXPECT_TRUE(shows(true));
    QApplication::setPalette(light);
    flush();
    EXPECT_TRUE(shows(false));
}
