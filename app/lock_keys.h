#pragma once
// The keyboard's Caps Lock, Num Lock and Scroll Lock state, where the
// windowing system tells it (X11 through XKB); nothing elsewhere, for
// instance under the offscreen platform.

#include <optional>

namespace kez {

struct LockKeyState {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

std::optional<LockKeyState> queryLockKeys();

}  // namespace kez
