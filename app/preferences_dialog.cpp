#include "app/preferences_dialog.h"

#include "app/app_services.h"
#include "app/editor_options.h"
#include "app/profile_store.h"
#include "app/tools_menu_entry.h"
#include "view/dialog_runner.h"
#include "view/dialog_template.h"
#include "view/user_prompts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

namespace id = kez::preferences_control;

namespace {

using Kind = kez::DialogControl::Kind;
constexpr unsigned kNoTabStop = kez::DialogControl::NoTabStop;
constexpr unsigned kReadOnly = kez::DialogControl::ReadOnly;

// The controls in template order (the tab order).
constexpr kez::DialogControl kLayout[] = {
    {id::Ok, Kind::DefaultButton, "OK", 234, 106, 50, 14},
    {id::Cancel, Kind::Button, "Cancel", 234, 124, 50, 14},
    {id::BrowseFolder, Kind::Button, "Browse", 225, 15, 50, 14},
    {id::BrowseExe, Kind::Button, "Browse", 225, 55, 50, 14},
    {id::StartNew, Kind::Radio, "Start with new document", 15, 93, 94, 10},
    {id::StartLastFile, Kind::Radio, "Start with the last file opened", 15, 107, 107, 10, kNoTabStop},
    {id::StartOpenDialog, Kind::Radio, "Start with Open File dialog", 15, 121, 98, 10, kNoTabStop},
    {id::ExeLocation, Kind::Edit, "", 15, 55, 206, 14, kReadOnly},
    {id::ScriptFolder, Kind::Edit, "", 15, 15, 206, 14, kReadOnly | kNoTabStop},
    {id::None, Kind::GroupBox, "Add to Quavermill Tools Menu (Browse for KEZ Editor program file location)", 7, 43,
     277, 35},
    {id::None, Kind::GroupBox, "KEZ Editor default Open/Save folder", 7, 3, 277, 35},
    {id::None, Kind::GroupBox, "KEZ Editor Startup Options", 7, 83, 217, 56},
    {id::ModifiedMarker, Kind::CheckBox, "Show * after the name of a modified script", 7, 145, 217, 10},
    {id::EditorOptions, Kind::Button, "Options...", 234, 88, 50, 14},
    {id::ChooseFont, Kind::Button, "Font...", 225, 171, 50, 14},
    {id::ScriptFont, Kind::Edit, "", 15, 171, 206, 14, kReadOnly | kNoTabStop},
    {id::None, Kind::GroupBox, "Script font", 7, 159, 277, 35},
};

constexpr kez::DialogTemplate kTemplate{151, "KEZ Editor Preferences", 291, 200, kLayout, true};

// The radio group: buttons by start-up option value.
constexpr int kStartupButtons[] = {id::StartNew, id::StartLastFile, id::StartOpenDialog};

// The handler each button runs when clicked, by control id.
struct Handler {
    int id;
    void (CPreferencesDlg::*handler)();
};
constexpr Handler kMessageMap[] = {
    {id::BrowseExe, &CPreferencesDlg::OnBrowseExe},
    {id::BrowseFolder, &CPreferencesDlg::OnBrowseFolder},
    {id::StartOpenDialog, &CPreferencesDlg::OnStartOpenDialog},
    {id::StartNew, &CPreferencesDlg::OnStartNew},
    {id::StartLastFile, &CPreferencesDlg::OnStartLastFile},
    {id::ChooseFont, &CPreferencesDlg::OnChooseFont},
    {id::EditorOptions, &CPreferencesDlg::OnEditorOptions},
};

const char* const kFolderBrowserTitle = "Select your default KEZ script folder";
const char* const kNotTheEditor = "The program you have selected is not KEZ Editor.\nPlease try again.";

// Puts text in a read-only edit showing its beginning, as the classic edit
// control does when its text is set.
void showText(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->setCursorPosition(0);
}

}  // namespace

CPreferencesDlg::CPreferencesDlg(kez::AppServices& services, QWidget* parent)
    : TemplateDialog(kTemplate, parent), m_services(services)
{
    m_pStartupGroup = new QButtonGroup(this);
    for (int option = 0; option < int(std::size(kStartupButtons)); ++option)
        m_pStartupGroup->addButton(static_cast<QRadioButton*>(control(kStartupButtons[option])), option);

    for (const Handler& h : kMessageMap) {
        auto* button = static_cast<QAbstractButton*>(control(h.id));
        if (qobject_cast<QRadioButton*>(button)) {
            // Selected by click or by the arrow keys: the field follows at once.
            connect(button, &QAbstractButton::toggled, this, [this, h](bool checked) {
                if (checked)
                    (this->*h.handler)();
            });
        } else {
            connect(button, &QAbstractButton::clicked, this, [this, h] { (this->*h.handler)(); });
        }
    }
}

QLineEdit* CPreferencesDlg::GetEdit(int id) const
{
    return static_cast<QLineEdit*>(control(id));
}

void CPreferencesDlg::UpdateData(bool saveAndValidate)
{
    DoDataExchange(saveAndValidate);
}

void CPreferencesDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_strScriptFolder = GetEdit(id::ScriptFolder)->text();
        m_strExeLocation = GetEdit(id::ExeLocation)->text();
        m_nStartupOption = m_pStartupGroup->checkedId();  // -1 when none is selected
        m_bModifiedMarker = static_cast<QCheckBox*>(control(id::ModifiedMarker))->isChecked();
        return;
    }
    showText(GetEdit(id::ScriptFolder), m_strScriptFolder);
    showText(GetEdit(id::ExeLocation), m_strExeLocation);
    static_cast<QCheckBox*>(control(id::ModifiedMarker))->setChecked(m_bModifiedMarker);
    showText(GetEdit(id::ScriptFont), m_strFontFamily.isEmpty() ? QString()
                                                             : QStringLiteral("%1, %2 pt").arg(m_strFontFamily).arg(m_nFontSize));
    // An exclusive group cannot be emptied button by button; a stored value
    // outside the buttons' range selects none.
    m_pStartupGroup->setExclusive(false);
    const QList<QAbstractButton*> buttons = m_pStartupGroup->buttons();
    for (QAbstractButton* b : buttons)
        b->setChecked(m_pStartupGroup->id(b) == m_nStartupOption);
    m_pStartupGroup->setExclusive(true);
}

int CPreferencesDlg::DoModal()
{
    UpdateData(false);
    // Focus starts on the first tab stop.
    control(kLayout[0].id)->setFocus();
    return m_services.dialogs->run(*this);
}

void CPreferencesDlg::accept()
{
    UpdateData(true);
    QDialog::accept();
}

void CPreferencesDlg::OnBrowseExe()
{
    const QString programName = QString::fromLatin1(kez::kProgramFileName);
    kez::UserPrompts::FileDialog dialog;
    dialog.initialName = m_strExeLocation;
    dialog.filter = QStringLiteral("KEZ Editor Executable (%1)").arg(programName);
    QString chosen;
    // Shown at least once, and again from the file just chosen until the
    // editor's own program file is chosen or the user cancels.
    for (;;) {
        const QStringList files = m_services.prompts->openFileNames(dialog, false);
        if (files.isEmpty())
            return;
        chosen = QDir::toNativeSeparators(files.constFirst());
        if (QFileInfo(files.constFirst()).fileName() == programName)
            break;
        m_services.prompts->messageBox(QString::fromLatin1(kNotTheEditor), kez::UserPrompts::Buttons::Ok,
                                       kez::UserPrompts::Icon::Warning);
        dialog.initialName = chosen;
    }
    m_strExeLocation = chosen;
    showText(GetEdit(id::ExeLocation), m_strExeLocation);
}

void CPreferencesDlg::OnBrowseFolder()
{
    const QString folder =
        m_services.prompts->existingFolder(QString::fromLatin1(kFolderBrowserTitle), QDir::homePath());
    if (!folder.isEmpty()) {
        m_strScriptFolder = QDir::toNativeSeparators(folder);
        UpdateData(false);
    }
    // Chosen or not, the text ends with a separator: File Open and Save put
    // the file pattern straight after it.
    if (!m_strScriptFolder.endsWith(QDir::separator()))
        m_strScriptFolder += QDir::separator();
    showText(GetEdit(id::ScriptFolder), m_strScriptFolder);
}

void CPreferencesDlg::OnStartOpenDialog()
{
    m_nStartupOption = 2;
}

void CPreferencesDlg::OnStartNew()
{
    m_nStartupOption = 0;
}

void CPreferencesDlg::OnStartLastFile()
{
    m_nStartupOption = 1;
}

void CPreferencesDlg::OnChooseFont()
{
    QFont font(m_strFontFamily);
    font.setPointSize(m_nFontSize > 0 ? m_nFontSize : 10);
    if (!m_services.prompts->chooseFont(font))
        return;
    m_strFontFamily = font.family();
    m_nFontSize = font.pointSize() > 0 ? font.pointSize() : 10;
    showText(GetEdit(id::ScriptFont), QStringLiteral("%1, %2 pt").arg(m_strFontFamily).arg(m_nFontSize));
}

void CPreferencesDlg::OnEditorOptions()
{
    kez::EditorOptionsDialog options(m_editorSwitches.empty() ? kez::currentEditorSwitches(m_services) : m_editorSwitches, this);
    if (m_services.dialogs->run(options) == QDialog::Accepted)
        m_editorSwitches = options.values();
}

namespace kez {

void runPreferencesCommand(AppServices& services, PreferencesFields& appFields, QWidget* parent)
{
    CPreferencesDlg dlg(services, parent ? parent : QApplication::activeWindow());
    static_cast<PreferencesFields&>(dlg) = appFields;
    // Cancel leaves everything as it was, whatever the Browse buttons did.
    if (dlg.DoModal() != QDialog::Accepted)
        return;

    appFields = static_cast<const PreferencesFields&>(dlg);

    // All three on every OK, whatever changed.
    ProfileStore& store = services.profile();
    store.write(ProfileEntry::ScriptFolder, appFields.m_strScriptFolder);
    store.write(ProfileEntry::ExeLocation, appFields.m_strExeLocation);
    store.write(ProfileEntry::StartupOption, appFields.m_nStartupOption);
    store.write(ProfileEntry::ModifiedMarker, appFields.m_bModifiedMarker ? 1 : 0);
    if (!appFields.m_strFontFamily.isEmpty()) {
        store.write(ProfileEntry::ScriptFont, appFields.m_strFontFamily);
        store.write(ProfileEntry::ScriptFontSize, appFields.m_nFontSize);
    }
    writeEditorSwitches(store, appFields.m_editorSwitches);
    store.syncOrReport(*services.prompts);

    // Writing the sequencer's entry usually needs administrator rights; a
    // refusal is not the user's concern here and shows nothing. An empty
    // location leaves an earlier entry in place.
    if (!appFields.m_strExeLocation.isEmpty())
        services.toolsMenuEntry().write(appFields.m_strExeLocation);
}

}  // namespace kez
