#include "view/dialog_template.h"

#include "view/dialog_units.h"
#include "view/report_edit.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <qdrawutil.h>

#include <algorithm>

namespace kez {

namespace {

using Kind = DialogControl::Kind;

constexpr int kOk = 1;
constexpr int kCancel = 2;

// A group box drawn the classic way: the frame line runs through the middle
// of the title, so the template's places inside the box stay clear of it.
class ClassicGroupBox final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetrics fm = fontMetrics();
        // An etched line, as the classic group box has. The styles' own group
        // box frames leave room for a title above them, which would push the
        // line down onto the controls.
        qDrawShadeRect(&painter, rect().adjusted(0, fm.height() / 2, 0, 0), palette(), true, 1, 0);
        // The title over the frame's top line, one character in.
        const int pad = fm.averageCharWidth() / 2;
        const QRect label(fm.averageCharWidth(), 0, fm.horizontalAdvance(title()) + 2 * pad, fm.height());
        painter.fillRect(label, palette().window());
        style()->drawItemText(&painter, label, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                              title(), QPalette::WindowText);
    }
};

QWidget* makeControl(QDialog& dialog, const DialogControl& c)
{
    const QString text = QString::fromLatin1(c.text);
    switch (c.kind) {
    case Kind::DefaultButton:
    case Kind::Button: {
        auto* b = new QPushButton(text, &dialog);
        b->setDefault(c.kind == Kind::DefaultButton);
        if (c.id == kOk)
            QObject::connect(b, &QPushButton::clicked, &dialog, &QDialog::accept);
        else if (c.id == kCancel)
            QObject::connect(b, &QPushButton::clicked, &dialog, &QDialog::reject);
        return b;
    }
    case Kind::Edit: {
        auto* e = new QLineEdit(&dialog);
        if (c.flags & DialogControl::ReadOnly) {
            e->setReadOnly(true);
            // Read-only edits take the dialog's face colour, so they do not
            // look as if they could be typed in.
            QPalette p = e->palette();
            p.setColor(QPalette::Base, p.color(QPalette::Window));
            e->setPalette(p);
        }
        return e;
    }
    case Kind::MultiLineEdit: {
        auto* e = new ReportEdit(&dialog);
        e->setReadOnly(c.flags & DialogControl::ReadOnly);
        return e;
    }
    case Kind::Radio:
        return new QRadioButton(text, &dialog);
    case Kind::CheckBox:
        return new QCheckBox(text, &dialog);
    case Kind::GroupBox:
        return new ClassicGroupBox(text, &dialog);
    case Kind::Label:
        return new QLabel(text, &dialog);
    case Kind::Picture: {
        auto* l = new QLabel(&dialog);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setLineWidth(2);
        l->setPixmap(QPixmap(text));
        return l;
    }
    }
    return nullptr;
}

QRect place(const DialogControl& c, QWidget& w, const DialogUnits& units)
{
    QRect r = units.rect(c.x, c.y, c.width, c.height);
    switch (c.kind) {
    case Kind::Picture: {
        // A bitmap picture takes its bitmap's size plus its frame, keeping
        // the template's top-left corner.
        const auto& label = static_cast<QLabel&>(w);
        const int frame = 2 * label.frameWidth();
        r.setSize(label.pixmap().size() + QSize(frame, frame));
        break;
    }
    case Kind::Radio:
        // This platform's substitute for the dialog font can run wider than
        // the font the templates were drawn for, and a radio button's text
        // would lose its last letters. It grows to the right, into the free
        // space of its group box.
        r.setWidth(std::max(r.width(), w.sizeHint().width()));
        break;
    default:
        break;
    }
    return r;
}

}  // namespace

QHash<int, QWidget*> buildDialog(QDialog& dialog, const DialogTemplate& layout)
{
    Qt::WindowFlags frame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (layout.closeButton)
        frame |= Qt::WindowCloseButtonHint;
    dialog.setWindowFlags(frame);
    dialog.setObjectName(QString::number(layout.id));
    dialog.setWindowTitle(QString::fromLatin1(layout.title));
    dialog.setFont(dialogFont());
    const DialogUnits units(dialog.font());
    dialog.setFixedSize(units.size(layout.width, layout.height));

    QHash<int, QWidget*> controls;
    QList<QWidget*> frames;
    QWidget* firstTabStop = nullptr;
    QWidget* previous = nullptr;
    for (const DialogControl& c : layout.controls) {
        QWidget* w = makeControl(dialog, c);
        w->setGeometry(place(c, *w, units));
        w->setEnabled(!(c.flags & DialogControl::Disabled));
        if (c.kind == Kind::GroupBox)
            frames.push_back(w);
        if (c.id != DialogControl::NoId) {
            w->setObjectName(QString::number(c.id));
            controls.insert(c.id, w);
        }
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        if (c.flags & DialogControl::NoTabStop) {
            w->setFocusPolicy(Qt::ClickFocus);
            continue;
        }
        if (previous)
            QWidget::setTabOrder(previous, w);
        else
            firstTabStop = w;
        previous = w;
    }
    // A group box only frames the controls placed over it; it must not take
    // their clicks.
    for (QWidget* f : frames)
        f->lower();
    // A disabled first tab stop takes no focus; the dialog then gives it
    // where it belongs once it has shown its data.
    if (firstTabStop)
        firstTabStop->setFocus();
    return controls;
}

TemplateDialog::TemplateDialog(const DialogTemplate& layout, QWidget* parent)
    : QDialog(parent), m_controls(buildDialog(*this, layout))
{
}

}  // namespace kez
