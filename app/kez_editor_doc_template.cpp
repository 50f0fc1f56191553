#include "app/kez_editor_doc_template.h"

#include "app/app_services.h"
#include "app/child_frame.h"
#include "app/kez_editor_doc.h"
#include "app/script_font.h"
#include "resources/pictures.h"
#include "view/kez_editor_view.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>

namespace {

constexpr int kReplacedMessageMs = 10000;

QString replacedMessage(QChar first, int count)
{
    const QString code = QString::number(first.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    const QString which = QStringLiteral("%1 (U+%2)").arg(first).arg(code);
    if (count == 1)
        return QStringLiteral("%1 is not in the code page; it became \"?\".").arg(which);
    return QStringLiteral("%1 characters are not in the code page and became \"?\", the first %2.").arg(count).arg(which);
}

QString comparablePath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

bool samePath(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && comparablePath(a) == comparablePath(b);
}

CKEZEditorDocTemplate::CKEZEditorDocTemplate(kez::AppServices& services, QObject* parent)
    : QObject(parent), m_services(services)
{
}

CKEZEditorDocTemplate::~CKEZEditorDocTemplate()
{
    CloseAllDocuments();
}

CKEZEditorDoc* CKEZEditorDocTemplate::OpenDocumentFile(const QString& path, bool makeVisible)
{
    auto* frame = new CChildFrame(m_services);
    auto* view = new CKEZEditorView(m_services);
    view->SetCommandRegistry(m_pViewCommands);
    kez::applyScriptFont(*view, m_services.profile());
    kez::keepZoomInProfile(*view, m_services);
    // Typed, pasted or dropped characters the code page cannot hold: the
    // message pane says which became "?".
    connect(view, &kez::EditControl::charactersReplaced, view, [view](QChar first, int count) {
        if (auto* main = qobject_cast<QMainWindow*>(view->window()))
            main->statusBar()->showMessage(replacedMessage(first, count), kReplacedMessageMs);
    });
    auto* doc = new CKEZEditorDoc(m_services, this);
    frame->setWidget(view);
    frame->setWindowIcon(kez::documentIcon());
    frame->SetDocument(doc);
    doc->AttachView(view);
    if (m_pMdiArea)
        m_pMdiArea->addSubWindow(frame);

    connect(doc, &CKEZEditorDoc::titleChanged, frame, &CChildFrame::UpdateTitle);
    connect(doc, &CKEZEditorDoc::modifiedChanged, frame, &CChildFrame::UpdateTitle);
    connect(doc, &CKEZEditorDoc::recentFileUsed, this, &CKEZEditorDocTemplate::recentFileUsed);
    // The frame owns the view; when it goes, its document goes with it.
    connect(frame, &QObject::destroyed, this, [this, doc] { DestroyDocument(doc); });
    m_docs.append(doc);

    bool ok = false;
    if (path.isEmpty()) {
        doc->SetTitle(QString::fromLatin1(kDocName) + QString::number(m_nUntitledCount + 1));
        ok = doc->OnNewDocument();
        if (ok)
            ++m_nUntitledCount;
    } else {
        ok = doc->OnOpenDocument(path);
    }
    if (!ok) {
        frame->m_bCloseWithoutAsking = true;
        delete frame;
        return nullptr;
    }
    frame->UpdateTitle();
    if (!path.isEmpty())
        emit recentFileUsed(doc->GetPathName());
    if (makeVisible)
        frame->ActivateFrame(-1);
    emit documentOpened(doc);
    return doc;
}

CChildFrame* CKEZEditorDocTemplate::FrameOf(CKEZEditorDoc* doc) const
{
    if (!doc || !doc->GetView())
        return nullptr;
    for (QWidget* w = doc->GetView()->parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CChildFrame*>(w))
            return frame;
    return nullptr;
}

CKEZEditorDoc* CKEZEditorDocTemplate::FindDocument(const QString& path) const
{
    for (CKEZEditorDoc* doc : m_docs)
        if (samePath(doc->GetPathName(), path))
            return doc;
    return nullptr;
}

void CKEZEditorDocTemplate::CloseAllDocuments()
{
    const QList<CKEZEditorDoc*> docs = m_docs;
    for (CKEZEditorDoc* doc : docs) {
        if (CChildFrame* frame = FrameOf(doc)) {
            frame->m_bCloseWithoutAsking = true;
            delete frame;  // destroys the document too
        } else {
            DestroyDocument(doc);
        }
    }
}

bool CKEZEditorDocTemplate::SaveAllModified()
{
    const QList<CKEZEditorDoc*> docs = m_docs;
    for (CKEZEditorDoc* doc : docs)
        if (m_docs.contains(doc) && doc->IsModified() && !doc->SaveModified())
            return false;
    return true;
}

void CKEZEditorDocTemplate::DestroyDocument(CKEZEditorDoc* doc)
{
    if (!m_docs.removeOne(doc))
        return;
    doc->deleteLater();
    emit documentClosed();
}
