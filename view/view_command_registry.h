#pragma once
// The script views' commands that live outside the view class: find and
// replace, Go To Line, the writing help, the checks and the fault stepping.
// The application owns one registry, the parts that bring commands add
// theirs to it, and every view it makes is handed the registry; a view
// without one takes only its own commands.

#include "view/command_target.h"

#include <functional>
#include <vector>

class CKEZEditorView;

namespace kez {

class ViewCommandRegistry {
public:
    using CommandHandler = std::function<void(CKEZEditorView& view, int id)>;
    // Fills state; without one a registered command is enabled.
    using UpdateHandler = std::function<void(CKEZEditorView& view, int id, CommandState& state)>;

    // Adds a command (id, or ids first..last). A later registration of the
    // same id replaces the earlier one; a command without a run handler only
    // has a state (a status pane's text).
    void add(int id, CommandHandler run, UpdateHandler update = {});
    void addRange(int first, int last, CommandHandler run, UpdateHandler update = {});

    // Carries out id on view; false when the registry has no handler for it.
    bool run(CKEZEditorView& view, int id) const;
    // Fills state for id on view; false when the registry does not know id.
    bool update(CKEZEditorView& view, int id, CommandState& state) const;

private:
    struct Entry {
        int first = 0;
        int last = 0;
        CommandHandler run;
        UpdateHandler update;
    };
    const Entry* find(int id) const;

    std::vector<Entry> m_entries;
};

// Adds the commands of the view library itself: Find, Find Next, Replace,
// Go To Line, Re-indent Selection and the call's form in the message pane.
void addViewCommands(ViewCommandRegistry& registry);

}  // namespace kez
