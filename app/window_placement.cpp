#include "app/window_placement.h"

#include "app/profile_store.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace kez {

namespace {

// One conversion of the format: like sscanf's %u and %d (leading white
// space, an optional sign, decimal digits), but a number out of range ends
// the reading instead of being undefined.
bool readNumber(const char*& p, bool isUnsigned, long long& out)
{
    const char* s = p;
    while (std::isspace(static_cast<unsigned char>(*s)))
        ++s;
    if (!(std::isdigit(static_cast<unsigned char>(*s)) ||
          ((*s == '-' || *s == '+') && std::isdigit(static_cast<unsigned char>(s[1])))))
        return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s, &end, 10);
    if (errno == ERANGE)
        return false;
    if (isUnsigned) {
        // %u takes a minus sign as the two's complement, as sscanf does.
        if (v < -static_cast<long long>(UINT_MAX) || v > static_cast<long long>(UINT_MAX))
            return false;
        out = static_cast<long long>(static_cast<unsigned>(v));
    } else {
        if (v < INT_MIN || v > INT_MAX)
            return false;
        out = v;
    }
    p = end;
    return true;
}

}  // namespace

bool WindowPlacement::hasUsableRect() const
{
    auto inRange = [](int v) { return v >= -kCoordinateLimit && v <= kCoordinateLimit; };
    return inRange(left) && inRange(top) && inRange(right) && inRange(bottom) && right > left && bottom > top;
}

QRect WindowPlacement::normalRect() const
{
    if (!hasUsableRect())
        return {};
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

std::optional<QRect> fitToScreens(const WindowPlacement& wp, const QList<QRect>& screens, int titleBarHeight)
{
    if (!wp.hasUsableRect())
        return std::nullopt;
    QRect r = wp.normalRect();
    if (screens.isEmpty())
        return r;
    // The screen with the largest part of the window (the frame's title
    // bar counted), else the primary.
    QRect screen = screens.front();
    qint64 best = 0;
    const QRect framed = r.adjusted(0, -titleBarHeight, 0, 0);
    for (const QRect& s : screens) {
        const QRect common = s.intersected(framed);
        const qint64 area = qint64(common.width()) * common.height();
        if (!common.isEmpty() && area > best) {
            best = area;
            screen = s;
        }
    }
    const int title = std::clamp(titleBarHeight, 0, screen.height() / 2);
    r.setWidth(std::min(r.width(), screen.width()));
    r.setHeight(std::min(r.height(), screen.height() - title));
    // The title bar within the screen from top to bottom, and at least this
    // much of it across.
    const int visible = std::min(r.width(), 100);
    const int x = std::clamp(r.left(), screen.left() - r.width() + visible, screen.right() + 1 - visible);
    const int y = std::clamp(r.top(), screen.top() + title, screen.bottom() + 1);
    r.moveTo(x, y);
    return r;
}

QString formatWindowPlacement(const WindowPlacement& wp)
{
    return QString::asprintf("%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", wp.flags, wp.showCmd, wp.minX, wp.minY, wp.maxX,
                             wp.maxY, wp.left, wp.top, wp.right, wp.bottom);
}

std::optional<WindowPlacement> parseWindowPlacement(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    long long v[10];
    for (int i = 0; i < 10; ++i) {
        if (i > 0) {
            if (*p != ',')
                return std::nullopt;
            ++p;
        }
        if (!readNumber(p, i < 2, v[i]))
            return std::nullopt;
    }
    WindowPlacement wp;
    wp.flags = unsigned(v[0]);
    wp.showCmd = unsigned(v[1]);
    wp.minX = int(v[2]);
    wp.minY = int(v[3]);
    wp.maxX = int(v[4]);
    wp.maxY = int(v[5]);
    wp.left = int(v[6]);
    wp.top = int(v[7]);
    wp.right = int(v[8]);
    wp.bottom = int(v[9]);
    return wp;
}

bool ReadWindowPlacement(const ProfileStore& store, WindowPlacement* wp)
{
    const QString text = store.readString(ProfileEntry::WindowPos);
    if (text.isEmpty())
        return false;
    const auto read = parseWindowPlacement(text);
    if (!read)
        return false;
    *wp = *read;
    return true;
}

void WriteWindowPlacement(ProfileStore& store, const WindowPlacement* wp)
{
    store.write(ProfileEntry::WindowPos, formatWindowPlacement(*wp));
}

WindowPlacement currentPlacement(const QWidget& window)
{
    WindowPlacement wp;
    const Qt::WindowStates state = window.windowState();
    wp.showCmd = state & Qt::WindowMinimized   ? show_mode::Minimized
                 : state & Qt::WindowMaximized ? show_mode::Maximized
                                               : show_mode::Normal;
    // The platform has no minimized or maximized position of its own to report.
    const QRect r = window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
    const QRect normal = r.isValid() ? r : window.geometry();
    wp.left = normal.left();
    wp.top = normal.top();
    wp.right = normal.left() + normal.width();
    wp.bottom = normal.top() + normal.height();
    return wp;
}

void applyPlacement(QWidget& window, const WindowPlacement& wp)
{
    // As the platform does when it applies a placement, and more: a window
    // whose rectangle lies on no screen (a screen was removed) is moved onto
    // the primary one, and none is larger than its screen or has its title
    // bar out of reach.
    QList<QRect> screens;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens << screen->availableGeometry();
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    if (const auto r = fitToScreens(wp, screens, title))
        window.setGeometry(*r);
}

}  // namespace kez
