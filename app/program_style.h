#pragma once
// The program's widget style: the platform's own, except for the few
// standard pictures that the main window needs while it starts (the toolbar's
// overflow button, the script windows' title-bar commands), which are the
// program's own pictures (pictures.h). The standard ones are read from image
// files, and reading the first image loads every image-format plugin: a good
// part of the start-up time. Grayed menu items can be pointed at, so that the
// status bar shows their prompt as it does for any other item.

#include <QProxyStyle>

namespace kez {

class ProgramStyle : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace kez
