#pragma once
// The program's command routing over kez::CommandTarget: a command goes to the
// first target of the chain (active view, its document, its child frame, the
// main frame, the application) that takes it; update handlers are asked in
// the same order, and a command that no target answers is disabled.
//
// The router also makes the QActions of menus, the toolbar and accelerators
// from the command table: each action carries its command id as data(). The
// router keeps every action it made or brought up to date, so that a change
// of what a command's state follows (the command table's updatedBy) updates
// exactly those commands' actions: nothing is asked of the handlers while
// nothing changes. A menu still asks its items' handlers as it opens.

#include "view/command_target.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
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
    void update(const QList<QAction*>& actions);
    void update(QAction* action);
    // Updates menu's actions each time it opens (QMenu::aboutToShow), its
    // submenus when they open.
    void updateOnShow(QMenu* menu);

    // Brings the actions of the commands that follow any of the sources
    // (state_source bits) up to date.
    void refresh(unsigned sources);
    // Brings the actions of id up to date.
    void refreshCommand(int id);
    // Brings every action up to date: the chain changed (another script
    // window became active, or none is).
    void refreshAll();

    // Gives every action the picture for the application's ground, light or
    // dark (the desktop's theme changed).
    void refreshPictures();

    // How many times the handlers were asked, for measurements.
    std::uint64_t queryCount() const { return m_queries; }

private:
    void keep(QAction* action, int id);

    Chain m_chain;
    // The actions of each command id, as they were made or updated.
    QMultiHash<int, QAction*> m_actions;
    QHash<QAction*, int> m_kept;
    mutable std::uint64_t m_queries = 0;
};

// The command id an action carries, or 0.
int commandIdOf(const QAction* action);

}  // namespace kez
