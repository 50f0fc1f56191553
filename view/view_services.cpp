#include "view/view_services.h"

#include "view/dialog_runner.h"
#include "view/find_replace.h"
#include "view/user_prompts.h"

#include <QDrag>
#include <QMenu>

namespace kez {

ViewServices::ViewServices()
    : m_qtPrompts(std::make_unique<QtUserPrompts>()),
      m_modalDialogs(std::make_unique<ModalDialogRunner>()),
      m_qtSearchDialogs(std::make_unique<QtSearchDialogs>(*this))
{
    prompts = m_qtPrompts.get();
    dialogs = m_modalDialogs.get();
    searchDialogs = m_qtSearchDialogs.get();
}

ViewServices::~ViewServices() = default;

std::unique_ptr<QMenu> ViewServices::popupMenu(int menuId, QWidget* parent) const
{
    return popupMenus ? popupMenus(menuId, parent) : nullptr;
}

Qt::DropAction ViewServices::runDrag(QDrag& drag) const
{
    if (dragLoop)
        return dragLoop(drag);
    return drag.exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void ViewServices::showMenu(QMenu& menu, const QPoint& globalPos) const
{
    if (menuPopup)
        menuPopup(menu, globalPos);
    else
        menu.exec(globalPos);
}

}  // namespace kez
