// X11 headers stay in this file: their macros (None, Bool, Status, ...)
// clash with Qt's names.
#include "app/lock_keys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace kez {

namespace {

// Where the keymap keeps the three indicators. Looking them up takes a round
// trip to the X server each, so it is done once per display; the state of
// all indicators then comes in one request.
struct Indicators {
    Display* display = nullptr;
    int caps = -1;
    int num = -1;
    int scroll = -1;
};

int indicatorIndex(Display* display, const char* name)
{
    const Atom atom = XInternAtom(display, name, True);
    int index = -1;
    if (atom == 0 || !XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr))
        return -1;
    return index;
}

const Indicators& indicatorsOf(Display* display)
{
    static Indicators cached;
    if (cached.display != display) {
        cached.display = display;
        cached.caps = indicatorIndex(display, "Caps Lock");
        cached.num = indicatorIndex(display, "Num Lock");
        // Not every keymap names a Scroll Lock indicator; then it reads as off.
        cached.scroll = indicatorIndex(display, "Scroll Lock");
    }
    return cached;
}

bool lit(unsigned state, int index)
{
    return index >= 0 && index < 32 && (state >> index) & 1U;
}

}  // namespace

std::optional<LockKeyState> queryLockKeys()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    const Indicators& indicators = indicatorsOf(display);
    unsigned state = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success)
        return LockKeyState{};
    LockKeyState keys;
    keys.capsLock = lit(state, indicators.caps);
    keys.numLock = lit(state, indicators.num);
    keys.scrollLock = lit(state, indicators.scroll);
    return keys;
}

}  // namespace kez
