#pragma once
// The program's widget style: the platform's own, except for the few
// standard pictures that the main window needs while it starts (the toolbar's
// overflow button, the script windows' title-bar commands), which are the
// program's own pictures (pictures.h). The standard ones are read from image files, and reading the first
// image loads every image-format plugin: a good part of the start-up time.

#include <QProxyStyle>

namespace kez {

class ProgramStyle : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace kez
