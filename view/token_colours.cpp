#include "view/token_colours.h"

#include <algorithm>
#include <cmath>

namespace kez {

namespace {

constexpr double kReadable = 4.5;

double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// The hue (degrees) and saturation of each class; -1: not a hue of its own.
struct Hue {
    int degrees;
    double saturation;
};
constexpr std::array<Hue, kTokenClassCount> kHues = {{
    {-1, 0},      // Comment: the placeholder text colour
    {25, 0.75},   // String: orange-brown
    {280, 0.55},  // Number: violet
    {185, 0.45},  // Parenthesis: grey-teal
    {215, 0.80},  // Function: blue
    {330, 0.65},  // Reserved: magenta
    {140, 0.65},  // Declared: green
    {-1, 0},      // Unknown: the text colour
}};

// The colour of the hue at the lightness nearest the middle that reads on
// base: darker on a light ground, lighter on a dark one.
QColor readableOn(const QColor& base, int degrees, double saturation)
{
    const bool darkGround = luminance(base) < 0.18;
    QColor best;
    for (int step = 0; step <= 50; ++step) {
        const double lightness = darkGround ? 0.50 + step * 0.01 : 0.50 - step * 0.01;
        const QColor c = QColor::fromHslF(degrees / 360.0, saturation, std::clamp(lightness, 0.0, 1.0));
        best = c;
        if (contrastRatio(c, base) >= kReadable)
            return c;
    }
    return best;
}

// A colour with transparency as it shows over the ground.
QColor over(const QColor& c, const QColor& ground)
{
    const QColor t = c.toRgb(), g = ground.toRgb();
    const double a = t.alphaF();
    const auto mix = [a](double x, double y) { return x * a + y * (1 - a); };
    return QColor::fromRgbF(mix(t.redF(), g.redF()), mix(t.greenF(), g.greenF()), mix(t.blueF(), g.blueF()));
}

int difference(const QColor& a, const QColor& b)
{
    const QColor x = a.toRgb(), y = b.toRgb();
    return std::max({std::abs(x.red() - y.red()), std::abs(x.green() - y.green()), std::abs(x.blue() - y.blue())});
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::array<QColor, kTokenClassCount> tokenColours(const QPalette& palette, QPalette::ColorGroup group)
{
    const QColor base = palette.color(group, QPalette::Base);
    const QColor text = palette.color(group, QPalette::Text);
    std::array<QColor, kTokenClassCount> colours;
    for (int i = 0; i < kTokenClassCount; ++i)
        if (kHues[static_cast<std::size_t>(i)].degrees >= 0)
            colours[static_cast<std::size_t>(i)] =
                readableOn(base, kHues[static_cast<std::size_t>(i)].degrees, kHues[static_cast<std::size_t>(i)].saturation);
    // Comments: the palette's placeholder text where it reads and stands
    // apart from the text, else a greyed olive that does.
    QColor comment = over(palette.color(group, QPalette::PlaceholderText), base);
    if (contrastRatio(comment, base) < kReadable)
        comment = readableOn(base, std::max(0, comment.hslHue()), 0.0);
    if (difference(comment, text) < 48)
        comment = readableOn(base, 70, 0.30);
    colours[static_cast<std::size_t>(TokenClass::Comment)] = comment;
    colours[static_cast<std::size_t>(TokenClass::Unknown)] = text;
    return colours;
}

}  // namespace kez
