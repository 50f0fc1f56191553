// The program's pictures, drawn in code: the toolbar bitmap (one 16 by 15
// picture per button of the toolbar, in button order), the program icon,
// the script document icon, the style's title-bar glyphs and the check
// dialogs' pictures. The build draws them all once (tools/bake_pictures.cpp):
// the toolbar, the glyphs and the icons' common sizes baked into the program,
// which draws other icon sizes when asked; the installed icons and the check
// dialogs' pictures as PNGs.

#include "resources/picture_drawing.h"

#include "resources/toolbar_buttons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace kez {

namespace {

// One palette for every picture.
const QColor kInk(0x26, 0x32, 0x3d);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kPaperShade(0xd5, 0xdd, 0xe6);
const QColor kText(0x8a, 0x97, 0xa5);
const QColor kBlue(0x2f, 0x6f, 0xc0);
const QColor kLightBlue(0xa8, 0xc8, 0xf0);
const QColor kYellow(0xf2, 0xc4, 0x4f);
const QColor kYellowDark(0xc9, 0x93, 0x1e);
const QColor kRed(0xc8, 0x3c, 0x3c);
const QColor kGreen(0x2e, 0x9a, 0x45);
const QColor kGray(0x9a, 0xa4, 0xae);

constexpr int kW = 16;
constexpr int kH = 15;

void line(QPainter& p, QColor c, int x1, int y1, int x2, int y2)
{
    p.setPen(c);
    p.drawLine(x1, y1, x2, y2);
}

// A filled box with a one-pixel outline, corners inclusive.
void box(QPainter& p, int x1, int y1, int x2, int y2, QColor fill, QColor outline = kInk)
{
    p.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), outline);
    if (x2 - x1 > 1 && y2 - y1 > 1)
        p.fillRect(QRect(QPoint(x1 + 1, y1 + 1), QPoint(x2 - 1, y2 - 1)), fill);
}

void polygon(QPainter& p, std::initializer_list<QPointF> pts, QColor fill, QColor outline)
{
    p.setPen(outline.isValid() ? QPen(outline, 1) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawPolygon(std::vector<QPointF>(pts).data(), int(pts.size()));
    p.setBrush(Qt::NoBrush);
}

// A page with a folded top-right corner.
void page(QPainter& p, int x1, int y1, int x2, int y2, bool textLines)
{
    const int f = 3;
    polygon(p, {QPointF(x1, y1), QPointF(x2 - f, y1), QPointF(x2, y1 + f), QPointF(x2, y2), QPointF(x1, y2)},
            kPaper, kInk);
    polygon(p, {QPointF(x2 - f, y1), QPointF(x2 - f, y1 + f), QPointF(x2, y1 + f)}, kPaperShade, kInk);
    if (textLines)
        for (int y = y1 + f + 2; y < y2 - 1; y += 2)
            line(p, kText, x1 + 2, y, x2 - 2, y);
}

void floppy(QPainter& p, int x, int y, int s)
{
    box(p, x, y, x + s, y + s, kBlue);
    p.fillRect(QRect(x + 2, y + 1, s - 3, s / 2 - 1), kPaper);
    line(p, kText, x + 3, y + 2, x + s - 3, y + 2);
    p.fillRect(QRect(x + 3, y + s - s / 3, s - 5, s / 3), kGray);
    p.fillRect(QRect(x + s - 4, y + s - s / 3 + 1, 1, s / 3 - 1), kInk);
}

void textLines(QPainter& p, std::initializer_list<std::pair<int, int>> rows)
{
    // rows: (y, left x); every row ends at x = 14.
    for (auto [y, x] : rows)
        line(p, kInk, x, y, 14, y);
}

void parentheses(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kInk, 1.7));
    p.drawArc(QRectF(1.5, 0.5, 6, 13.5), 100 * 16, 160 * 16);
    p.drawArc(QRectF(8.5, 0.5, 6, 13.5), -80 * 16, 160 * 16);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void magnifier(QPainter& p, qreal cx, qreal cy, qreal r, qreal handle)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx + r * 0.7, cy + r * 0.7), QPointF(cx + r * 0.7 + handle, cy + r * 0.7 + handle));
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kLightBlue);
    p.drawEllipse(QPointF(cx, cy), r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kPaper, 1.0));
    p.drawArc(QRectF(cx - r + 1.5, cy - r + 1.5, 2 * r - 3, 2 * r - 3), 100 * 16, 70 * 16);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void undoArrow(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.moveTo(5, 5);
    path.lineTo(9.5, 5);
    path.quadTo(14, 5, 14, 9);
    path.quadTo(14, 13, 9.5, 13);
    path.lineTo(6, 13);
    p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(path);
    polygon(p, {QPointF(0.5, 5), QPointF(6, 0.5), QPointF(6, 9.5)}, kBlue, QColor());
    p.setRenderHint(QPainter::Antialiasing, false);
}

using Draw = std::function<void(QPainter&)>;

// Each button's picture, by its command; the bitmap puts them in the
// toolbar's order.
const std::vector<std::pair<int, Draw>>& toolbarPictures()
{
    static const std::vector<std::pair<int, Draw>> pictures = {
        {cmd::New, [](QPainter& p) {
            page(p, 3, 0, 13, 14, false);
            p.fillRect(QRect(5, 6, 5, 1), kBlue);
            p.fillRect(QRect(7, 4, 1, 5), kBlue);
        }},
        {cmd::Open, [](QPainter& p) {
            polygon(p, {QPointF(0.5, 2.5), QPointF(5.5, 2.5), QPointF(6.5, 3.5), QPointF(12.5, 3.5),
                        QPointF(12.5, 13.5), QPointF(0.5, 13.5)}, kYellowDark, kInk);
            polygon(p, {QPointF(3.5, 6.5), QPointF(15.5, 6.5), QPointF(12.5, 13.5), QPointF(0.5, 13.5)},
                    kYellow, kInk);
        }},
        {cmd::Save, [](QPainter& p) { floppy(p, 1, 1, 13); }},
        {cmd::SaveAll, [](QPainter& p) {
            floppy(p, 5, 0, 10);
            floppy(p, 0, 4, 10);
        }},
        {cmd::Undo, [](QPainter& p) { undoArrow(p); }},
        {cmd::Cut, [](QPainter& p) {
            line(p, kInk, 5, 9, 10, 0);
            line(p, kInk, 10, 9, 5, 0);
            line(p, kGray, 6, 9, 10, 1);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(kRed, 1.6));
            p.drawEllipse(QPointF(4, 11.5), 2.4, 2.4);
            p.drawEllipse(QPointF(11, 11.5), 2.4, 2.4);
            p.setRenderHint(QPainter::Antialiasing, false);
        }},
        {cmd::Copy, [](QPainter& p) {
            page(p, 1, 0, 9, 10, true);
            page(p, 6, 4, 14, 14, true);
        }},
        {cmd::Paste, [](QPainter& p) {
            box(p, 1, 2, 11, 14, kYellowDark);
            box(p, 4, 0, 8, 3, kGray);
            page(p, 6, 5, 15, 14, true);
        }},
        {cmd::Delete, [](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(kRed, 2.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3.5, 2.5), QPointF(12.5, 11.5));
            p.drawLine(QPointF(12.5, 2.5), QPointF(3.5, 11.5));
            p.setRenderHint(QPainter::Antialiasing, false);
        }},
        {cmd::Find, [](QPainter& p) { magnifier(p, 6, 6, 4.5, 5); }},
        {cmd::FindNext, [](QPainter& p) {
            magnifier(p, 5, 5, 3.8, 4);
            polygon(p, {QPointF(10.5, 8.5), QPointF(15.5, 11.5), QPointF(10.5, 14.5)}, kGreen, QColor());
            p.fillRect(QRect(8, 11, 3, 1), kGreen);
        }},
        {cmd::Replace, [](QPainter& p) {
            box(p, 0, 0, 6, 6, kLightBlue);
            box(p, 9, 8, 15, 14, kBlue);
            line(p, kGreen, 3, 8, 3, 11);
            line(p, kGreen, 4, 11, 6, 11);
            polygon(p, {QPointF(6, 8.5), QPointF(8.5, 11), QPointF(6, 13.5)}, kGreen, QColor());
        }},
        {cmd::DecreaseIndent, [](QPainter& p) {
            textLines(p, {{1, 1}, {4, 7}, {7, 7}, {10, 7}, {13, 1}});
            polygon(p, {QPointF(0.5, 7), QPointF(5, 3.5), QPointF(5, 10.5)}, kBlue, QColor());
        }},
        {cmd::IncreaseIndent, [](QPainter& p) {
            textLines(p, {{1, 1}, {4, 7}, {7, 7}, {10, 7}, {13, 1}});
            polygon(p, {QPointF(5.5, 7), QPointF(1, 3.5), QPointF(1, 10.5)}, kBlue, QColor());
        }},
        // Reset (automatic indentation back to the margin)
        {cmd::ResetIndent, [](QPainter& p) {
            textLines(p, {{1, 8}, {4, 8}, {7, 8}, {10, 8}, {13, 8}});
            p.fillRect(QRect(0, 2, 2, 11), kBlue);
            polygon(p, {QPointF(2, 7), QPointF(6.5, 3.5), QPointF(6.5, 10.5)}, kBlue, QColor());
        }},
        {cmd::SyntaxCheck, [](QPainter& p) {
            parentheses(p);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(std::vector<QPointF>{QPointF(5, 7.5), QPointF(7, 10), QPointF(11, 3.5)}.data(), 3);
            p.setRenderHint(QPainter::Antialiasing, false);
        }},
        // Syntax Debug (line by line)
        {cmd::SyntaxDebug, [](QPainter& p) {
            parentheses(p);
            line(p, kText, 8, 4, 10, 4);
            line(p, kInk, 8, 7, 11, 7);
            line(p, kText, 8, 10, 10, 10);
            polygon(p, {QPointF(4.5, 4.5), QPointF(7.5, 7), QPointF(4.5, 9.5)}, kRed, QColor());
        }},
        {cmd::About, [](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(kInk, 1));
            p.setBrush(kBlue);
            p.drawEllipse(QRectF(1, 0.5, 14, 14));
            p.setRenderHint(QPainter::Antialiasing, false);
            p.fillRect(QRect(7, 3, 2, 2), kPaper);
            p.fillRect(QRect(7, 6, 2, 6), kPaper);
            p.fillRect(QRect(6, 6, 1, 1), kPaper);
            p.fillRect(QRect(6, 11, 4, 1), kPaper);
        }},
    };
    return pictures;
}

// An eighth note between parentheses, in a unit box of 100 by 100.
void noteMark(QPainter& p, QColor c, qreal penWidth)
{
    p.setPen(QPen(c, penWidth, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(14, 14, 24, 72), 110 * 16, 140 * 16);
    p.drawArc(QRectF(62, 14, 24, 72), -70 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.save();
    p.translate(44, 70);
    p.rotate(-22);
    p.drawEllipse(QRectF(-11, -8, 22, 16));
    p.restore();
    p.fillRect(QRectF(52.5, 22, penWidth * 0.8, 47), c);
    QPainterPath flag;
    flag.moveTo(52.5, 22);
    flag.cubicTo(54, 36, 70, 36, 66, 56);
    flag.cubicTo(64, 44, 58, 40, 52.5, 38);
    flag.closeSubpath();
    p.drawPath(flag);
    p.setBrush(Qt::NoBrush);
}

void chevronsRight(QPainter& p)
{
    for (qreal x : {4.5, 8.5}) {
        const QPointF pts[] = {QPointF(x, 4.5), QPointF(x + 3, 8), QPointF(x, 11.5)};
        p.drawPolyline(pts, 3);
    }
}

void chevronsDown(QPainter& p)
{
    p.translate(16, 0);
    p.rotate(90);
    chevronsRight(p);
}

void minimize(QPainter& p) { p.drawLine(QPointF(4, 11.5), QPointF(12, 11.5)); }
void maximize(QPainter& p) { p.drawRect(QRectF(3.5, 3.5, 9, 9)); }
void restore(QPainter& p)
{
    p.drawRect(QRectF(3.5, 6.5, 6, 6));
    const QPointF back[] = {QPointF(6.5, 6.5), QPointF(6.5, 3.5), QPointF(12.5, 3.5), QPointF(12.5, 9.5),
                            QPointF(9.5, 9.5)};
    p.drawPolyline(back, 5);
}
void closeCross(QPainter& p)
{
    p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
    p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
}

// A colour picture with nothing on it yet.
QImage transparentImage(int width, int height)
{
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// An icon size by size pixels, drawn on a 100 by 100 grid: paint gets the
// painter and the outline's width on that grid, one pixel at small sizes.
template <class Paint>
QImage drawIcon(int size, Paint paint)
{
    QImage img = transparentImage(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size / 100.0, size / 100.0);
    paint(p, size <= 24 ? 100.0 / size : 2.0);
    return img;
}

}  // namespace

QImage drawProgramIcon(int size)
{
    return drawIcon(size, [size](QPainter& p, qreal outline) {
        QLinearGradient g(0, 0, 0, 100);
        g.setColorAt(0, kBlue.lighter(125));
        g.setColorAt(1, kBlue.darker(125));
        p.setPen(QPen(kInk, outline));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(3, 3, 94, 94), 18, 18);
        noteMark(p, kPaper, size <= 24 ? 11 : 8);
    });
}

QImage drawDocumentIcon(int size)
{
    return drawIcon(size, [size](QPainter& p, qreal outline) {
        QPainterPath sheet;
        sheet.moveTo(14, 2);
        sheet.lineTo(64, 2);
        sheet.lineTo(88, 26);
        sheet.lineTo(88, 98);
        sheet.lineTo(14, 98);
        sheet.closeSubpath();
        p.setPen(QPen(kInk, outline));
        p.setBrush(kPaper);
        p.drawPath(sheet);
        p.setBrush(kPaperShade);
        p.drawPolygon(QPolygonF({QPointF(64, 2), QPointF(64, 26), QPointF(88, 26)}));
        p.save();
        p.translate(20, 34);
        p.scale(0.62, 0.62);
        noteMark(p, kBlue, size <= 24 ? 14 : 9);
        p.restore();
    });
}

QImage drawToolbarBitmap()
{
    std::vector<const Draw*> inOrder;
    for (int id : kToolbarButtons) {
        if (id == 0)
            continue;
        const auto& pictures = toolbarPictures();
        const auto it = std::find_if(pictures.begin(), pictures.end(), [id](const auto& entry) { return entry.first == id; });
        inOrder.push_back(it == pictures.end() ? nullptr : &it->second);  // no picture: an empty place
    }
    QImage strip = transparentImage(kW * int(inOrder.size()), kH);
    for (size_t i = 0; i < inOrder.size(); ++i) {
        if (!inOrder[i])
            continue;
        QPainter p(&strip);
        p.setViewport(int(i) * kW, 0, kW, kH);
        p.setWindow(0, 0, kW, kH);
        p.setClipRect(0, 0, kW, kH);
        (*inOrder[i])(p);
    }
    return strip;
}

QImage drawTitleGlyphs()
{
    using Glyph = void (*)(QPainter&);
    static constexpr Glyph kGlyphs[kTitleGlyphCount] = {chevronsRight, chevronsDown, minimize,
                                                         maximize,      restore,      closeCross};
    QImage strip = transparentImage(kTitleGlyphSize * kTitleGlyphCount, kTitleGlyphSize);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int i = 0; i < kTitleGlyphCount; ++i) {
        p.save();
        p.translate(i * kTitleGlyphSize, 0);
        p.setClipRect(0, 0, kTitleGlyphSize, kTitleGlyphSize);
        kGlyphs[i](p);
        p.restore();
    }
    return strip;
}

namespace {

// The check dialogs' pictures are indexed pictures in the classic 16-colour
// palette, drawn pixel by pixel.
namespace classic {

constexpr int kW = kCheckPictureWidth;
constexpr int kH = kCheckPictureHeight;

enum Colour : uchar {
    Black = 0, Maroon = 1, Olive = 3, Silver = 7, Gray = 8, Blue = 12, Aqua = 14, White = 15
};

const QList<QRgb> kPalette = {
    qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00), qRgb(0x80, 0x80, 0x00),
    qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80), qRgb(0x00, 0x80, 0x80), qRgb(0xc0, 0xc0, 0xc0),
    qRgb(0x80, 0x80, 0x80), qRgb(0xff, 0x00, 0x00), qRgb(0x00, 0xff, 0x00), qRgb(0xff, 0xff, 0x00),
    qRgb(0x00, 0x00, 0xff), qRgb(0xff, 0x00, 0xff), qRgb(0x00, 0xff, 0xff), qRgb(0xff, 0xff, 0xff),
};

QImage canvas()
{
    QImage img(kW, kH, QImage::Format_Indexed8);
    img.setColorTable(kPalette);
    img.fill(uint(Silver));
    return img;
}

void set(QImage& img, int x, int y, Colour c)
{
    img.scanLine(y)[x] = c;
}

// Corners inclusive, clipped to the picture.
void rect(QImage& img, int x0, int y0, int x1, int y1, Colour c)
{
    for (int y = std::max(0, y0); y <= std::min(kH - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(kW - 1, x1); ++x)
            set(img, x, y, c);
}

struct TextLine {
    int y, left, right;
};

// A sheet with a folded top-right corner, a drop shadow and text lines.
void sheet(QImage& img, int x0, int y0, int x1, int y1, std::initializer_list<TextLine> lines)
{
    const int fold = 5;
    rect(img, x0 + 1, y0 + 1, x1 + 1, y1 + 1, Gray);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (x - (x1 - fold) > y - y0)  // the cut-off corner
                continue;
            const bool edge = x == x0 || x == x1 || y == y0 || y == y1 || x - (x1 - fold) == y - y0;
            set(img, x, y, edge ? Black : White);
        }
    }
    // The folded-over flap.
    for (int y = y0; y <= y0 + fold; ++y) {
        for (int x = x1 - fold; x <= x1; ++x) {
            const int d = x - (x1 - fold);
            if (d <= y - y0)
                set(img, x, y, x == x1 - fold || y == y0 + fold || d == y - y0 ? Black : Silver);
        }
    }
    for (const TextLine& l : lines)
        rect(img, l.left, l.y, l.right, l.y, Gray);
}

// A round lens with a dark rim and a handle towards the bottom right;
// inside(x, y) is the colour seen through the lens at a pixel, or Aqua
// for plain glass.
void lens(QImage& img, double cx, double cy, double r, double handle,
          const std::function<Colour(int, int)>& inside)
{
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d <= r - 1.6)
                set(img, x, y, inside(x, y));
            else if (d <= r - 0.6)  // the rim: lit on the upper left, in shade on the lower right
                set(img, x, y, (x - cx) + (y - cy) < -r * 0.5 ? Silver : Gray);
            else if (d <= r + 0.5)
                set(img, x, y, Black);
        }
    }
    // A glint on the glass.
    const double gx = cx - r * 0.45, gy = cy - r * 0.45;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (std::hypot(x - gx, y - gy) <= std::max(1.0, r * 0.18))
                set(img, x, y, White);
    // The handle: a thick bar along the diagonal, outlined in black.
    const double u = 1 / std::sqrt(2.0);
    const double sx = cx + u * (r + 0.5), sy = cy + u * (r + 0.5);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const double px = x - sx, py = y - sy;
            const double along = px * u + py * u;
            const double across = -px * u + py * u;
            if (along < -0.5 || along > handle || std::abs(across) > 2.4)
                continue;
            if (std::abs(across) > 1.5 || along > handle - 0.9)
                set(img, x, y, Black);
            else if (along < 2.0)
                set(img, x, y, Gray);  // the metal collar
            else
                set(img, x, y, across > 0 ? Maroon : Olive);
        }
    }
}

}  // namespace classic

}  // namespace

QImage drawDebugPicture()
{
    using namespace classic;
    QImage img = canvas();
    sheet(img, 2, 1, 18, 27, {{6, 4, 12}, {9, 4, 14}, {12, 4, 15}, {15, 4, 11}, {18, 4, 15}, {21, 4, 13}, {24, 4, 9}});
    const double cx = 17.5, cy = 14.5, r = 7.5;
    // The page's lines, magnified: thicker and in ink blue.
    lens(img, cx, cy, r, 7.5, [cx](int x, int y) {
        const bool onLine = ((y - 1) % 4 == 0 || (y - 1) % 4 == 1) && y >= 3 && y <= 26;
        return onLine && x < cx + 4 ? Blue : Aqua;
    });
    return img;
}

QImage drawReportPicture()
{
    using namespace classic;
    QImage img = canvas();
    lens(img, 12.5, 11.5, 10.0, 9.0, [](int, int) { return Aqua; });
    return img;
}

}  // namespace kez
