#pragma once
// The program's pictures as icons: the toolbar bitmap cut into its 16 by 15
// button pictures, the program icon and the script document icon. The
// toolbar bitmap is drawn by the build (toolbar_pixels.h); the two icons are
// drawn in code at each size when first asked for (picture_drawing.h). Both
// cost less at start-up than decoding image files.

#include <QIcon>

namespace kez {

inline constexpr int kToolbarPictureWidth = 16;
inline constexpr int kToolbarPictureHeight = 15;

// The picture of id's toolbar button, also shown beside its menu items; a null
// icon when the command has no button.
QIcon commandIcon(int id);
// The program icon (icon 128) and the script document icon, drawn at any
// size a window asks for.
QIcon programIcon();
QIcon documentIcon();

}  // namespace kez
