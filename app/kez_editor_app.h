#pragma once
// CKEZEditorApp: the program's one application object. InitInstance starts
// the editor (profile, settings, the document template, the main frame and
// its menus, the command line, the start-up option, the first showing); the
// object takes the application-wide commands (New, Open with its script
// check, Close All, Save All, About, Exit, the recent files) and the status
// panes while no script view is active.
//
// It is not the QApplication: the program (main.cpp) and the tests make that
// first, then one CKEZEditorApp.
//
// Its own methods are PascalCase; the signal and the kez::CommandTarget
// overrides keep their camelCase names.

#include "app/app_services.h"
#include "app/recent_file_list.h"
#include "app/window_placement.h"
#include "view/command_target.h"
#include "view/view_command_registry.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CKEZEditorDoc;
class CKEZEditorDocTemplate;
class CMainFrame;

namespace kez {
class CrashRecovery;
class SingleInstance;
}

class CKEZEditorApp : public QObject, public kez::CommandTarget {
    Q_OBJECT

public:
    struct Options {
        bool singleInstance = true;   // hand files to a running editor
        bool quitAfterFirstShow = false;  // start-up measurements
        bool quitWhenClosed = true;   // end the event loop when the main frame closes
        bool crashRecovery = true;    // keep unsaved text, offer it after a crash
    };

    enum class StartResult {
        Started,     // the editor runs
        HandedOver,  // a running editor took the files; end with success
        Failed,      // start-up failed; end with a non-zero status
    };

    // Start-up options ("Settings" / "Startup Option").
    static constexpr int kStartWithNew = 0;
    static constexpr int kStartWithLastFile = 1;
    static constexpr int kStartWithOpenDialog = 2;

    explicit CKEZEditorApp(Options options);
    CKEZEditorApp() : CKEZEditorApp(Options{}) {}
    ~CKEZEditorApp() override;

    // files: the command line's script paths (normally one or none);
    // nCmdShow: the show mode the program was started with.
    StartResult InitInstance(const QStringList& files, int nCmdShow = kez::show_mode::Normal);
    // Writes the recent-file list (the help viewer's windows are its own).
    void ExitInstance();

    // Opens path the usual way: an open document with this file comes to the
    // front, any other file opens in a new window, without the script check.
    CKEZEditorDoc* OpenDocumentFile(const QString& path);

    // Commands.
    void OnFileNew();
    void OnFileOpen();
    void OnFileCloseAll();
    void OnFileSaveAll();
    void OnAppAbout();
    void OnPreferences();
    void OnOpenRecentFile(int index);
    bool onCommand(int id) override;
    bool onUpdateCommand(int id, kez::CommandState& state) override;

    // The save-changes question for every modified document; false on cancel.
    bool SaveAllModified();
    void CloseAllDocuments(bool endSession);
    // Called by the main frame once it has closed for good.
    void OnMainFrameClosed();

    CMainFrame* GetMainFrame() const { return m_pMainWnd.get(); }
    CKEZEditorDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }
    kez::RecentFileList& GetRecentFiles() { return m_recentFiles; }
    // The script views' commands beyond the view's own.
    const kez::ViewCommandRegistry& GetViewCommands() const { return m_viewCommands; }
    kez::SingleInstance* GetSingleInstance() const { return m_pSingleInstance.get(); }
    kez::CrashRecovery* GetCrashRecovery() const { return m_pRecovery.get(); }
    // What the frames, documents and dialogs reach outside themselves for.
    // A test points the ones it answers at its own before InitInstance.
    kez::AppServices& GetServices() { return m_services; }

    // The unsaved text of editors that ended without saving it, offered
    // back one by one: Yes recovers it into a modified document, No
    // discards it, Cancel keeps it for the next start.
    void OfferRecovery();

signals:
    // The Preferences changed the program's option switches.
    void optionsChanged();

public:
    // Fields read at start-up (the last three are the Preferences').
    QString m_strLastFile;
    int m_nStartupOption = kStartWithNew;
    QString m_strScriptFolder;
    QString m_strExeLocation;

private:
    bool ProcessShellCommand(const QStringList& files);
    void BringToFront();

    // First, so that it outlives everything that was handed it.
    kez::AppServices m_services;
    Options m_options;
    // Before the template and the frame: every view holds on to it.
    kez::ViewCommandRegistry m_viewCommands;
    std::unique_ptr<kez::SingleInstance> m_pSingleInstance;
    std::unique_ptr<CKEZEditorDocTemplate> m_pDocTemplate;
    std::unique_ptr<kez::CrashRecovery> m_pRecovery;
    std::unique_ptr<CMainFrame> m_pMainWnd;
    kez::RecentFileList m_recentFiles;
    bool m_bExited = false;
};
