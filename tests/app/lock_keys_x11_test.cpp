// CAP, NUM and SCRL from the keyboard's real lock state. Under X11 (run by
// the kez_lock_keys_under_x11 test through xvfb-run) the lock modifiers are set
// through XKB, the lock key's press reaches the window as it would from the
// keyboard, and the panes must follow with no event loop running; under the
// offscreen platform the state is unknown and the panes stay blank. X11
// headers stay in this file.

#include "tests/app/app_fixture.h"

#include "app/lock_keys.h"
#include "resources/command_ids.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include <X11/XKBlib.h>
// Names of Qt's event types.
#undef KeyPress
#undef KeyRelease

using namespace kez;
using namespace kez::test;

namespace {

Display* x11Display()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

void lockModifiers(unsigned mask, bool on)
{
    Display* d = x11Display();
    XkbLockModifiers(d, XkbUseCoreKbd, mask, on ? mask : 0);
    XSync(d, False);
}

// What the windowing system delivers when a lock key goes down and up.
void pressLockKey(QWidget& window, Qt::Key key)
{
    QWindow* handle = window.windowHandle();
    ASSERT_NE(handle, nullptr);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &event);
    }
}

class LockKeysTest : public AppFixture {};

TEST_F(LockKeysTest, UnknownWithoutAWindowingSystemThatTellsIt)
{
    if (x11Display())
        GTEST_SKIP() << "runs under the offscreen platform";
    EXPECT_FALSE(queryLockKeys().has_value());
}

TEST_F(LockKeysTest, PanesFollowTheLockStateUnderX11)
{
    if (!x11Display())
        GTEST_SKIP() << "needs an X server (kez_lock_keys_under_x11 runs it under xvfb-run)";
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    lockModifiers(LockMask, true);
    lockModifiers(Mod2Mask, false);
    pressLockKey(frame(), Qt::Key_CapsLock);
    ASSERT_TRUE(queryLockKeys().has_value());
    EXPECT_TRUE(queryLockKeys()->capsLock);
    EXPECT_EQ(frame().GetPaneText(cmd::PaneCaps), "CAP");
    EXPECT_EQ(frame().GetPaneText(cmd::PaneNum), "");

    lockModifiers(LockMask, false);
    lockModifiers(Mod2Mask, true);
    pressLockKey(frame(), Qt::Key_NumLock);
    EXPECT_EQ(frame().GetPaneText(cmd::PaneCaps), "");
    EXPECT_EQ(frame().GetPaneText(cmd::PaneNum), "NUM");
    lockModifiers(Mod2Mask, false);
}

}  // namespace
