// X11 headers stay in this file: their macros (None, Bool, Status, ...)
// clash with Qt's names.
#include "lock_keys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace kez {

std::optional<LockKeyState> queryLockKeys()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    LockKeyState state;
    auto named = [display](const char* name) {
        const Atom atom = XInternAtom(display, name, True);
        Bool on = False;
        if (atom == 0 || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
            return false;
        return on == True;
    };
    state.capsLock = named("Caps Lock");
    state.numLock = named("Num Lock");
    // Not every keymap names a Scroll Lock indicator; then it reads as off.
    state.scrollLock = named("Scroll Lock");
    return state;
}

}  // namespace kez
