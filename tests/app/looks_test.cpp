// Pictures of the main window and its menus as a user sees them, written to
// grabs/ under the test's working folder, with checks on what they show.

#include "tests/app/app_fixture.h"

#include "app/about_dialog.h"
#include "app/preferences_dialog.h"
#include "app/program_style.h"
#include "resources/command_ids.h"
#include "resources/menu_table.h"
#include "view/kez_editor_view.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

using namespace kez;
using namespace kez::test;

namespace {

class LooksTest : public AppFixture {
protected:
    // In the program's own style, as kez-editor sets it.
    void SetUp() override
    {
        m_styleName = QApplication::style()->name();
        QApplication::setStyle(new ProgramStyle);
        AppFixture::SetUp();
    }
    void TearDown() override
    {
        AppFixture::TearDown();
        QApplication::setStyle(QStyleFactory::create(m_styleName));
    }

    void save(QWidget& w, const QString& name)
    {
        QDir().mkpath(QStringLiteral("grabs"));
        const QPixmap shot = w.grab();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QStringLiteral("grabs/%1.png").arg(name)));
    }

    void saveMenu(QMenu* menu, const QString& name)
    {
        menu->popup(frame().mapToGlobal(QPoint(20, 40)));
        flush();
        save(*menu, name);
        menu->hide();
    }

private:
    QString m_styleName;
};

TEST_F(LooksTest, MainWindowWithOneAndTwoScripts)
{
    const QString demo = script("demo.kez",
                                "; a demo\r\n(forEachEvent\r\n\t(insert 0 1 NOTE 60 100 96 )\r\n)\r\n");
    ASSERT_EQ(start({demo}), CKEZEditorApp::StartResult::Started);
    frame().resize(760, 520);
    flush();
    save(frame(), "one-script");
    EXPECT_EQ(frame().windowTitle(), "KEZ Editor - [demo]");

    app->onCommand(cmd::New);
    flush();
    frame().GetRouter().dispatch(cmd::WindowCascade);
    flush();
    save(frame(), "two-scripts");
    EXPECT_EQ(frame().windowTitle(), "KEZ Editor - KEZ1");

    for (QMenu* m : frame().GetMenuBarPopups())
        saveMenu(m, QStringLiteral("menu-script-%1").arg(m->title().remove(u'&')));

    app->onCommand(cmd::CloseAll);
    flush();
    save(frame(), "no-script");
    for (QMenu* m : frame().GetMenuBarPopups())
        saveMenu(m, QStringLiteral("menu-no-script-%1").arg(m->title().remove(u'&')));

    app->onCommand(cmd::New);
    flush();
    auto context = frame().BuildPopupMenu(menu::Context, frame().GetActiveView());
    ASSERT_TRUE(context);
    saveMenu(context.get(), "menu-right-button");
}

TEST_F(LooksTest, PointingAtAGrayedMenuItemShowsItsPrompt)
{
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    QMenu* file = frame().GetMenuBarPopups().value(0);
    ASSERT_TRUE(file);
    file->popup(frame().mapToGlobal(QPoint(20, 40)));
    flush();
    QAction* saveItem = nullptr;
    for (QAction* a : file->actions())
        if (commandIdOf(a) == cmd::Save)
            saveItem = a;
    ASSERT_TRUE(saveItem);
    ASSERT_FALSE(saveItem->isEnabled());  // the new script is not modified
    QTest::mouseMove(file, file->actionGeometry(saveItem).center());
    flush();
    EXPECT_EQ(file->activeAction(), saveItem);
    EXPECT_EQ(frame().statusBar()->currentMessage(), "Save the active document");
    save(*file, "menu-script-File-grayed-item");
    file->hide();
}

TEST_F(LooksTest, AboutBox)
{
    CAboutDlg about;
    about.show();
    flush();
    EXPECT_EQ(about.windowTitle(), "About KEZ Editor");
    auto* version = about.findChild<QLabel*>("version");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->text(), "KEZ Editor Version 1.0");
    auto* icon = about.findChild<QLabel*>("icon");
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->pixmap().isNull());
    save(about, "about");
}

TEST_F(LooksTest, ScriptViewInALightAndADarkPalette)
{
    std::string text = "; the script view: control pictures, a tab, a selection\r\n(int n)\r\n(forEachEvent\r\n"
                       "\t(insert 0 1 NOTE 60 100 96 ) ; caf\xE9 \x80 \x01\x7F\xA0\r\n)\r\n";
    for (int i = 0; i < 60; ++i)
        text += "(= n " + std::to_string(i) + ")\r\n";
    const QString path = script("looks.kez", QByteArray::fromStdString(text));
    ASSERT_EQ(start({path}), CKEZEditorApp::StartResult::Started);
    frame().resize(760, 520);
    flush();
    CKEZEditorView* view = frame().GetActiveView();
    ASSERT_TRUE(view);
    view->setFocus();
    view->setSel(view->lineIndex(1), view->lineIndex(3) + 5);
    flush();
    const QPalette light = QApplication::palette();
    save(frame(), "script-view-light");
    const QPalette dark = darkPalette();
    QApplication::setPalette(dark);
    flush();
    save(frame(), "script-view-dark");
    // The text is drawn in the palette's colours: light ink on the dark base.
    const QImage shot = view->viewport()->grab().toImage();
    const QRect line = view->cursorRect(view->lineIndex(5));
    int light_ink = 0;
    for (int x = line.left(); x < line.left() + 12 * view->cellWidth(); ++x)
        for (int y = line.top(); y <= line.bottom(); ++y)
            light_ink += shot.pixelColor(x, y).lightness() > 128 ? 1 : 0;
    EXPECT_GT(light_ink, 10);
    QApplication::setPalette(light);
    flush();

    // A character the code page cannot hold: the message pane says which.
    view->setSel(0, 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x0101)));
    QApplication::sendEvent(view, &press);
    EXPECT_EQ(frame().statusBar()->currentMessage(),
              QString::fromUtf8("\u0101 (U+0101) is not in the code page; it became \"?\"."));
    EXPECT_EQ(view->bytes().substr(0, 2), "?;");
    save(frame(), "script-view-replaced");
}

TEST_F(LooksTest, PreferencesWithTheScriptFont)
{
    AppServices services;
    CPreferencesDlg dlg(services);
    dlg.m_strScriptFolder = QStringLiteral("/home/ann/Scripts/");
    dlg.m_strFontFamily = QStringLiteral("DejaVu Sans Mono");
    dlg.m_nFontSize = 10;
    dlg.UpdateData(false);
    dlg.show();
    flush();
    save(dlg, "preferences");
}

}  // namespace
