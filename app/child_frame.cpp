#include "app/child_frame.h"

#include "app/app_services.h"
#include "app/kez_editor_doc.h"
#include "app/notice_bar.h"
#include "app/profile_store.h"
#include "resources/command_ids.h"
#include "view/kez_editor_view.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QPointer>
#include <QMdiArea>
#include <QMenu>
#include <QStyle>

#include <algorithm>

using namespace kez;

void CChildFrame::UpdateTitle()
{
    if (!m_pDocument)
        return;
    QString title = m_pDocument->GetTitle();
    if (m_services.modifiedMarker && m_pDocument->IsModified())
        title += u'*';
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CChildFrame::SetDocument(CKEZEditorDoc* doc)
{
    if (m_pDocument)
        disconnect(m_pDocument, nullptr, this, nullptr);
    m_pDocument = doc;
    if (!doc)
        return;
    connect(doc, &CKEZEditorDoc::diskFileChanged, this, &CChildFrame::OnDiskFileChanged);
    connect(doc, &CKEZEditorDoc::bareLineFeedsFound, this, &CChildFrame::OnBareLineFeeds);
}

void CChildFrame::ShowNotice(NoticeBar* bar)
{
    auto* box = qobject_cast<QBoxLayout*>(layout());
    if (!box) {
        delete bar;
        return;
    }
    if (NoticeBar* old = GetNotice(bar->objectName())) {
        old->hide();
        old->deleteLater();
        old->setObjectName(QString());
    }
    // The sub-window's own layout holds the view; the bars go above it, so
    // the view stays the window's widget.
    bar->setParent(this);
    box->insertWidget(0, bar);
    bar->show();
}

NoticeBar* CChildFrame::GetNotice(const QString& name) const
{
    for (NoticeBar* bar : findChildren<NoticeBar*>(name, Qt::FindDirectChildrenOnly))
        if (!bar->isHidden())
            return bar;
    return nullptr;
}

void CChildFrame::OnDiskFileChanged(bool exists)
{
    if (!m_pDocument)
        return;
    QPointer<CKEZEditorDoc> doc = m_pDocument;
    const QString name = QDir::toNativeSeparators(m_pDocument->GetPathName());
    auto* bar = new NoticeBar(exists ? QStringLiteral("%1 has been changed by another program.").arg(name)
                                     : QStringLiteral("%1 has been deleted or moved by another program.").arg(name));
    bar->setObjectName(QStringLiteral("diskNotice"));
    if (exists)
        bar->addChoice(QStringLiteral("Reload"), [doc] {
            if (doc)
                doc->ReloadFromDisk();
        });
    bar->addChoice(QStringLiteral("Keep my text"), [doc] {
        if (doc)
            doc->KeepOwnText();
    });
    ShowNotice(bar);
}

void CChildFrame::OnBareLineFeeds()
{
    if (!m_services.lineEndNotice)
        return;
    QPointer<CKEZEditorDoc> doc = m_pDocument;
    auto* bar = new NoticeBar(
        QStringLiteral("This script has line ends of LF alone. KEZ scripts use CR LF: the lines show joined."));
    bar->setObjectName(QStringLiteral("lineEndNotice"));
    bar->addChoice(QStringLiteral("Convert to CR LF"), [doc] {
        if (doc)
            doc->ConvertLineEnds();
    });
    bar->addChoice(QStringLiteral("Keep as it is"), {});
    ShowNotice(bar);
}

CChildFrame::CChildFrame(kez::AppServices& services, QWidget* parent)
    : QMdiSubWindow(parent), m_services(services)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the two states the program writes are taken; anything else in the
    // profile (0 would hide the window) leaves the current one.
    const int stored = m_services.profile().readInt(ProfileEntry::WindowState, m_services.childWindowState);
    if (stored == show_mode::Normal || stored == show_mode::Maximized)
        m_services.childWindowState = stored;
    // The window menu binds Ctrl+F4 in every script window, which leaves the
    // key ambiguous, and so dead, once two are open: the main frame binds it
    // once, for the active window. The menu still shows the key.
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions()) {
            if (action->shortcuts().isEmpty())
                continue;
            const QString key = action->shortcut().toString(QKeySequence::NativeText);
            action->setShortcuts({});
            action->setText(action->text() + QLatin1Char('\t') + key);
        }
    }
}

CChildFrame::~CChildFrame()
{
    m_services.profile().write(ProfileEntry::WindowState, m_services.childWindowState);
}

void CChildFrame::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1)
        nCmdShow = m_services.childWindowState;
    switch (nCmdShow) {
    case show_mode::Maximized: showMaximized(); break;
    case show_mode::Minimized: showMinimized(); break;
    case show_mode::Normal: showNormal(); break;
    default: show(); break;
    }
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    if (widget())
        widget()->setFocus();
}

bool CChildFrame::onCommand(int id)
{
    if (id != cmd::Close)
        return false;
    close();
    return true;
}

bool CChildFrame::onUpdateCommand(int id, CommandState&)
{
    return id == cmd::Close;
}

void CChildFrame::closeEvent(QCloseEvent* e)
{
    if (!m_bCloseWithoutAsking && m_pDocument && !m_pDocument->SaveModified()) {
        e->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(e);
}

void CChildFrame::changeEvent(QEvent* e)
{
    QMdiSubWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) {
        if (isVisible())
            TakeDefaultSize();
        OnSize();
    }
}

void CChildFrame::showEvent(QShowEvent* e)
{
    QMdiSubWindow::showEvent(e);
    TakeDefaultSize();
}

void CChildFrame::TakeDefaultSize()
{
    QMdiArea* area = mdiArea();
    if (m_bDefaultSizeTaken || !area || isMaximized() || isMinimized())
        return;
    const QSize client = area->viewport()->size();
    if (client.isEmpty())
        return;
    m_bDefaultSizeTaken = true;
    const QSize size(std::max(width(), client.width() * 3 / 4), std::max(height(), client.height() * 3 / 4));
    // Cascaded below the windows opened before it, one title bar further
    // down and right each, starting again at the corner when the next step
    // would leave the area.
    const int step = std::max(1, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    const int room = std::max(0, std::min(client.width() - size.width(), client.height() - size.height()));
    const int steps = room / step + 1;
    const int k = static_cast<int>(std::max<qsizetype>(0, area->subWindowList().indexOf(this))) % steps;
    setGeometry(QRect(QPoint(k * step, k * step), size));
}

void CChildFrame::resizeEvent(QResizeEvent* e)
{
    QMdiSubWindow::resizeEvent(e);
    OnSize();
}

void CChildFrame::OnSize()
{
    if (!isVisible() || isMinimized())
        return;
    m_services.childWindowState = isMaximized() ? show_mode::Maximized : show_mode::Normal;
}
