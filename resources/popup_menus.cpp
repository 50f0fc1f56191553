#include "resources/popup_menus.h"

#include <QMenu>

namespace kez {

namespace {

PopupMenuFactory& installed()
{
    static PopupMenuFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<QMenu> createPopupMenu(int menuId, QWidget* parent)
{
    return installed() ? installed()(menuId, parent) : nullptr;
}

void setPopupMenuFactory(PopupMenuFactory factory)
{
    installed() = std::move(factory);
}

}  // namespace kez
