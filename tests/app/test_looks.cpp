// Pictures of the main window and its menus as a user sees them, written to
// grabs/ under the test's working folder, with checks on what they show.

#include "app_fixture.h"

#include "aboutdlg.h"
#include "command_ids.h"
#include "program_style.h"

#include <QDir>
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
    frame().router().dispatch(cmd::WindowCascade);
    flush();
    save(frame(), "two-scripts");
    EXPECT_EQ(frame().windowTitle(), "KEZ Editor - KEZ1");

    for (QMenu* m : frame().menuBarPopups())
        saveMenu(m, QStringLiteral("menu-129-%1").arg(m->title().remove(u'&')));

    app->onCommand(cmd::CloseAll);
    flush();
    save(frame(), "no-script");
    for (QMenu* m : frame().menuBarPopups())
        saveMenu(m, QStringLiteral("menu-128-%1").arg(m->title().remove(u'&')));

    app->onCommand(cmd::New);
    flush();
    auto context = frame().buildPopupMenu(133, frame().activeView());
    ASSERT_TRUE(context);
    saveMenu(context.get(), "menu-133");
}

TEST_F(LooksTest, PointingAtAGrayedMenuItemShowsItsPrompt)
{
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    QMenu* file = frame().menuBarPopups().value(0);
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
    save(*file, "menu-129-File-grayed-item");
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

}  // namespace
