#include "program_style.h"

#include "pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace kez {

namespace {

using Glyph = void (*)(QPainter&);

// 16 by 16 pictures in the button text colour.
QIcon drawn(Glyph glyph, const QColor& color)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    glyph(p);
    return QIcon(pm);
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

Glyph glyphFor(QStyle::StandardPixmap sp)
{
    switch (sp) {
    case QStyle::SP_ToolBarHorizontalExtensionButton: return chevronsRight;
    case QStyle::SP_ToolBarVerticalExtensionButton: return chevronsDown;
    case QStyle::SP_TitleBarMinButton: return minimize;
    case QStyle::SP_TitleBarMaxButton: return maximize;
    case QStyle::SP_TitleBarNormalButton: return restore;
    case QStyle::SP_TitleBarCloseButton: return closeCross;
    default: return nullptr;
    }
}

}  // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    // The window-menu button of a window without an icon of its own.
    if (standardIcon == SP_TitleBarMenuButton)
        return programIcon();
    if (Glyph glyph = glyphFor(standardIcon)) {
        const QColor color = widget ? widget->palette().color(QPalette::ButtonText) : QColor(Qt::black);
        return drawn(glyph, color);
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

}  // namespace kez
