#pragma once
// Pictures as the build drew them (tools/bake_pictures.cpp), so that the
// program starts with them ready instead of drawing them: 32-bit
// premultiplied ARGB pixels, row after row.

#include <cstdint>

namespace kez {

struct BakedPicture {
    int width;
    int height;
    const std::uint32_t* pixels;
};

// The toolbar's bitmap: one 16 by 15 picture per button, in button order.
extern const BakedPicture kBakedToolbar;
// The title-bar glyphs, side by side in TitleGlyph order (picture_drawing.h).
extern const BakedPicture kBakedTitleGlyphs;
// The sizes the program icon and the script document icon offer.
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The two icons, smallest first; each list ends with a picture of width 0.
// The program icon is baked at every size it offers, since an X11 window
// manager is handed all of them as the main window opens; the document icon
// at the sizes script windows and file lists show.
extern const BakedPicture kBakedProgramIcons[];
extern const BakedPicture kBakedDocumentIcons[];
inline constexpr int kBakedDocumentIconSizes[] = {16, 32, 48, 64};

}  // namespace kez
