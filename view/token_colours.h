#pragma once
// The colours of the checker's token classes (analysis.h) for a script
// view, taken from its palette: each class has a hue of its own, and its
// lightness is chosen against the palette's base colour so that the text
// stays readable on a light ground and on a dark one alike (a contrast
// ratio of at least 4.5 to 1). Comments follow the palette's placeholder
// text where it reads; unknown words keep the plain text colour.

#include "checker/analysis.h"

#include <QColor>
#include <QPalette>

#include <array>

namespace kez {

inline constexpr int kTokenClassCount = static_cast<int>(TokenClass::Unknown) + 1;

// The contrast ratio of two colours (1 to 21), by their relative luminance.
double contrastRatio(const QColor& a, const QColor& b);

// One colour per token class, by TokenClass value, for text on palette's
// Base in group.
std::array<QColor, kTokenClassCount> tokenColours(const QPalette& palette,
                                                  QPalette::ColorGroup group = QPalette::Active);

}  // namespace kez
