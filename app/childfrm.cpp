#include "childfrm.h"

#include "command_ids.h"
#include "profile_store.h"
#include "script_document.h"

#include <QCloseEvent>
#include <QMdiArea>

using namespace kez;

int CChildFrame::s_nWindowState = CChildFrame::kShowMaximized;

CChildFrame::CChildFrame(QWidget* parent)
    : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the two states the program writes are taken; anything else in the
    // profile (0 would hide the window) leaves the current one.
    const int stored = profile().readInt(ProfileEntry::WindowState, s_nWindowState);
    if (stored == kShowNormal || stored == kShowMaximized)
        s_nWindowState = stored;
}

CChildFrame::~CChildFrame()
{
    profile().write(ProfileEntry::WindowState, s_nWindowState);
}

void CChildFrame::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1)
        nCmdShow = s_nWindowState;
    switch (nCmdShow) {
    case kShowMaximized: showMaximized(); break;
    case kShowMinimized: showMinimized(); break;
    case kShowNormal: showNormal(); break;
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
    if (e->type() == QEvent::WindowStateChange)
        OnSize();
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
    s_nWindowState = isMaximized() ? kShowMaximized : kShowNormal;
}
