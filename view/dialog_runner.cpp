#include "view/dialog_runner.h"

#include <QDialog>

namespace kez {

int ModalDialogRunner::run(QDialog& dialog)
{
    return dialog.exec();
}

}  // namespace kez
