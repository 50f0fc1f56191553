#pragma once
// The program's pictures from resources/pictures (pictures.qrc): the toolbar
// bitmap cut into its 16 by 15 button pictures, the program icon and the
// script document icon.

#include <QIcon>
#include <QPixmap>

namespace kez {

inline constexpr int kToolbarPictureWidth = 16;
inline constexpr int kToolbarPictureHeight = 15;

// The picture of id's toolbar button, also shown beside its menu items; a null
// icon when the command has no button.
QIcon commandIcon(int id);
// The program icon (icon 128) and the script document icon, at every size drawn.
QIcon programIcon();
QIcon documentIcon();

}  // namespace kez
