#pragma once
// The script view's commands over the faults found as you type: Next Fault
// (F8) and Previous Fault (Shift+F8) select the fault after or before the
// selection, wrapping around the script, and show it in the message pane.

namespace kez {

class ViewCommandRegistry;

// Adds the two commands to the script views' commands.
void addFaultCommands(ViewCommandRegistry& registry);

}  // namespace kez
