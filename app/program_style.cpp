#include "app/program_style.h"

#include "resources/pictures.h"

#include <QWidget>

#include <optional>

namespace kez {

namespace {

std::optional<TitleGlyph> glyphFor(QStyle::StandardPixmap sp)
{
    switch (sp) {
    case QStyle::SP_ToolBarHorizontalExtensionButton: return TitleGlyph::ChevronsRight;
    case QStyle::SP_ToolBarVerticalExtensionButton: return TitleGlyph::ChevronsDown;
    case QStyle::SP_TitleBarMinButton: return TitleGlyph::Minimize;
    case QStyle::SP_TitleBarMaxButton: return TitleGlyph::Maximize;
    case QStyle::SP_TitleBarNormalButton: return TitleGlyph::Restore;
    case QStyle::SP_TitleBarCloseButton: return TitleGlyph::Close;
    default: return std::nullopt;
    }
}

}  // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    // The window-menu button of a window without an icon of its own.
    if (standardIcon == SP_TitleBarMenuButton)
        return programIcon();
    if (const auto glyph = glyphFor(standardIcon)) {
        const QColor color = widget ? widget->palette().color(QPalette::ButtonText) : QColor(Qt::black);
        return titleGlyphIcon(*glyph, color);
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return true;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace kez
