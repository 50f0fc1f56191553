#include "check_command.h"

#include "checker.h"
#include "command_ids.h"
#include "dialog_check_ui.h"
#include "edit_operations.h"
#include "kezeditorview.h"
#include "temporary_line_break.h"

#include <QApplication>

namespace kez {

namespace {

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

void RunSyntaxCheckCommand(EditOperations& view, bool debug)
{
    DialogCheckUi ui(dynamic_cast<QWidget*>(&view));
    TemporaryLineBreak text(view);
    BusyCursor busy;
    CheckSyntax(text, ui, debug);
}

void OnSyntaxCheck(CKEZEditorView& view)
{
    RunSyntaxCheckCommand(view, false);
}

void OnSyntaxDebug(CKEZEditorView& view)
{
    RunSyntaxCheckCommand(view, true);
}

void registerCheckCommands()
{
    static const bool once = [] {
        CKEZEditorView::registerCommand(cmd::SyntaxCheck, [](CKEZEditorView& v, int) { OnSyntaxCheck(v); });
        CKEZEditorView::registerCommand(cmd::SyntaxDebug, [](CKEZEditorView& v, int) { OnSyntaxDebug(v); });
        return true;
    }();
    (void)once;
}

}  // namespace kez
