#pragma once
// The Replace dialog: search and replacement texts, the direction and
// "Match case", and the three command buttons that each close it with their
// own id.

#include "view/find_dialog.h"

namespace kez {

class ReplaceDialog final : public SearchDialogBase {
    Q_OBJECT
public:
    explicit ReplaceDialog(QWidget* parent = nullptr);

    static std::span<const DialogControl> layout();

protected:
    void updateButtons() override;
};

}  // namespace kez
