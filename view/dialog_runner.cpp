#include "view/dialog_runner.h"

#include <QDialog>

namespace kez {

namespace {

class ModalRunner final : public DialogRunner {
public:
    int run(QDialog& dialog) override { return dialog.exec(); }
};

DialogRunner* g_installed = nullptr;

}  // namespace

DialogRunner& dialogRunner()
{
    static ModalRunner modal;
    return g_installed ? *g_installed : modal;
}

DialogRunner* setDialogRunner(DialogRunner* runner)
{
    DialogRunner* const before = g_installed;
    g_installed = runner;
    return before;
}

}  // namespace kez
