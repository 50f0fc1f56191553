#pragma once
// LineNumberGutter: the line numbers left of a script view's text, in the
// column of side bars the fault marks share (EditControl::addSideBar). Its
// width follows the number of digits of the line count, so that it changes
// only when the count passes a power of ten; the caret's line has its number
// in the text colour and the line's background.
//
// Showing line numbers is one switch for every view of the control's
// services (ViewOptions::lineNumbers), the View menu's "Line Numbers".

#include <QWidget>

namespace kez {

class EditControl;

class LineNumberGutter : public QWidget {
    Q_OBJECT

public:
    // Numbers control's lines; a side bar of control.
    explicit LineNumberGutter(EditControl& control);
    ~LineNumberGutter() override;

    // The one of a control, or nullptr.
    static LineNumberGutter* of(const EditControl& control);

    // The digits of the highest line number, at least 1.
    static int digitCount(int lineCount);
    // The gutter's width for numbers of digits, cells cellWidth wide.
    static int widthFor(int digits, int cellWidth);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void textChanged();
    void caretMoved();

    EditControl& m_control;
    int m_digits = 1;
    int m_lines = 1;       // the line count numbered
    int m_caretLine = -1;  // the line whose number is painted as the caret's
};

}  // namespace kez
