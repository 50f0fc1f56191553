#include "view/insert_menu.h"

#include <QAction>
#include <QMenu>

namespace kez {

namespace {

QString menuText(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void fillInsertMenu(QMenu& menu, const InsertMenuItem& popup, PromptLanguage language,
                    const std::function<void(int id)>& onCommand)
{
    for (const InsertMenuItem& item : popup.items) {
        switch (item.kind) {
        case InsertMenuItem::Separator:
            menu.addSeparator();
            break;
        case InsertMenuItem::Popup:
            fillInsertMenu(*menu.addMenu(menuText(item.label)), item, language, onCommand);
            break;
        case InsertMenuItem::Command: {
            QAction* action = menu.addAction(menuText(item.label));
            action->setData(item.id);
            action->setStatusTip(menuText(templatePrompt(item.id, language)));
            const int id = item.id;
            QObject::connect(action, &QAction::triggered, &menu, [onCommand, id] { onCommand(id); });
            break;
        }
        }
    }
}

}  // namespace kez
