#pragma once
// CKEZEditorDoc: the document of one open script. It owns no text: the text
// lives in its one view's edit control, and the document moves it between
// that control and a script file, byte for byte (no header, no conversion of
// line breaks, tabs or code page). It keeps the path, the title and whether
// the script was made by New (m_bNewFile), and takes Save and Save As.
//
// Pairing: the document template creates the document, its child frame and
// its view, then calls AttachView(view) once, then OnNewDocument() or
// OnOpenDocument(path). When either returns false the template destroys the
// triple (a file that cannot be read leaves no document open). The title of
// a new document ("KEZ" plus a running number) is the template's, through
// SetTitle. The modified flag is the view's (its text document's).
//
// Saving keeps the file what it was and holds its old bytes or the new ones,
// never a mix (script_file_writer.h). A failed save shows a message naming the file and the reason and
// leaves the document modified. Dialogs and messages go through the services' prompts.
//
// Its own methods are PascalCase; signals and the kez::CommandTarget
// overrides keep their camelCase names.

#include "view/command_target.h"
#include "view/kez_editor_view.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QString>

#include <string_view>

namespace kez {
class AppServices;
}

class CKEZEditorDoc : public QObject, public kez::CommandTarget {
    Q_OBJECT

public:
    explicit CKEZEditorDoc(kez::AppServices& services, QObject* parent = nullptr);
    ~CKEZEditorDoc() override;

    // --- Pairing with the one view (see above).
    void AttachView(CKEZEditorView* view);
    CKEZEditorView* GetView() const { return m_pView; }

    // --- New, open and save, and the save question before closing.
    // A new, empty script: the view emptied, m_bNewFile TRUE.
    bool OnNewDocument();
    // Loads the file's bytes into the view; path and title those of the file,
    // not modified. On failure a message, false, and the view is left empty.
    bool OnOpenDocument(const QString& path);
    // Writes the text to path atomically; on success clears the modified flag.
    // On failure a message naming the file and the reason, and false.
    bool OnSaveDocument(const QString& path);
    // The save-changes question for a modified document, asked
    // when it closes or by Save All: Yes saves (a document without a path
    // asks for one first, proposing the title plus ".kez"), No leaves it.
    // Returns false when the user cancels or the save fails: the close stops.
    // An unmodified document returns true without a question.
    bool SaveModified();

    // --- Commands (kez::CommandTarget): Save and Save As.
    bool onCommand(int id) override;
    bool onUpdateCommand(int id, kez::CommandState& state) override;
    void OnFileSave();
    void OnFileSaveAs();

    // --- File state.
    QString GetPathName() const { return m_strPathName; }
    // The document now belongs to path: its title becomes the file name
    // without folder and extension; with addToRecent the path goes to the top
    // of the recent-file list (recentFileUsed).
    void SetPathName(const QString& path, bool addToRecent = true);
    QString GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title);
    bool IsModified() const;
    void SetModifiedFlag(bool modified = true);
    bool IsNewFile() const { return m_bNewFile; }
    void SetNewFile(bool isNew) { m_bNewFile = isNew; }

    // --- The file on disk while the script is open. Its changes by another
    // program are watched unless the services' watchFiles (the Editor
    // Options' "Settings" / "Watch Files") is off; our own saves are no change.
    // Reload: the file's bytes in place of the text, as one undo step; the
    // script is then unmodified. False (and a message) when it cannot be read.
    bool ReloadFromDisk();
    // Keep my text: the change on disk is not shown again; a file that is
    // gone makes the script modified, so closing asks to save it.
    void KeepOwnText();
    // Line ends of LF alone become CR LF, as one undo step (the file changes
    // only when saved).
    void ConvertLineEnds();

    // The initial name of the script Save dialog: "Script Folder" read afresh
    // plus "*.kez".
    QString ScriptDialogInitialName() const;

signals:
    void titleChanged(const QString& title);
    void pathNameChanged(const QString& path);
    void modifiedChanged(bool modified);
    // A path to put at the top of the recent-file list.
    void recentFileUsed(const QString& path);
    // Another program changed the file (exists) or removed it.
    void diskFileChanged(bool exists);
    // The opened file has line ends of LF alone.
    void bareLineFeedsFound();

private:
    // The script Save dialog; empty on cancel.
    QString RunScriptSaveDialog() const;
    // What the file at path looked like when this document last read or
    // wrote it, and whether saving to path may replace what is there now: a
    // file another program (or another window) changed since is only
    // replaced when the user says so.
    void NoteDiskState(const QString& path);
    bool MayReplaceOnDisk(const QString& path) const;
    void WatchFile();
    void CheckDisk();

    kez::AppServices& m_services;
    QPointer<CKEZEditorView> m_pView;
    QString m_strPathName;
    QString m_strTitle;
    bool m_bNewFile = false;
    QString m_strDiskPath;
    QDateTime m_diskTime;
    qint64 m_nDiskSize = -1;
    QFileSystemWatcher m_watcher;
    // The state on disk last told to the user, so that one change is told once.
    QDateTime m_toldTime;
    qint64 m_nToldSize = -2;
};
