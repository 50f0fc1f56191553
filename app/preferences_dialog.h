#pragma once
// CPreferencesDlg ("KEZ Editor Preferences"): the default script folder, the
// location of the editor's own program file (for the sequencer's Tools menu)
// and the start-up option. Both edits are read-only: the folder
// and the program location change only through their Browse buttons.
//
// The fields are shown in the controls when the dialog opens and taken back
// from them on OK; Cancel leaves them as they were.
//
// runPreferencesCommand is the application's Preferences command: it
// shows the dialog for the application's three fields and, on OK, stores
// them in the profile and enters the editor in the sequencer's Tools menu.
//
// The dialog's own methods are PascalCase; Qt's virtuals (accept) keep their
// camelCase names.

#include "view/dialog_template.h"

#include <QString>

#include <vector>

class QButtonGroup;
class QLineEdit;

namespace kez {

class AppServices;

// Ids of the dialog's controls.
namespace preferences_control {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int ScriptFolder = 1010;     // read-only edit
inline constexpr int BrowseFolder = 1011;
inline constexpr int ExeLocation = 1012;      // read-only edit
inline constexpr int BrowseExe = 1013;
inline constexpr int StartNew = 1038;         // start-up option 0
inline constexpr int StartLastFile = 1039;    // start-up option 1
inline constexpr int StartOpenDialog = 1040;  // start-up option 2
inline constexpr int ModifiedMarker = 1042;   // check box
inline constexpr int ScriptFont = 1043;       // read-only edit: family and size
inline constexpr int ChooseFont = 1044;
inline constexpr int EditorOptions = 1045;    // "Options...": the Editor Options (editor_options.h)
inline constexpr int None = DialogControl::NoId;  // group boxes
}  // namespace preferences_control

// The file name the Browse button accepts as the editor's program file: the
// name the program is installed under. The comparison is exact, letter case
// included.
inline const char* const kProgramFileName = "kez-editor";

// The Preferences settings of the application object, and the fields of
// the dialog that shows them.
struct PreferencesFields {
    QString m_strScriptFolder;
    QString m_strExeLocation;
    int m_nStartupOption = 0;
    bool m_bModifiedMarker = true;
    // The script views' font (not written to the profile when empty).
    QString m_strFontFamily;
    int m_nFontSize = 0;
    // The Editor Options switches, in the order of their table.
    std::vector<bool> m_editorSwitches{};
};

// The Preferences command. On OK copies the dialog's fields into appFields,
// writes "Script Folder", "Exe Location" and "Startup Option" to the services'
// profile (all three, every time, in that order) and, when a program location
// is set, their Tools-menu entry (a failure there is silent). On
// Cancel changes nothing. The dialog is owned by parent (the active window
// when null) and runs through the services' dialog runner, so tests can answer it.
void runPreferencesCommand(AppServices& services, PreferencesFields& appFields, QWidget* parent = nullptr);

}  // namespace kez

// The fields: the folder and the program in their edits, the start-up
// option as the radio group (the index of the selected button; -1 when none
// is), the modified marker as the check box ("*" after the name of a
// modified script in its window's title), the script font in its edit as
// "Family, N pt", the Editor Options behind the "Options..." button.
class CPreferencesDlg : public kez::TemplateDialog, public kez::PreferencesFields {
    Q_OBJECT

public:
    explicit CPreferencesDlg(kez::AppServices& services, QWidget* parent = nullptr);

    // Fields to controls (false) or controls to fields (true).
    void UpdateData(bool saveAndValidate);
    // Shows the fields in the controls and runs the dialog modally through
    // the services' dialog runner. Returns QDialog::Accepted for OK.
    int DoModal();

    // OK: takes the controls' values into the fields, then closes.
    void accept() override;

    // What the dialog's buttons run when clicked.
    void OnBrowseExe();
    void OnBrowseFolder();
    void OnStartOpenDialog();
    void OnStartNew();
    void OnStartLastFile();
    void OnChooseFont();
    void OnEditorOptions();

protected:
    virtual void DoDataExchange(bool saveAndValidate);

private:
    QLineEdit* GetEdit(int id) const;

    kez::AppServices& m_services;
    QButtonGroup* m_pStartupGroup = nullptr;
};
