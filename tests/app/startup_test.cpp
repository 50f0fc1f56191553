// Start-up of the editor: the command line, the start-up options, the status
// panes with and without a script, and opening a file the usual way.

#include "tests/app/app_fixture.h"

#include "app/main_frame.h"
#include "app/recent_file_list.h"
#include "resources/command_ids.h"
#include "resources/pictures.h"
#include "view/kez_editor_view.h"

#include <QLabel>
#include <QMessageBox>

#include <utility>

using namespace kez;
using namespace kez::test;

namespace {

class StartupTest : public AppFixture {};

TEST_F(StartupTest, NothingStoredStartsWithKEZ1)
{
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    EXPECT_EQ(titles(), QStringList{"KEZ1"});
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(app->m_nStartupOption, 0);
    EXPECT_EQ(app->m_strScriptFolder, "*.kez");
    EXPECT_EQ(app->m_strLastFile, "*.kez");
    EXPECT_EQ(app->m_strExeLocation, "");
    EXPECT_TRUE(prompts.messages.empty());
    // New documents count on: KEZ2, KEZ3.
    app->onCommand(cmd::New);
    app->onCommand(cmd::New);
    EXPECT_EQ(titles(), (QStringList{"KEZ1", "KEZ2", "KEZ3"}));
}

TEST_F(StartupTest, FileOnTheCommandLineOpensWithoutTheScriptCheck)
{
    const QString notes = script("notes.txt");
    ASSERT_EQ(start({notes}), CKEZEditorApp::StartResult::Started);
    EXPECT_EQ(titles(), QStringList{"notes"});
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(StartupTest, MissingFileOnTheCommandLineIsReportedAndStartFails)
{
    EXPECT_EQ(start({dirPath("missing.kez")}), CKEZEditorApp::StartResult::Failed);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains("missing.kez"));
    EXPECT_TRUE(docs().isEmpty());
}

TEST_F(StartupTest, OptionOneOpensTheLastFileInsteadOfTheNewDocument)
{
    const QString last = script("last.kez");
    store().writeRecentFiles({last});
    store().write(ProfileEntry::StartupOption, 1);
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    EXPECT_EQ(titles(), QStringList{"last"});
    EXPECT_EQ(docs().value(0)->GetPathName(), last);
}

TEST_F(StartupTest, OptionOneClosesTheCommandLineFileAgain)
{
    const QString last = script("last.kez");
    const QString named = script("named.kez");
    store().writeRecentFiles({last});
    store().write(ProfileEntry::StartupOption, 1);
    ASSERT_EQ(start({named}), CKEZEditorApp::StartResult::Started);
    EXPECT_EQ(titles(), QStringList{"last"});
    // The recent-file list names both, the one opened last on top.
    EXPECT_EQ(app->GetRecentFiles().files(), (QStringList{last, named}));
}

TEST_F(StartupTest, OptionOneWithNoRecentFileReportsAndRunsEmpty)
{
    store().write(ProfileEntry::StartupOption, 1);
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    EXPECT_TRUE(docs().isEmpty());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains("*.kez"));
    EXPECT_TRUE(frame().isVisible());
}

TEST_F(StartupTest, OptionTwoShowsTheOpenDialogAndCancelLeavesTheEditorEmpty)
{
    store().write(ProfileEntry::StartupOption, 2);
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    ASSERT_EQ(prompts.openDialogs.size(), 1u);
    EXPECT_EQ(prompts.openDialogs[0].initialName, "*.kez*.kez");
    EXPECT_TRUE(docs().isEmpty());
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(frame().GetMenuBarPopups().size(), 4);  // the default menu bar
}

TEST_F(StartupTest, OptionTwoOpensWhatTheDialogReturns)
{
    const QString song = script("song.kez");
    store().write(ProfileEntry::StartupOption, 2);
    prompts.openResults.push_back({song});
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    EXPECT_EQ(titles(), QStringList{"song"});
}

TEST_F(StartupTest, OtherStartupOptionsActAsZero)
{
    for (int option : {-1, 3, 7}) {
        store().write(ProfileEntry::StartupOption, option);
        ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started) << option;
        EXPECT_EQ(titles(), QStringList{"KEZ1"}) << option;
        EXPECT_TRUE(prompts.openDialogs.empty()) << option;
        app.reset();
    }
}

TEST_F(StartupTest, StatusPanesWithAndWithoutAScriptView)
{
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    EXPECT_EQ(frame().GetPaneText(cmd::PaneLine), "Line 1");
    EXPECT_EQ(frame().GetPaneText(cmd::PaneAutoIndent), "Auto Indent 0");
    app->onCommand(cmd::CloseAll);
    flush();
    EXPECT_EQ(frame().GetPaneText(cmd::PaneLine), "No File");
    EXPECT_EQ(frame().GetPaneText(cmd::PaneAutoIndent), "");
    // No keyboard state under the offscreen platform: the lock panes stay blank.
    EXPECT_EQ(frame().GetPaneText(cmd::PaneCaps), "");
    EXPECT_EQ(frame().GetPaneText(cmd::PaneNum), "");
    EXPECT_EQ(frame().GetPaneText(cmd::PaneScroll), "");
}

TEST_F(StartupTest, LinePaneShowsLongLineNumbersWhole)
{
    QByteArray text;
    for (int i = 0; i < 123456; ++i)
        text += "x\r\n";
    ASSERT_EQ(start({script("long.kez", text)}), CKEZEditorApp::StartResult::Started);
    QLabel* pane = frame().findChild<QLabel*>(QStringLiteral("pane%1").arg(cmd::PaneLine));
    ASSERT_TRUE(pane);
    const int templateWidth = pane->width();
    for (const auto& [line, shown] : {std::pair{10000, "Line 10000"}, {123456, "Line 123456"}, {1, "Line 1"}}) {
        CKEZEditorView* view = frame().GetActiveView();
        view->setSel(view->lineIndex(line - 1), view->lineIndex(line - 1));
        flush();
        EXPECT_EQ(frame().GetPaneText(cmd::PaneLine), shown);
        EXPECT_GE(pane->contentsRect().width(), pane->fontMetrics().horizontalAdvance(QLatin1String(shown)))
            << shown;
    }
    // Back at line 1 the pane keeps its width rather than jumping.
    EXPECT_GT(pane->width(), templateWidth);
}

TEST_F(StartupTest, WindowsWithoutAnIconOfTheirOwnShowTheProgramIcon)
{
    CKEZEditorApp::Options options;
    options.singleInstance = false;
    app = std::make_unique<CKEZEditorApp>(options);
    // A message box before the main window exists, as a start-up message is.
    QMessageBox box;
    EXPECT_FALSE(box.windowIcon().isNull());
    EXPECT_EQ(box.windowIcon().availableSizes(), programIcon().availableSizes());
}

TEST_F(StartupTest, OpeningAnOpenFileBringsItsDocumentToTheFront)
{
    const QString a = script("a.kez");
    const QString b = script("b.kez");
    ASSERT_EQ(start({a}), CKEZEditorApp::StartResult::Started);
    CKEZEditorDoc* docA = docs().value(0);
    app->OpenDocumentFile(b);
    EXPECT_EQ(frame().GetActiveDocument()->GetTitle(), "b");
    // The same file, written another way, is the open document.
    EXPECT_EQ(app->OpenDocumentFile(dirPath("./a.kez")), docA);
    EXPECT_EQ(docs().size(), 2);
    EXPECT_EQ(frame().GetActiveDocument(), docA);
}

TEST_F(StartupTest, RecentFileEntriesOpenTheirFilesAndMissingOnesLeaveTheList)
{
    const QString a = script("a.kez");
    const QString gone = dirPath("gone.kez");
    store().writeRecentFiles({gone, a});
    ASSERT_EQ(start({a}), CKEZEditorApp::StartResult::Started);
    EXPECT_EQ(app->GetRecentFiles().files(), (QStringList{a, gone}));
    // a is open: the entry brings it to the front instead of a second window.
    EXPECT_TRUE(frame().GetRouter().dispatch(cmd::RecentFileFirst));
    EXPECT_EQ(docs().size(), 1);  // no KEZ1: the command line named a file
    EXPECT_EQ(titles(), QStringList{"a"});
    EXPECT_TRUE(frame().GetRouter().dispatch(cmd::RecentFileFirst + 1));
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(app->GetRecentFiles().files(), QStringList{a});
    EXPECT_FALSE(frame().GetRouter().isEnabled(cmd::RecentFileFirst + 1));
}

TEST_F(StartupTest, RecentFileListIsWrittenAtExitMostRecentFirst)
{
    QStringList paths;
    for (int i = 0; i < 10; ++i)
        paths << script(QStringLiteral("s%1.kez").arg(i));
    ASSERT_EQ(start({paths[0]}), CKEZEditorApp::StartResult::Started);
    for (int i = 1; i < 10; ++i)
        app->OpenDocumentFile(paths[i]);
    EXPECT_TRUE(store().recentFiles().isEmpty());  // not before exit
    frame().close();
    const QStringList stored = store().recentFiles();
    ASSERT_EQ(stored.size(), 8);
    EXPECT_EQ(stored.first(), paths[9]);
    EXPECT_EQ(stored.last(), paths[2]);
    EXPECT_EQ(store().settings().value("Recent File List/File1").toString(), paths[9]);
}

}  // namespace
