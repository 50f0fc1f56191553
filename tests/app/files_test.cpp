// File Open with its script check, Close All and Save All with their
// save-changes questions, Exit and the main window's close.

#include "tests/app/app_fixture.h"

#include "app/preferences_dialog.h"
#include "resources/command_ids.h"

using namespace kez;
using namespace kez::test;

namespace {

// Started, then every script closed: each test opens what it needs.
class FilesTest : public Started<> {
protected:
    void SetUp() override
    {
        Started::SetUp();
        if (HasFatalFailure())
            return;
        app->onCommand(cmd::CloseAll);
        flush();
    }
};

// Which paths the script check lets through: ".kez" or ".KEZ" anywhere in the
// path, case-sensitive, folders included.
TEST_F(FilesTest, FileOpenScriptCheck)
{
    struct Case {
        const char* path;
        bool opens;
    };
    const Case cases[] = {
        {"song.kez", true},
        {"SONG.KEZ", true},
        {"x.kezzz", true},
        {"old.kez/inside.txt", true},
        {"notes.txt", false},
        {"Song.Kez", false},
        {"song.Kez", false},
        {"kez", false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.path);
        if (name.contains(u'/'))
            QDir().mkpath(dirPath(name.section(u'/', 0, 0)));
        const QString path = script(name);
        prompts.messages.clear();
        prompts.openResults.push_back({path});
        app->onCommand(cmd::Open);
        flush();
        EXPECT_EQ(docs().size(), c.opens ? 1 : 0) << c.path;
        if (c.opens) {
            EXPECT_TRUE(prompts.messages.empty()) << c.path;
        } else {
            ASSERT_EQ(prompts.messages.size(), 1u) << c.path;
            EXPECT_EQ(prompts.messages[0].text,
                      QStringLiteral("Cannot load %1.\n\nThis file is not a KEZ script.").arg(path));
            EXPECT_EQ(prompts.messages[0].icon, UserPrompts::Icon::Warning);
            EXPECT_EQ(prompts.messages[0].buttons, UserPrompts::Buttons::Ok);
        }
        app->GetDocTemplate()->CloseAllDocuments();
        flush();
    }
}

TEST_F(FilesTest, FileOpenOfSeveralFilesRefusesOnlyTheNonScripts)
{
    const QString notes = script("notes.txt");
    const QString song = script("song.kez");
    const QString tune = script("tune.kez");
    prompts.openResults.push_back({notes, song, tune});
    app->onCommand(cmd::Open);
    flush();
    EXPECT_EQ(titles(), (QStringList{"song", "tune"}));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains("notes.txt"));
    // The dialog: initial name from the script folder, the script filter, several files.
    ASSERT_EQ(prompts.openDialogs.size(), 1u);
    EXPECT_EQ(prompts.openDialogs[0].initialName, "*.kez*.kez");
    EXPECT_EQ(prompts.openDialogs[0].filter, "KEZ Scripts (*.kez)");
    EXPECT_EQ(prompts.openDialogs[0].defaultSuffix, "kez");
}

TEST_F(FilesTest, FileOpenReadsTheScriptFolderAfresh)
{
    store().write(ProfileEntry::ScriptFolder, QStringLiteral("/music/scripts/"));
    app->onCommand(cmd::Open);
    ASSERT_EQ(prompts.openDialogs.size(), 1u);
    EXPECT_EQ(prompts.openDialogs[0].initialName, "/music/scripts/*.kez");
}

TEST_F(FilesTest, FileOpenOfAnOpenFileOpensAFurtherWindow)
{
    const QString song = script("song.kez");
    prompts.openResults.push_back({song});
    prompts.openResults.push_back({song});
    app->onCommand(cmd::Open);
    app->onCommand(cmd::Open);
    flush();
    EXPECT_EQ(titles(), (QStringList{"song", "song"}));
}

TEST_F(FilesTest, CloseAllAsksForEveryModifiedScriptAndCancelKeepsThemAll)
{
    // Closing every script without a question would lose unsaved work: Close
    // All asks as Exit does.
    app->onCommand(cmd::New);
    app->onCommand(cmd::New);
    app->onCommand(cmd::New);
    flush();
    modify(docs()[0]);
    modify(docs()[2]);
    prompts.answers = {UserPrompts::Answer::No, UserPrompts::Answer::Cancel};
    app->onCommand(cmd::CloseAll);
    flush();
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(docs().size(), 3);

    prompts.messages.clear();
    prompts.answers = {UserPrompts::Answer::No, UserPrompts::Answer::No};
    app->onCommand(cmd::CloseAll);
    flush();
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(docs().isEmpty());
}

TEST_F(FilesTest, CloseAllWithNothingModifiedAsksNothing)
{
    app->onCommand(cmd::New);
    app->onCommand(cmd::New);
    app->onCommand(cmd::CloseAll);
    flush();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(docs().isEmpty());
}

TEST_F(FilesTest, SaveAllAsksPerModifiedScriptAndCancelEndsThePass)
{
    const QString a = script("a.kez");
    const QString b = script("b.kez");
    app->OpenDocumentFile(a);
    app->OpenDocumentFile(b);
    app->onCommand(cmd::New);
    flush();
    modify(docs()[0]);
    modify(docs()[1]);

    prompts.answers = {UserPrompts::Answer::Cancel};
    app->onCommand(cmd::SaveAll);
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(docs()[0]->IsModified());
    EXPECT_TRUE(docs()[1]->IsModified());

    prompts.messages.clear();
    prompts.answers = {UserPrompts::Answer::No, UserPrompts::Answer::Yes};
    app->onCommand(cmd::SaveAll);
    EXPECT_EQ(prompts.messages.size(), 2u);  // the unmodified KEZ1 is passed over
    EXPECT_TRUE(docs()[0]->IsModified());
    EXPECT_FALSE(docs()[1]->IsModified());
    EXPECT_EQ(docs().size(), 3);  // Save All closes nothing
}

TEST_F(FilesTest, ClosingTheMainWindowAsksAndCancelKeepsTheEditorRunning)
{
    app->onCommand(cmd::New);
    flush();
    modify(docs()[0]);
    prompts.answers = {UserPrompts::Answer::Cancel};
    frame().GetRouter().dispatch(cmd::Exit);
    flush();
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(docs().size(), 1);

    prompts.answers = {UserPrompts::Answer::No};
    EXPECT_TRUE(frame().close());
    flush();
    EXPECT_FALSE(frame().isVisible());
    EXPECT_TRUE(docs().isEmpty());
}

TEST_F(FilesTest, CloseAsksForItsOwnDocumentOnly)
{
    app->onCommand(cmd::New);
    app->onCommand(cmd::New);
    flush();
    modify(docs()[1]);
    prompts.answers = {UserPrompts::Answer::Cancel};
    frame().GetRouter().dispatch(cmd::Close);  // KEZ3, the active one (KEZ1 was closed in SetUp)
    flush();
    EXPECT_EQ(docs().size(), 2);
    prompts.answers = {UserPrompts::Answer::No};
    frame().GetRouter().dispatch(cmd::Close);
    flush();
    EXPECT_EQ(titles(), QStringList{"KEZ2"});
}

TEST_F(FilesTest, PreferencesRunsOnTheApplicationsFields)
{
    EXPECT_TRUE(frame().GetRouter().isEnabled(cmd::Preferences));
    frame().GetRouter().dispatch(cmd::Preferences);  // the fixture's runner cancels
    EXPECT_EQ(dialogsRun, QStringList{"KEZ Editor Preferences"});
    EXPECT_FALSE(store().settings().contains("Settings/Startup Option"));

    dialogs.answer = [](QDialog& d) {
        auto& dlg = static_cast<CPreferencesDlg&>(d);
        EXPECT_EQ(dlg.m_strScriptFolder, "*.kez");
        dlg.m_nStartupOption = 2;
        dlg.UpdateData(false);
        dlg.UpdateData(true);
        return int(QDialog::Accepted);
    };
    frame().GetRouter().dispatch(cmd::Preferences);
    EXPECT_EQ(app->m_nStartupOption, 2);
    EXPECT_EQ(store().readInt(ProfileEntry::StartupOption), 2);
    EXPECT_EQ(store().readString(ProfileEntry::ScriptFolder), "*.kez");
}

TEST_F(FilesTest, AboutShowsDialog100)
{
    frame().GetRouter().dispatch(cmd::About);
    EXPECT_EQ(dialogsRun, QStringList{"About KEZ Editor"});
}

TEST_F(FilesTest, FilesDroppedOnTheMainWindowOpenLikeAnyOtherOpenedFile)
{
    const QString a = script("a.kez");
    const QString txt = script("notes.txt");
    app->OpenDocumentFile(a);
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(txt)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&frame(), &drop);
    flush();
    // a was open already and comes to the front; notes.txt opens without the check.
    EXPECT_EQ(titles(), (QStringList{"a", "notes"}));
    EXPECT_TRUE(prompts.messages.empty());
    delete mime;
}

}  // namespace
