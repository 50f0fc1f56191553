#pragma once
// The program's pictures, drawn in code (see picture_drawing.cpp).

#include <QImage>

namespace kez {

// The toolbar's bitmap: one 16 by 15 picture per button, in button order.
QImage drawToolbarBitmap();
// The program icon and the script document icon, size by size pixels.
QImage drawProgramIcon(int size);
QImage drawDocumentIcon(int size);

// The small pictures the program's style shows for the toolbar's overflow
// button and the script windows' title-bar commands.
enum class TitleGlyph { ChevronsRight, ChevronsDown, Minimize, Maximize, Restore, Close };
inline constexpr int kTitleGlyphCount = 6;
inline constexpr int kTitleGlyphSize = 16;
// All of them side by side, kTitleGlyphSize pixels square each, in the
// order above: black strokes whose alpha is their coverage.
QImage drawTitleGlyphs();

// The check dialogs' pictures, 32 by 30 in the classic 16-colour palette
// (indexed): a magnifying glass over a page of text lines for Syntax Debug,
// the glass alone for the check report.
inline constexpr int kCheckPictureWidth = 32;
inline constexpr int kCheckPictureHeight = 30;
QImage drawDebugPicture();
QImage drawReportPicture();

}  // namespace kez
