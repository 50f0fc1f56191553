#pragma once
// The script view's commands over the faults found as you type: Next Fault
// (F8) and Previous Fault (Shift+F8) select the fault after or before the
// selection, wrapping around the script, and show it in the message pane.

namespace kez {

// Gives every script view the two commands; once is enough.
void registerFaultCommands();

}  // namespace kez
