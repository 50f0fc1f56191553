#include "app/lock_key_indicators.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>
#include <QWindow>

namespace kez {

namespace {

bool isLockKey(int key)
{
    return key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock;
}

void show(QLabel* label, bool on, const char* text)
{
    if (!label)
        return;
    const QString shown = on ? QString::fromLatin1(text) : QString();
    if (label->text() != shown)
        label->setText(shown);
}

}  // namespace

LockKeyIndicators::LockKeyIndicators(QWidget& window, QLabel* caps, QLabel* num, QLabel* scroll)
    : QObject(&window)
    , m_window(window)
    , m_caps(caps)
    , m_num(num)
    , m_scroll(scroll)
{
    // Key events reach the focus widget, not the main window; its window
    // handle sees every one of them first. It exists once the window is
    // shown; until then the window itself is watched for its showing.
    if (!watchWindowHandle())
        window.installEventFilter(this);
}

bool LockKeyIndicators::watchWindowHandle()
{
    m_handle = m_window.windowHandle();
    if (!m_handle)
        return false;
    m_handle->installEventFilter(this);
    m_window.removeEventFilter(this);
    return true;
}

void LockKeyIndicators::update()
{
    ++m_queries;
    const std::optional<LockKeyState> keys = m_query ? m_query() : std::nullopt;
    show(m_caps, keys && keys->capsLock, "CAP");
    show(m_num, keys && keys->numLock, "NUM");
    show(m_scroll, keys && keys->scrollLock, "SCRL");
}

bool LockKeyIndicators::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (watched == &m_window && watchWindowHandle())
            update();
        break;
    case QEvent::FocusIn:
        if (watched == m_handle)
            update();
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (watched == m_handle && isLockKey(static_cast<QKeyEvent*>(event)->key()))
            update();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kez
