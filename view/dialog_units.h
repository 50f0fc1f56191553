#pragma once
// Dialog units: the coordinates of the program's dialog layouts. One
// horizontal unit is a quarter of the dialog font's average character width,
// one vertical unit an eighth of its character height, so a layout grows
// with its font.

#include <QFont>
#include <QRect>
#include <QSize>

namespace kez {

// The font the dialogs are laid out in: "MS Sans Serif" 8 point, or the
// sans-serif face the system puts in its place.
QFont dialogFont();

// Converts between dialog units and pixels for a font.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font = dialogFont());

    int x(int units) const;
    int y(int units) const;
    QRect rect(int x, int y, int width, int height) const;
    QSize size(int width, int height) const;

    int baseWidth() const { return m_baseWidth; }
    int baseHeight() const { return m_baseHeight; }

private:
    int m_baseWidth;   // average character width in pixels
    int m_baseHeight;  // character height in pixels
};

}  // namespace kez
