#pragma once
// Scripted answers for the Preferences command: the dialog is shown without a
// modal loop, its controls are clicked as a user would, and the folder
// chooser, the Open dialog and the message boxes answer from a script.
// Profile and Tools-menu entry live in a temporary folder; the system-wide
// settings location is redirected there too, so no test ever writes the
// machine's own.

#include "app/app_services.h"
#include "app/preferences_dialog.h"
#include "app/profile_store.h"
#include "app/tools_menu_entry.h"
#include "tests/app/answered_dialogs.h"
#include "view/dialog_runner.h"
#include "view/user_prompts.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <QFont>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <functional>
#include <map>
#include <vector>

namespace kez::test {

namespace pc = preferences_control;

// The application's first three fields (the Preferences dialog's own); the
// rest as a first start has them.
inline PreferencesFields startFields(const QString& scriptFolder, const QString& exeLocation, int startupOption)
{
    PreferencesFields fields;
    fields.m_strScriptFolder = scriptFolder;
    fields.m_strExeLocation = exeLocation;
    fields.m_nStartupOption = startupOption;
    return fields;
}

struct ShownMessage {
    QString text;
    UserPrompts::Buttons buttons;
    UserPrompts::Icon icon;
};

struct FolderRequest {
    QString title;
    QString startFolder;
};

class ScriptedPrompts final : public UserPrompts {
public:
    std::deque<QString> folders;  // folder chooser's answers; empty text or none left: Cancel
    std::deque<QString> files;    // Open dialog's answers; empty text or none left: Cancel

    std::vector<FolderRequest> folderRequests;
    std::vector<FileDialog> fileRequests;
    std::vector<ShownMessage> messages;

    Answer messageBox(const QString& text, Buttons buttons, Icon icon) override
    {
        messages.push_back({text, buttons, icon});
        return Answer::Ok;
    }
    QString saveFileName(const FileDialog&) override
    {
        ADD_FAILURE() << "no Save dialog expected";
        return {};
    }
    QStringList openFileNames(const FileDialog& dialog, bool multiple) override
    {
        EXPECT_FALSE(multiple);
        fileRequests.push_back(dialog);
        const QString answer = take(files);
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    }
    QString existingFolder(const QString& title, const QString& startFolder) override
    {
        folderRequests.push_back({title, startFolder});
        return take(folders);
    }
    void beep() override {}
    // The font chooser: the font it was shown, and its answer (none: Cancel).
    std::vector<QFont> fontRequests;
    std::optional<QFont> fontAnswer;
    bool chooseFont(QFont& font) override
    {
        fontRequests.push_back(font);
        if (!fontAnswer)
            return false;
        font = *fontAnswer;
        return true;
    }

private:
    static QString take(std::deque<QString>& answers)
    {
        if (answers.empty())
            return {};
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

// What the dialog showed when it opened.
struct OpenedDialog {
    QString title;
    QString folderText;
    QString exeText;
    int checkedOption = -2;  // the selected radio button's option, -1 for none
    QWidget* parent = nullptr;
};

inline int checkedOption(const CPreferencesDlg& d)
{
    const int ids[] = {pc::StartNew, pc::StartLastFile, pc::StartOpenDialog};
    int option = -1;
    for (int i = 0; i < 3; ++i)
        if (static_cast<QRadioButton*>(d.control(ids[i]))->isChecked())
            option = option == -1 ? i : -3;  // -3: more than one, never right
    return option;
}

inline QString text(const CPreferencesDlg& d, int id)
{
    return static_cast<QLineEdit*>(d.control(id))->text();
}

inline void click(CPreferencesDlg& d, int id)
{
    QTest::mouseClick(d.control(id), Qt::LeftButton);
}

class ScriptedDialog final : public DialogRunner {
public:
    // Runs while the dialog is up; it ends the dialog by clicking OK or
    // Cancel (or pressing a key).
    std::function<void(CPreferencesDlg&)> script;
    // Answers the dialogs the Preferences dialog opens itself (Editor Options).
    std::function<int(QDialog&)> nested;
    std::vector<OpenedDialog> opened;

    int run(QDialog& dialog) override
    {
        auto* d = qobject_cast<CPreferencesDlg*>(&dialog);
        if (!d && nested)
            return nested(dialog);
        if (!d) {
            ADD_FAILURE() << "not the Preferences dialog";
            return QDialog::Rejected;
        }
        d->setResult(-1);
        d->show();
        opened.push_back({d->windowTitle(), text(*d, pc::ScriptFolder), text(*d, pc::ExeLocation), checkedOption(*d),
                          d->parentWidget()});
        if (script)
            script(*d);
        if (d->isVisible()) {
            ADD_FAILURE() << "the dialog did not end";
            d->hide();
        }
        return d->result();
    }
};

// Everything the command touches, in a temporary folder.
class PreferencesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The system-wide settings the Tools-menu entry goes to.
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, systemFolder());
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, systemFolder());
        m_services.useProfile(m_profile);
        m_services.prompts = &m_prompts;
        m_services.dialogs = &m_dialog;
    }

    QString systemFolder() const { return m_dir.filePath(QStringLiteral("system")); }

    // The Tools-menu entry as the sequencer would read it.
    static std::map<QString, QString> toolsMenuValues()
    {
        QSettings s(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Quavermill Music Software"),
                    QStringLiteral("Tools Menu"));
        s.beginGroup(QStringLiteral("KEZ Editor"));
        std::map<QString, QString> values;
        for (const QString& key : s.childKeys())
            values[key] = s.value(key).toString();
        return values;
    }

    static std::map<QString, QString> expectedEntry(const QString& exePath)
    {
        return {{QStringLiteral("ExePath"), exePath},
                {QStringLiteral("MenuText"), QStringLiteral("KEZ Editor")},
                {QStringLiteral("StatusBarText"), QStringLiteral("Launch KEZ Editor")},
                {QStringLiteral("Type"), QStringLiteral("Generic")}};
    }

    // The application's fields as start-up reads them from the profile.
    PreferencesFields fieldsFromProfile()
    {
        ProfileStore& store = m_services.profile();
        return startFields(store.readString(ProfileEntry::ScriptFolder), store.readString(ProfileEntry::ExeLocation),
                           store.readInt(ProfileEntry::StartupOption));
    }

    // The profile's own entries, read from its file afresh.
    QVariant stored(ProfileEntry e) const
    {
        QSettings s(profileFile(), QSettings::IniFormat);
        return s.value(ProfileStore::section(e) + u'/' + ProfileStore::name(e));
    }

    QString profileFile() const { return m_dir.filePath(QStringLiteral("profile.ini")); }

    QTemporaryDir m_dir;
    ProfileStore m_profile{profileFile()};
    ScriptedPrompts m_prompts;
    ScriptedDialog m_dialog;
    AppServices m_services;
};

}  // namespace kez::test
