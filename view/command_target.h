#pragma once
// Command routing: a menu, toolbar, accelerator or context-menu command is
// offered to the active view, its document, its child frame, the main frame
// and the application, in that order; the first target with a handler takes
// it. Update handlers decide enablement, check marks and pane texts the same
// way; a command that no target handles in the current state is disabled.

#include <QString>

namespace kez {

struct CommandState {
    bool enabled = true;
    bool checked = false;
    bool hasText = false;  // set with text for status panes
    QString text;

    void setText(const QString& t) { text = t; hasText = true; }
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // Carries out the command if this target has a handler for it now.
    virtual bool onCommand(int id) = 0;
    // Fills state if this target has a handler for the command now.
    virtual bool onUpdateCommand(int id, CommandState& state) = 0;
};

}  // namespace kez
