#include "checker_ui/fault_commands.h"

#include "checker_ui/background_check.h"
#include "resources/command_ids.h"
#include "view/kez_editor_view.h"
#include "view/view_command_registry.h"

#include <QApplication>
#include <QStatusTipEvent>

namespace kez {

namespace {

void goToFault(CKEZEditorView& view, bool forward)
{
    BackgroundCheck* check = BackgroundCheck::of(view);
    if (!check)
        return;
    FaultMarks& marks = check->marks();
    const int index = marks.nextFault(forward);
    if (index < 0)
        return;
    marks.goToFault(index);
    // The message pane of the window the view is in shows it, as it shows
    // a command's prompt.
    QStatusTipEvent tip(marks.describe(index));
    QApplication::sendEvent(&view, &tip);
}

void updateFaultCommand(CKEZEditorView& view, int, CommandState& state)
{
    const BackgroundCheck* check = BackgroundCheck::of(view);
    state.enabled = check && check->marks().count() > 0;
}

}  // namespace

void addFaultCommands(ViewCommandRegistry& registry)
{
    registry.add(cmd::NextFault, [](CKEZEditorView& v, int) { goToFault(v, true); }, updateFaultCommand);
    registry.add(cmd::PreviousFault, [](CKEZEditorView& v, int) { goToFault(v, false); }, updateFaultCommand);
}

}  // namespace kez
