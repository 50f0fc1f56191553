#pragma once
// The main window's placement record and its text in "Settings" / "WindowPos":
// "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d" = flags, show mode, minimized position x,y,
// maximized position x,y, normal rectangle left,top,right,bottom (right and
// bottom exclusive, screen coordinates).

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace kez {

class ProfileStore;

// The platform's show modes: what the program is started with, what the
// placement record and the script windows' "Window State" store.
namespace show_mode {
inline constexpr int Normal = 1;
inline constexpr int Minimized = 2;
inline constexpr int Maximized = 3;
inline constexpr int Minimize = 6;
inline constexpr int MinimizedNotActive = 7;
}  // namespace show_mode

struct WindowPlacement {
    static constexpr unsigned kRestoreToMaximized = 2;  // flag

    unsigned flags = 0;
    unsigned showCmd = show_mode::Normal;
    int minX = -1, minY = -1;
    int maxX = -1, maxY = -1;
    int left = 0, top = 0, right = 0, bottom = 0;

    // Coordinates beyond this are no placement of any screen arrangement; the
    // rectangle's numbers are checked against it before any arithmetic.
    static constexpr int kCoordinateLimit = 1 << 24;
    bool hasUsableRect() const;
    // The normal rectangle; an empty one when !hasUsableRect().
    QRect normalRect() const;
    bool operator==(const WindowPlacement&) const = default;
};

// The ten numbers in the stored format.
QString formatWindowPlacement(const WindowPlacement& wp);
// Reads ten numbers from the start of text in the stored format; anything
// after the tenth is ignored. nullopt when fewer than ten can be read.
std::optional<WindowPlacement> parseWindowPlacement(const QString& text);

// The profile entry; false (wp untouched) when there is no usable placement.
bool ReadWindowPlacement(const ProfileStore& store, WindowPlacement* wp);
void WriteWindowPlacement(ProfileStore& store, const WindowPlacement* wp);

// The rectangle a stored normal rectangle is shown at: at most the size of
// the available area of the screen it is mostly on (the first of screens,
// the primary, when it is on none), and moved so that its title bar, the
// titleBarHeight above its top, lies on that screen with at least a part of
// its width. nullopt when the placement has no usable rectangle.
std::optional<QRect> fitToScreens(const WindowPlacement& wp, const QList<QRect>& screens, int titleBarHeight);

// The window's placement as it stands, and applying one before the first
// showing (the show mode is the caller's to carry out).
WindowPlacement currentPlacement(const QWidget& window);
void applyPlacement(QWidget& window, const WindowPlacement& wp);

}  // namespace kez
