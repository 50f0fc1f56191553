#pragma once
// What the benchmarks of the script view share: the offscreen platform, and
// keys sent straight to a widget, without the event loop.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kez::bench {

// The offscreen platform unless QT_QPA_PLATFORM names one; before the
// QApplication is made.
inline void useOffscreenUnlessNamed()
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
}

// One key pressed and released on w.
inline void sendKey(QWidget& w, int key, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(&w, &release);
}

}  // namespace kez::bench
