#pragma once
// The program's pictures as icons: the toolbar bitmap cut into its 16 by 15
// button pictures, the program icon, the script document icon and the
// style's title-bar glyphs. The build draws the toolbar, the glyphs and the
// icons' common sizes (baked_pictures.h); other icon sizes are drawn in code
// when first asked for (picture_drawing.h). Both cost less at start-up than
// decoding image files.

#include "resources/picture_drawing.h"

#include <QIcon>

namespace kez {

inline constexpr int kToolbarPictureWidth = 16;
inline constexpr int kToolbarPictureHeight = 15;

// The picture of id's toolbar button, also shown beside its menu items; a null
// icon when the command has no button. On a dark ground the picture's black
// and dark gray strokes, which would vanish there, are drawn light.
QIcon commandIcon(int id, bool darkGround = false);
// Whether the application's windows are dark (a dark desktop theme).
bool hasDarkGround();
// The program icon and the script document icon, drawn at any
// size a window asks for.
QIcon programIcon();
QIcon documentIcon();
// A title-bar glyph, 16 by 16, in color.
QIcon titleGlyphIcon(TitleGlyph glyph, const QColor& color);

}  // namespace kez
