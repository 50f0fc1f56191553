#pragma once
// The program's command routing over kez::CommandTarget: a command goes to the
// first target of the chain (active view, its document, its child frame, the
// main frame, the application) that takes it; update handlers are asked in
// the same order, and a command that no target answers is disabled.
//
// The router also makes the QActions of menus, the toolbar and accelerators
// from the command table: each action carries its command id as data(), and
// update() sets its enabled and checked state from the handlers.

#include "view/command_target.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace kez {

class CommandRouter : public QObject {
    Q_OBJECT

public:
    using Chain = std::function<QList<CommandTarget*>()>;

    explicit CommandRouter(Chain chain, QObject* parent = nullptr);

    // The state of id: false when no target has a handler now (the command
    // is then disabled).
    bool query(int id, CommandState& state) const;
    bool isEnabled(int id) const;
    // Carries out id if it is enabled; true when a target took it.
    bool dispatch(int id);

    // An action for id with the command table's text (or text, when given),
    // picture, status prompt and tooltip; triggering it dispatches id.
    QAction* makeAction(int id, QObject* parent, const QString& text = {});
    // Sets enabled and checked of every action that carries a command id.
    void update(const QList<QAction*>& actions) const;
    void update(QAction* action) const;
    // Updates menu's actions each time it opens (QMenu::aboutToShow), its
    // submenus when they open.
    void updateOnShow(QMenu* menu);

signals:
    // After a command ran (the frame refreshes toolbar and panes).
    void commandDispatched(int id);

private:
    Chain m_chain;
};

// The command id an action carries, or 0.
int commandIdOf(const QAction* action);

}  // namespace kez
