#pragma once
// Toolbar 128's bitmap as the build drew it (tools/bake_toolbar.cpp): 32-bit
// premultiplied ARGB pixels, row after row, one 16 by 15 picture per button.

#include <cstdint>

namespace kez {

extern const int kToolbarPixelsWidth;
extern const int kToolbarPixelsHeight;
extern const std::uint32_t kToolbarPixels[];

}  // namespace kez
