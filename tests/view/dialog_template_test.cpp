// The dialog builder on a template with every kind of control: places,
// flags, tab order, the OK and Cancel buttons, group boxes and the focus.

#include "view/dialog_template.h"
#include "view/dialog_units.h"
#include "view/report_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kez {
namespace {

using Kind = DialogControl::Kind;
constexpr int kNone = DialogControl::NoId;

constexpr DialogControl kControls[] = {
    {1, Kind::DefaultButton, "OK", 150, 7, 50, 14},
    {2, Kind::Button, "Cancel", 150, 24, 50, 14},
    {3, Kind::Button, "Apply", 150, 41, 50, 14, DialogControl::Disabled},
    {10, Kind::Edit, "", 40, 7, 100, 14},
    {11, Kind::Edit, "", 40, 24, 100, 14, DialogControl::ReadOnly | DialogControl::NoTabStop},
    {20, Kind::Radio, "One", 14, 56, 40, 10},
    {21, Kind::Radio, "Two", 14, 68, 40, 10, DialogControl::NoTabStop},
    {30, Kind::CheckBox, "Check", 80, 56, 50, 10},
    {40, Kind::MultiLineEdit, "", 7, 90, 140, 30, DialogControl::NoTabStop},
    {kNone, Kind::GroupBox, "Choice", 7, 44, 60, 40},
    {kNone, Kind::Label, "Name :", 7, 8, 30, 8},
};
constexpr DialogTemplate kTemplate{999, "Sample", 207, 126, kControls};

// Records which of its ends the dialog took, to show the buttons call them.
class SampleDialog final : public QDialog {
public:
    SampleDialog() : controls(buildDialog(*this, kTemplate)) {}
    void accept() override
    {
        ended = "accept";
        QDialog::accept();
    }
    void reject() override
    {
        ended = "reject";
        QDialog::reject();
    }
    QHash<int, QWidget*> controls;
    QString ended;
};

TEST(DialogTemplate, ControlsOfEachKindAtTheirPlaces)
{
    SampleDialog d;
    const DialogUnits units(d.font());
    EXPECT_EQ(d.windowTitle(), "Sample");
    EXPECT_EQ(d.objectName(), "999");
    EXPECT_EQ(d.font().pointSize(), 8);
    EXPECT_EQ(d.size(), units.size(207, 126));
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);

    EXPECT_EQ(d.controls.size(), 9) << "group box and label have no id";
    for (const DialogControl& c : kControls) {
        if (c.id == kNone)
            continue;
        SCOPED_TRACE(c.id);
        QWidget* w = d.controls.value(c.id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QString::number(c.id));
        const QRect want = units.rect(c.x, c.y, c.width, c.height);
        EXPECT_EQ(w->pos(), want.topLeft());
        EXPECT_EQ(w->height(), want.height());
        EXPECT_GE(w->width(), want.width());
        EXPECT_EQ(w->isEnabled(), !(c.flags & DialogControl::Disabled));
    }
    EXPECT_TRUE(qobject_cast<QPushButton*>(d.controls[1])->isDefault());
    EXPECT_FALSE(qobject_cast<QPushButton*>(d.controls[2])->isDefault());
    EXPECT_FALSE(qobject_cast<QLineEdit*>(d.controls[10])->isReadOnly());
    auto* readOnly = qobject_cast<QLineEdit*>(d.controls[11]);
    ASSERT_NE(readOnly, nullptr);
    EXPECT_TRUE(readOnly->isReadOnly());
    EXPECT_EQ(readOnly->palette().color(QPalette::Base), readOnly->palette().color(QPalette::Window));
    EXPECT_NE(qobject_cast<QRadioButton*>(d.controls[20]), nullptr);
    EXPECT_NE(qobject_cast<QCheckBox*>(d.controls[30]), nullptr);
    EXPECT_NE(qobject_cast<ReportEdit*>(d.controls[40]), nullptr);

    auto* box = d.findChild<QGroupBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), "Choice");
    for (int id : {20, 21})
        EXPECT_GT(d.children().indexOf(d.controls[id]), d.children().indexOf(box)) << "stacked over the frame";
    auto* label = d.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Name :");
}

TEST(DialogTemplate, TabStopsInTemplateOrderAndTheFocusOnTheFirst)
{
    SampleDialog d;
    d.show();
    QApplication::setActiveWindow(&d);
    EXPECT_EQ(QApplication::focusWidget(), d.controls[1]);
    // Apply is disabled, so Tab passes it; the edit, radio and text box
    // without a tab stop are passed too, but still take a click.
    const std::vector<QWidget*> expected = {d.controls[2], d.controls[10], d.controls[20], d.controls[30],
                                            d.controls[1]};
    for (QWidget* w : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w);
    }
    for (int id : {11, 21, 40})
        EXPECT_EQ(d.controls[id]->focusPolicy(), Qt::ClickFocus) << id;
}

TEST(DialogTemplate, ButtonsOneAndTwoAcceptAndReject)
{
    const struct {
        int button;
        const char* ended;
        int result;
    } cases[] = {{1, "accept", QDialog::Accepted}, {2, "reject", QDialog::Rejected}};
    for (const auto& c : cases) {
        SampleDialog d;
        d.show();
        qobject_cast<QPushButton*>(d.controls[c.button])->click();
        EXPECT_EQ(d.ended, c.ended);
        EXPECT_EQ(d.result(), c.result);
        EXPECT_FALSE(d.isVisible());
    }
    // Any other button is the dialog's own.
    SampleDialog d;
    d.show();
    d.controls[3]->setEnabled(true);
    qobject_cast<QPushButton*>(d.controls[3])->click();
    EXPECT_TRUE(d.ended.isEmpty());
    EXPECT_TRUE(d.isVisible());
}

TEST(DialogTemplate, CloseButtonOnlyWhenAsked)
{
    constexpr DialogTemplate withClose{998, "Closable", 100, 50, std::span(kControls).first(2), true};
    QDialog d;
    buildDialog(d, withClose);
    EXPECT_TRUE(d.windowFlags() & Qt::WindowCloseButtonHint);
}

}  // namespace
}  // namespace kez
