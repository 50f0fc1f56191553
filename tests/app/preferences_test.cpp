// The Preferences command: what the dialog shows, what the Browse buttons do
// with the folder and program texts, and what OK and Cancel store.

#include "tests/app/preferences_test_support.h"

#include "app/editor_options.h"

#include <QCheckBox>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>

namespace kez::test {
namespace {

const QString kExe = QStringLiteral("/opt/quavermill/bin/kez-editor");
const QString kNotTheEditor = QStringLiteral("The program you have selected is not KEZ Editor.\nPlease try again.");

using PreferencesCommand = PreferencesFixture;

TEST_F(PreferencesCommand, FirstUseShowsTheDefaultsAndStoresThemOnOk)
{
    PreferencesFields app = fieldsFromProfile();
    m_dialog.script = [](CPreferencesDlg& d) { click(d, pc::Ok); };
    runPreferencesCommand(m_services, app);

    ASSERT_EQ(m_dialog.opened.size(), 1u);
    EXPECT_EQ(m_dialog.opened[0].title, QStringLiteral("KEZ Editor Preferences"));
    EXPECT_EQ(m_dialog.opened[0].folderText, QStringLiteral("*.kez"));
    EXPECT_EQ(m_dialog.opened[0].exeText, QString());
    EXPECT_EQ(m_dialog.opened[0].checkedOption, 0);  // "Start with new document"

    // All three entries are written even though nothing changed; with no
    // program location the Tools-menu entry is not made.
    EXPECT_EQ(stored(ProfileEntry::ScriptFolder), QVariant(QStringLiteral("*.kez")));
    EXPECT_EQ(stored(ProfileEntry::ExeLocation), QVariant(QString()));
    EXPECT_EQ(stored(ProfileEntry::StartupOption).toInt(), 0);
    EXPECT_TRUE(stored(ProfileEntry::StartupOption).isValid());
    EXPECT_TRUE(toolsMenuValues().empty());
    EXPECT_FALSE(QFile::exists(m_services.toolsMenuEntry().fileName()));
    EXPECT_TRUE(m_prompts.messages.empty());
}

TEST_F(PreferencesCommand, EditorOptionsAreKeptOnlyWhenBothDialogsEndWithOk)
{
    // Each row: how the Editor Options end, how the Preferences end, what is kept.
    const struct {
        bool optionsOk;
        bool preferencesOk;
        std::vector<bool> kept;
    } cases[] = {
        {true, true, {false, true, true, true, true, true}},
        {true, false, {true, true, true, true, true, true}},
        {false, true, {true, true, true, true, true, true}},
    };
    ASSERT_EQ(editorSwitches().size(), 6u);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.optionsOk << c.preferencesOk);
        applyEditorSwitches(m_services, {true, true, true, true, true, true});
        PreferencesFields app = fieldsFromProfile();
        app.m_editorSwitches = currentEditorSwitches(m_services);
        std::vector<QString> labels;
        m_dialog.nested = [&](QDialog& dialog) {
            auto* options = qobject_cast<EditorOptionsDialog*>(&dialog);
            EXPECT_NE(options, nullptr);
            if (!options)
                return int(QDialog::Rejected);
            EXPECT_TRUE(options->checkBox(0)->isChecked());
            for (std::size_t i = 0; i < editorSwitches().size(); ++i)
                labels.push_back(options->checkBox(i)->text());
            options->checkBox(0)->setChecked(false);
            return int(c.optionsOk ? QDialog::Accepted : QDialog::Rejected);
        };
        m_dialog.script = [&](CPreferencesDlg& d) {
            click(d, pc::EditorOptions);
            click(d, c.preferencesOk ? pc::Ok : pc::Cancel);
        };
        runPreferencesCommand(m_services, app);
        EXPECT_EQ(labels, (std::vector<QString>{QStringLiteral("Open the completion list after \"(\""),
                                                 QStringLiteral("Show the form of the call near the caret"),
                                                 QStringLiteral("Check the script for faults as you type"),
                                                 QStringLiteral("Tell me when another program changes an open script's file"),
                                                 QStringLiteral("Colour the words of the script by their kind"),
                                                 QStringLiteral("Offer to convert a script's LF line ends to CR LF")}));
        EXPECT_EQ(app.m_editorSwitches, c.kept);
        if (c.preferencesOk) {
            EXPECT_EQ(stored(ProfileEntry::AutoCompletion).toInt(), c.kept[0] ? 1 : 0);
            EXPECT_EQ(stored(ProfileEntry::CallHint).toInt(), 1);
            EXPECT_EQ(stored(ProfileEntry::CheckAsYouType).toInt(), 1);
            EXPECT_EQ(stored(ProfileEntry::WatchFiles).toInt(), 1);
            EXPECT_EQ(stored(ProfileEntry::SyntaxColouring).toInt(), 1);
            EXPECT_EQ(stored(ProfileEntry::LineEndNotice).toInt(), 1);
            // What start-up reads back.
            applyEditorSwitches(m_services, {true, false, false, false, false, false});
            readEditorSwitches(m_services, m_services.profile());
            EXPECT_EQ(currentEditorSwitches(m_services), c.kept);
        }
    }
}

TEST_F(PreferencesCommand, FolderBrowseAppendsOneSeparatorChosenOrCancelled)
{
    const struct {
        QString before;
        QString chosen;  // empty: cancelled
        QString after;
    } cases[] = {
        {QStringLiteral("*.kez"), {}, QStringLiteral("*.kez/")},
        {QString(), {}, QStringLiteral("/")},
        {QStringLiteral("/home/ann/old/"), {}, QStringLiteral("/home/ann/old/")},
        {QStringLiteral("*.kez"), QStringLiteral("/home/ann/Scripts"), QStringLiteral("/home/ann/Scripts/")},
        {QStringLiteral("*.kez"), QStringLiteral("/home/ann/Scripts/"), QStringLiteral("/home/ann/Scripts/")},
        {QStringLiteral("/home/ann/old/"), QStringLiteral("/"), QStringLiteral("/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(("before \"" + c.before + "\", chosen \"" + c.chosen + "\"").toStdString());
        m_prompts.folders = {c.chosen};
        m_prompts.folderRequests.clear();
        PreferencesFields app = startFields(c.before, QString(), 0);
        QString shown;
        m_dialog.script = [&](CPreferencesDlg& d) {
            click(d, pc::BrowseFolder);
            shown = text(d, pc::ScriptFolder);
            click(d, pc::Ok);
        };
        runPreferencesCommand(m_services, app);

        ASSERT_EQ(m_prompts.folderRequests.size(), 1u);
        EXPECT_EQ(m_prompts.folderRequests[0].title, QStringLiteral("Select your default KEZ script folder"));
        EXPECT_EQ(m_prompts.folderRequests[0].startFolder, QDir::homePath());
        EXPECT_EQ(shown, c.after);
        EXPECT_EQ(app.m_strScriptFolder, c.after);
        EXPECT_EQ(stored(ProfileEntry::ScriptFolder).toString(), c.after);
    }
}

TEST_F(PreferencesCommand, ProgramBrowseAcceptsOnlyTheEditorsOwnFileName)
{
    const QString before = QStringLiteral("/usr/local/bin/kez-editor");
    const struct {
        const char* what;
        std::vector<QString> answers;  // empty text: Cancel
        QString after;
        int refusals;
    } cases[] = {
        {"chosen at once", {kExe}, kExe, 0},
        {"cancelled", {QString()}, before, 0},
        {"other letter case, then cancelled", {QStringLiteral("/opt/quavermill/bin/KEZ-Editor"), QString()}, before, 1},
        {"wrong name twice, then the editor",
         {QStringLiteral("/opt/quavermill/bin/kez-editor.sh"), QStringLiteral("/opt/kez-editor/run"), kExe},
         kExe,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_prompts.files.assign(c.answers.begin(), c.answers.end());
        m_prompts.fileRequests.clear();
        m_prompts.messages.clear();
        PreferencesFields app = startFields(QStringLiteral("*.kez"), before, 0);
        QString shown;
        m_dialog.script = [&](CPreferencesDlg& d) {
            click(d, pc::BrowseExe);
            shown = text(d, pc::ExeLocation);
            click(d, pc::Ok);
        };
        runPreferencesCommand(m_services, app);

        EXPECT_EQ(shown, c.after);
        EXPECT_EQ(app.m_strExeLocation, c.after);
        ASSERT_EQ(m_prompts.fileRequests.size(), c.answers.size());
        // The first Open dialog starts at the current location, each further
        // one at the file refused just before.
        EXPECT_EQ(m_prompts.fileRequests[0].initialName, before);
        for (size_t i = 1; i < c.answers.size(); ++i)
            EXPECT_EQ(m_prompts.fileRequests[i].initialName, c.answers[i - 1]);
        for (const UserPrompts::FileDialog& r : m_prompts.fileRequests)
            EXPECT_EQ(r.filter, QStringLiteral("KEZ Editor Executable (kez-editor)"));
        ASSERT_EQ(m_prompts.messages.size(), size_t(c.refusals));
        for (const ShownMessage& m : m_prompts.messages) {
            EXPECT_EQ(m.text, kNotTheEditor);
            EXPECT_EQ(m.buttons, UserPrompts::Buttons::Ok);
            EXPECT_EQ(m.icon, UserPrompts::Icon::Warning);
        }
    }
}

TEST_F(PreferencesCommand, OkWithoutChangesWritesEverythingAndRewritesTheToolsMenuEntry)
{
    {
        // An earlier, different entry: the values are overwritten, and keys
        // the editor does not write are left alone.
        QSettings s(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Quavermill Music Software"),
                    QStringLiteral("Tools Menu"));
        s.setValue(QStringLiteral("KEZ Editor/ExePath"), QStringLiteral("/old/kez-editor"));
        s.setValue(QStringLiteral("KEZ Editor/MenuText"), QStringLiteral("Old text"));
        s.setValue(QStringLiteral("Other Tool/ExePath"), QStringLiteral("/usr/bin/other"));
    }
    PreferencesFields app = startFields(QStringLiteral("/home/ann/Scripts/"), kExe, 2);
    m_dialog.script = [](CPreferencesDlg& d) { click(d, pc::Ok); };
    runPreferencesCommand(m_services, app);

    EXPECT_EQ(m_dialog.opened.at(0).checkedOption, 2);
    EXPECT_EQ(m_dialog.opened.at(0).exeText, kExe);
    EXPECT_EQ(app.m_strScriptFolder, QStringLiteral("/home/ann/Scripts/"));
    EXPECT_EQ(app.m_strExeLocation, kExe);
    EXPECT_EQ(app.m_nStartupOption, 2);
    EXPECT_EQ(stored(ProfileEntry::ScriptFolder).toString(), QStringLiteral("/home/ann/Scripts/"));
    EXPECT_EQ(stored(ProfileEntry::ExeLocation).toString(), kExe);
    EXPECT_EQ(stored(ProfileEntry::StartupOption).toInt(), 2);
    EXPECT_EQ(toolsMenuValues(), expectedEntry(kExe));
    QSettings s(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Quavermill Music Software"),
                QStringLiteral("Tools Menu"));
    EXPECT_EQ(s.value(QStringLiteral("Other Tool/ExePath")).toString(), QStringLiteral("/usr/bin/other"));
    EXPECT_TRUE(m_prompts.messages.empty());
}

TEST_F(PreferencesCommand, FontButtonChoosesTheScriptFontWhichOkStores)
{
    for (const bool chosen : {false, true}) {
        PreferencesFields app{QStringLiteral("*.kez"), QString(), 0, true, QStringLiteral("DejaVu Sans Mono"), 10};
        QFont answer(QStringLiteral("FreeMono"));
        answer.setPointSize(14);
        m_prompts.fontAnswer = chosen ? std::optional<QFont>(answer) : std::nullopt;
        QString shown;
        m_dialog.script = [&](CPreferencesDlg& d) {
            click(d, pc::ChooseFont);
            shown = static_cast<QLineEdit*>(d.control(pc::ScriptFont))->text();
            click(d, pc::Ok);
        };
        runPreferencesCommand(m_services, app);
        ASSERT_FALSE(m_prompts.fontRequests.empty());
        EXPECT_EQ(m_prompts.fontRequests.back().family(), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(m_prompts.fontRequests.back().pointSize(), 10);
        const QString family = chosen ? QStringLiteral("FreeMono") : QStringLiteral("DejaVu Sans Mono");
        const int size = chosen ? 14 : 10;
        EXPECT_EQ(shown, QStringLiteral("%1, %2 pt").arg(family).arg(size));
        EXPECT_EQ(app.m_strFontFamily, family);
        EXPECT_EQ(app.m_nFontSize, size);
        EXPECT_EQ(stored(ProfileEntry::ScriptFont).toString(), family);
        EXPECT_EQ(stored(ProfileEntry::ScriptFontSize).toInt(), size);
    }
}

TEST_F(PreferencesCommand, OkCreatesTheToolsMenuEntryWhenMissing)
{
    ASSERT_FALSE(QFile::exists(m_services.toolsMenuEntry().fileName()));
    ASSERT_TRUE(m_services.toolsMenuEntry().fileName().startsWith(systemFolder()));
    m_prompts.files = {kExe};
    PreferencesFields app = fieldsFromProfile();
    m_dialog.script = [](CPreferencesDlg& d) {
        click(d, pc::BrowseExe);
        click(d, pc::Ok);
    };
    runPreferencesCommand(m_services, app);

    EXPECT_EQ(toolsMenuValues(), expectedEntry(kExe));
    EXPECT_EQ(stored(ProfileEntry::ExeLocation).toString(), kExe);
}

TEST_F(PreferencesCommand, EmptyProgramLocationLeavesAnEarlierEntry)
{
    ToolsMenuEntry().write(QStringLiteral("/old/kez-editor"));
    PreferencesFields app = startFields(QStringLiteral("*.kez"), QString(), 0);
    m_dialog.script = [](CPreferencesDlg& d) { click(d, pc::Ok); };
    runPreferencesCommand(m_services, app);

    EXPECT_EQ(toolsMenuValues(), expectedEntry(QStringLiteral("/old/kez-editor")));
    EXPECT_EQ(stored(ProfileEntry::ExeLocation), QVariant(QString()));
}

TEST_F(PreferencesCommand, CancelAfterBrowsingChangesNothing)
{
    ToolsMenuEntry().write(QStringLiteral("/old/kez-editor"));
    const std::map<QString, QString> entryBefore = toolsMenuValues();
    const PreferencesFields before = startFields(QStringLiteral("/home/ann/old/"), QStringLiteral("/old/kez-editor"), 1);
    PreferencesFields app = before;
    m_prompts.folders = {QStringLiteral("/home/ann/Scripts")};
    m_prompts.files = {kExe};
    QString folderShown, exeShown;
    m_dialog.script = [&](CPreferencesDlg& d) {
        click(d, pc::BrowseFolder);
        click(d, pc::BrowseExe);
        click(d, pc::StartOpenDialog);
        folderShown = text(d, pc::ScriptFolder);
        exeShown = text(d, pc::ExeLocation);
        click(d, pc::Cancel);
    };
    runPreferencesCommand(m_services, app);

    // The browsing did take effect inside the dialog...
    EXPECT_EQ(folderShown, QStringLiteral("/home/ann/Scripts/"));
    EXPECT_EQ(exeShown, kExe);
    // ...and none of it outside.
    EXPECT_EQ(app.m_strScriptFolder, before.m_strScriptFolder);
    EXPECT_EQ(app.m_strExeLocation, before.m_strExeLocation);
    EXPECT_EQ(app.m_nStartupOption, before.m_nStartupOption);
    EXPECT_FALSE(QFile::exists(profileFile()));
    EXPECT_EQ(toolsMenuValues(), entryBefore);
}

TEST_F(PreferencesCommand, EscapeCancels)
{
    PreferencesFields app = startFields(QStringLiteral("*.kez"), QString(), 0);
    m_dialog.script = [](CPreferencesDlg& d) {
        click(d, pc::StartLastFile);
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    runPreferencesCommand(m_services, app);
    EXPECT_EQ(app.m_nStartupOption, 0);
    EXPECT_FALSE(QFile::exists(profileFile()));
}

TEST_F(PreferencesCommand, UnwritableToolsMenuLocationIsSilentAndTheProfileIsStillWritten)
{
    // A folder that cannot be made, whatever the rights: its parent is a file.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unwritable = m_dir.filePath(QStringLiteral("blocker/system"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, unwritable);
    EXPECT_FALSE(ToolsMenuEntry().write(kExe));

    m_prompts.files = {kExe};
    PreferencesFields app = startFields(QStringLiteral("/home/ann/Scripts/"), QString(), 1);
    m_dialog.script = [](CPreferencesDlg& d) {
        click(d, pc::BrowseExe);
        click(d, pc::Ok);
    };
    runPreferencesCommand(m_services, app);

    EXPECT_TRUE(m_prompts.messages.empty());
    EXPECT_EQ(app.m_strExeLocation, kExe);
    EXPECT_EQ(stored(ProfileEntry::ScriptFolder).toString(), QStringLiteral("/home/ann/Scripts/"));
    EXPECT_EQ(stored(ProfileEntry::ExeLocation).toString(), kExe);
    EXPECT_EQ(stored(ProfileEntry::StartupOption).toInt(), 1);
    EXPECT_FALSE(QFile::exists(unwritable));
}

TEST_F(PreferencesCommand, AProfileThatCannotBeWrittenIsReported)
{
    // A folder where the settings file should be: no rights let it be written.
    const QString blocked = m_dir.filePath(QStringLiteral("blocked.ini"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    ProfileStore store(blocked);
    m_services.useProfile(store);
    PreferencesFields app = startFields(QStringLiteral("/home/ann/Scripts/"), QString(), 1);
    m_dialog.script = [](CPreferencesDlg& d) { click(d, pc::Ok); };
    runPreferencesCommand(m_services, app);
    ASSERT_EQ(m_prompts.messages.size(), 1u);
    EXPECT_EQ(m_prompts.messages[0].text,
              QStringLiteral("Cannot save the settings in %1.\n\nThe file cannot be written.").arg(blocked));
    EXPECT_EQ(m_prompts.messages[0].icon, UserPrompts::Icon::Warning);
    // What was chosen holds for this run.
    EXPECT_EQ(app.m_strScriptFolder, QStringLiteral("/home/ann/Scripts/"));
}

TEST_F(PreferencesCommand, AProfileWithAMalformedLineIsWrittenWithoutComplaint)
{
    // Edited by hand: a line without "=" and a section without its "]".
    const QString ini = m_dir.filePath(QStringLiteral("edited.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\nno equals sign\n[Broken\n");
    f.close();
    ProfileStore store(ini);
    m_services.useProfile(store);
    PreferencesFields app = startFields(QStringLiteral("/home/ann/Scripts/"), QString(), 1);
    m_dialog.script = [](CPreferencesDlg& d) { click(d, pc::Ok); };
    runPreferencesCommand(m_services, app);
    EXPECT_TRUE(m_prompts.messages.empty());
    EXPECT_EQ(ProfileStore(ini).readString(ProfileEntry::ScriptFolder), QStringLiteral("/home/ann/Scripts/"));
}

TEST_F(PreferencesCommand, StartupOptionRadioGroup)
{
    const struct {
        int stored;
        int selectedAtOpen;  // -1: none
        int click;           // radio button to click, 0 for none
        int storedOnOk;
    } cases[] = {
        {0, 0, 0, 0},
        {1, 1, 0, 1},
        {2, 2, 0, 2},
        {3, -1, 0, -1},
        {-1, -1, 0, -1},
        {7, -1, pc::StartLastFile, 1},
        {0, 0, pc::StartOpenDialog, 2},
        {2, 2, pc::StartNew, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", click " << c.click);
        PreferencesFields app = startFields(QStringLiteral("*.kez"), QString(), c.stored);
        int fieldAfterClick = -2;
        m_dialog.script = [&](CPreferencesDlg& d) {
            if (c.click) {
                click(d, c.click);
                fieldAfterClick = d.m_nStartupOption;
            }
            click(d, pc::Ok);
        };
        m_dialog.opened.clear();
        runPreferencesCommand(m_services, app);

        EXPECT_EQ(m_dialog.opened.at(0).checkedOption, c.selectedAtOpen);
        if (c.click) {
            EXPECT_EQ(fieldAfterClick, c.storedOnOk);  // the field follows the click at once
        }
        EXPECT_EQ(app.m_nStartupOption, c.storedOnOk);
        EXPECT_EQ(stored(ProfileEntry::StartupOption).toInt(), c.storedOnOk);
    }
}

TEST_F(PreferencesCommand, ChosenFolderKeepsTheOtherChoicesMadeInTheDialog)
{
    // Choosing a folder refreshes every control from the fields; the radio
    // button and program file picked before must survive that.
    m_prompts.files = {kExe};
    m_prompts.folders = {QStringLiteral("/home/ann/Scripts")};
    PreferencesFields app = startFields(QStringLiteral("*.kez"), QString(), 0);
    m_dialog.script = [](CPreferencesDlg& d) {
        click(d, pc::StartLastFile);
        click(d, pc::BrowseExe);
        click(d, pc::BrowseFolder);
        click(d, pc::Ok);
    };
    runPreferencesCommand(m_services, app);

    EXPECT_EQ(app.m_strScriptFolder, QStringLiteral("/home/ann/Scripts/"));
    EXPECT_EQ(app.m_strExeLocation, kExe);
    EXPECT_EQ(app.m_nStartupOption, 1);
}

TEST_F(PreferencesCommand, DialogBelongsToTheGivenWindow)
{
    QWidget mainWindow;
    PreferencesFields app;
    m_dialog.script = [](CPreferencesDlg& d) { click(d, pc::Cancel); };
    runPreferencesCommand(m_services, app, &mainWindow);
    EXPECT_EQ(m_dialog.opened.at(0).parent, &mainWindow);
}

TEST_F(PreferencesCommand, TheDialogRunsThroughTheRunnerOfTheServicesItWasGiven)
{
    // Other services over the same profile: their runner answers, and the
    // runner of the fixture's services never sees the dialog.
    PreferencesFields app = startFields(QStringLiteral("*.kez"), QString(), 0);
    int runs = 0;
    AnsweredDialogs other([&](QDialog& dialog) {
        ++runs;
        auto& d = static_cast<CPreferencesDlg&>(dialog);
        EXPECT_EQ(text(d, pc::ScriptFolder), QStringLiteral("*.kez"));
        click(d, pc::StartLastFile);
        click(d, pc::Ok);
        return d.result();
    });
    AppServices otherServices;
    otherServices.useProfile(m_profile);
    otherServices.prompts = &m_prompts;
    otherServices.dialogs = &other;
    runPreferencesCommand(otherServices, app);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(m_dialog.opened.empty());
    EXPECT_EQ(app.m_nStartupOption, 1);
    EXPECT_EQ(stored(ProfileEntry::StartupOption).toInt(), 1);
}

TEST_F(PreferencesCommand, RunsInARealModalLoop)
{
    // Without a scripted runner the dialog runs its own modal loop; a timer
    // answers it as a user would, and gives up (Cancel) after a while so a
    // fault cannot hang the run.
    ModalDialogRunner modal;
    m_services.dialogs = &modal;
    PreferencesFields app = startFields(QStringLiteral("*.kez"), QString(), 0);
    QString shownFolder;
    int polls = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<CPreferencesDlg*>(QApplication::activeModalWidget());
        if (d) {
            shownFolder = text(*d, pc::ScriptFolder);
            click(*d, pc::StartOpenDialog);
            click(*d, pc::Ok);
        } else if (++polls > 500) {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        }
    });
    timer.start();
    runPreferencesCommand(m_services, app);
    timer.stop();
    EXPECT_EQ(shownFolder, QStringLiteral("*.kez"));
    EXPECT_EQ(app.m_nStartupOption, 2);
    EXPECT_EQ(stored(ProfileEntry::StartupOption).toInt(), 2);
}

}  // namespace
}  // namespace kez::test
