#pragma once
// CKEZEditorDocTemplate: the one document template of the program.
// It pairs every CKEZEditorDoc with one CChildFrame in the main frame's MDI
// area and one CKEZEditorView, owns the documents, and names new documents
// "KEZ" plus a running number that starts at 1 and is never reused.
//
// Its own methods are PascalCase; its signals are camelCase, as Qt's are.

#include <QList>
#include <QObject>
#include <QString>

class CChildFrame;
class CKEZEditorDoc;
class CKEZEditorView;
class QMdiArea;

namespace kez {
class ViewCommandRegistry;
class AppServices;
}

class CKEZEditorDocTemplate : public QObject {
    Q_OBJECT

public:
    // The template string's parts.
    static constexpr const char* kDocName = "KEZ";
    static constexpr const char* kFilterName = "KEZ Scripts (*.kez)";
    static constexpr const char* kExtension = ".kez";
    static constexpr const char* kFileTypeId = "KEZEditor.Document";
    static constexpr const char* kFileTypeName = "KEZ Script";

    explicit CKEZEditorDocTemplate(kez::AppServices& services, QObject* parent = nullptr);
    ~CKEZEditorDocTemplate() override;

    // Where child frames go; set once the main frame exists.
    void SetMdiArea(QMdiArea* area) { m_pMdiArea = area; }
    // The commands every new view takes beyond its own (owned by the caller).
    void SetViewCommands(const kez::ViewCommandRegistry* commands) { m_pViewCommands = commands; }

    // A new document (empty path) or the file at path, in a new child frame,
    // shown with ActivateFrame(-1) when makeVisible. nullptr when the document
    // could not be made or the file not read (the document has reported why);
    // nothing is left open then.
    CKEZEditorDoc* OpenDocumentFile(const QString& path, bool makeVisible = true);

    QList<CKEZEditorDoc*> GetDocuments() const { return m_docs; }
    CChildFrame* FrameOf(CKEZEditorDoc* doc) const;
    // The open document whose file is path, or nullptr.
    CKEZEditorDoc* FindDocument(const QString& path) const;

    // Closes every document without asking.
    void CloseAllDocuments();
    // The save-changes question for each modified document in turn; false as
    // soon as one is cancelled (or fails to save).
    bool SaveAllModified();

signals:
    void documentOpened(CKEZEditorDoc* doc);
    void documentClosed();
    void recentFileUsed(const QString& path);

private:
    void DestroyDocument(CKEZEditorDoc* doc);

    kez::AppServices& m_services;
    QMdiArea* m_pMdiArea = nullptr;
    const kez::ViewCommandRegistry* m_pViewCommands = nullptr;
    QList<CKEZEditorDoc*> m_docs;
    int m_nUntitledCount = 0;
};

// The same file, whatever way its path is written.
bool samePath(const QString& a, const QString& b);
