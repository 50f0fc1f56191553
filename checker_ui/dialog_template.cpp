#include "dialog_template.h"

#include "dialog_units.h"
#include "report_edit.h"

#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace kez {

namespace {

QWidget* makeControl(QDialog& dialog, const ControlTemplate& c, const DialogUnits& units)
{
    const QRect place = units.rect(c.rect.x(), c.rect.y(), c.rect.width(), c.rect.height());
    QWidget* w = nullptr;
    switch (c.kind) {
    case ControlKind::DefaultButton:
    case ControlKind::Button: {
        auto* b = new QPushButton(QString::fromLatin1(c.text), &dialog);
        b->setDefault(c.kind == ControlKind::DefaultButton);
        const int result = c.result;
        QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, result] {
            if (result == QDialog::Accepted)
                dialog.accept();
            else
                dialog.reject();
        });
        b->setGeometry(place);
        w = b;
        break;
    }
    case ControlKind::ReportEdit: {
        auto* e = new ReportEdit(&dialog);
        e->setGeometry(place);
        w = e;
        break;
    }
    case ControlKind::Picture: {
        // A bitmap picture takes its bitmap's size plus its frame, keeping
        // the template's top-left corner.
        auto* l = new QLabel(&dialog);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setLineWidth(2);
        const QPixmap pixmap(QString::fromLatin1(c.text));
        l->setPixmap(pixmap);
        const int frame = 2 * l->frameWidth();
        l->setGeometry(QRect(place.topLeft(), pixmap.size() + QSize(frame, frame)));
        w = l;
        break;
    }
    }
    w->setObjectName(QString::number(c.id));
    return w;
}

}  // namespace

QMap<int, QWidget*> buildDialog(QDialog& dialog, const DialogTemplate& layout)
{
    // Caption and modal frame, no system menu: the only ways out are the
    // buttons and Esc.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setWindowTitle(QString::fromLatin1(layout.title));
    const QFont font = dialogFont();
    dialog.setFont(font);
    const DialogUnits units(font);
    dialog.setFixedSize(units.size(layout.size.width(), layout.size.height()));

    QMap<int, QWidget*> controls;
    for (const ControlTemplate& c : layout.controls)
        controls.insert(c.id, makeControl(dialog, c, units));
    // The edit boxes take no tab stop, so the default button starts with the focus.
    for (const ControlTemplate& c : layout.controls)
        if (c.kind == ControlKind::DefaultButton)
            controls.value(c.id)->setFocus();
    return controls;
}

}  // namespace kez
