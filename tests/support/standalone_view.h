#pragma once
// A script view or edit control outside any application, with services of
// its own: the real ones until the test points them at its fakes
// (view.services().prompts = …).

#include "view/edit_control.h"
#include "view/kez_editor_view.h"
#include "view/view_services.h"

namespace kez::test {

struct OwnViewServices {
    ViewServices ownServices;
};

// The services come first among the bases, so that they outlive the view.
class StandaloneView : private OwnViewServices, public CKEZEditorView {
public:
    explicit StandaloneView(QWidget* parent = nullptr) : CKEZEditorView(ownServices, parent) {}
};

class StandaloneControl : private OwnViewServices, public EditControl {
public:
    explicit StandaloneControl(QWidget* parent = nullptr) : EditControl(ownServices, parent) {}
};

}  // namespace kez::test
