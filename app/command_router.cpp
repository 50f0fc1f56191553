#include "app/command_router.h"

#include "resources/command_table.h"
#include "resources/pictures.h"

#include <QAction>
#include <QMenu>

namespace kez {

namespace {

QString fromTable(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

void show(QAction& action, bool handled, const CommandState& state)
{
    action.setEnabled(handled && state.enabled);
    if (action.isCheckable())
        action.setChecked(handled && state.checked);
}

}  // namespace

int commandIdOf(const QAction* action)
{
    return action ? action->data().toInt() : 0;
}

CommandRouter::CommandRouter(Chain chain, QObject* parent)
    : QObject(parent)
    , m_chain(std::move(chain))
{
}

bool CommandRouter::query(int id, CommandState& state) const
{
    ++m_queries;
    for (CommandTarget* target : m_chain())
        if (target && target->onUpdateCommand(id, state))
            return true;
    return false;
}

bool CommandRouter::isEnabled(int id) const
{
    CommandState state;
    return query(id, state) && state.enabled;
}

bool CommandRouter::dispatch(int id)
{
    if (!isEnabled(id))
        return false;
    // The chain is taken once: a handler may close the window that holds the
    // targets after it.
    for (CommandTarget* target : m_chain()) {
        if (target && target->onCommand(id))
            return true;
    }
    return false;
}

QAction* CommandRouter::makeAction(int id, QObject* parent, const QString& text)
{
    auto* action = new QAction(parent);
    action->setData(id);
    if (const CommandInfo* info = findCommand(id)) {
        action->setText(text.isEmpty() ? fromTable(info->menuText) : text);
        action->setStatusTip(fromTable(statusPrompt(info->prompt)));
        const QString tip = fromTable(tooltipPrompt(info->prompt));
        if (!tip.isEmpty())
            action->setToolTip(tip);
        action->setCheckable(info->checkable);
    } else {
        action->setText(text);
    }
    action->setIcon(commandIcon(id, hasDarkGround()));
    connect(action, &QAction::triggered, this, [this, id] { dispatch(id); });
    keep(action, id);
    update(action);
    return action;
}

void CommandRouter::refreshPictures()
{
    const bool dark = hasDarkGround();
    for (auto it = m_kept.cbegin(); it != m_kept.cend(); ++it)
        it.key()->setIcon(commandIcon(it.value(), dark));
}

void CommandRouter::keep(QAction* action, int id)
{
    if (m_kept.contains(action))
        return;
    m_kept.insert(action, id);
    m_actions.insert(id, action);
    connect(action, &QObject::destroyed, this, [this, action] {
        m_actions.remove(m_kept.take(action), action);
    });
}

void CommandRouter::update(QAction* action)
{
    const int id = commandIdOf(action);
    if (id == 0)
        return;
    keep(action, id);
    CommandState state;
    const bool handled = query(id, state);
    show(*action, handled, state);
}

void CommandRouter::update(const QList<QAction*>& actions)
{
    for (QAction* action : actions)
        update(action);
}

void CommandRouter::updateOnShow(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { update(menu->actions()); });
    for (QAction* action : menu->actions())
        if (QMenu* sub = action->menu())
            updateOnShow(sub);
}

void CommandRouter::refreshCommand(int id)
{
    const QList<QAction*> actions = m_actions.values(id);
    if (actions.isEmpty())
        return;
    CommandState state;
    const bool handled = query(id, state);
    for (QAction* action : actions)
        show(*action, handled, state);
}

void CommandRouter::refresh(unsigned sources)
{
    for (const CommandInfo& info : commandTable())
        if (info.updatedBy & sources)
            refreshCommand(info.id);
}

void CommandRouter::refreshAll()
{
    for (int id : m_actions.uniqueKeys())
        refreshCommand(id);
}

}  // namespace kez
