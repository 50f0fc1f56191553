#include "check_command.h"

#include "checker.h"
#include "dialog_check_ui.h"
#include "edit_operations.h"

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
    BusyCursor busy;
    CheckSyntax(view, ui, debug);
}

}  // namespace kez
