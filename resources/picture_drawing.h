#pragma once
// The program's pictures, drawn in code (see picture_drawing.cpp).

#include <QImage>

namespace kez {

// Toolbar 128's bitmap: one 16 by 15 picture per button, in button order.
QImage drawToolbarBitmap();
// The program icon (icon 128) and the script document icon, size by size pixels.
QImage drawProgramIcon(int size);
QImage drawDocumentIcon(int size);

}  // namespace kez
