#include "view/line_number_gutter.h"

#include "view/edit_control.h"
#include "view/token_painter.h"
#include "view/view_services.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace kez {

namespace {

// Blank cells beside the numbers: one left, one right of them.
constexpr int kPaddingCells = 2;

}  // namespace

LineNumberGutter::LineNumberGutter(EditControl& control) : QWidget(&control), m_control(control)
{
    setObjectName(QStringLiteral("lineNumberGutter"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_digits = digitCount(control.lineCount());
    m_lines = control.lineCount();
    const ViewOptions& options = control.services().options;
    setVisible(options.lineNumbers());
    control.addSideBar(this);
    connect(&options, &ViewOptions::lineNumbersChanged, this, [this](bool shown) {
        setVisible(shown);
        m_control.updateSideBars();
    });
    connect(&control, &EditControl::textChanged, this, &LineNumberGutter::textChanged);
    connect(&control, &EditControl::selectionChanged, this, &LineNumberGutter::caretMoved);
}

LineNumberGutter::~LineNumberGutter() = default;

LineNumberGutter* LineNumberGutter::of(const EditControl& control)
{
    return control.findChild<LineNumberGutter*>(QString(), Qt::FindDirectChildrenOnly);
}

int LineNumberGutter::digitCount(int lineCount)
{
    int digits = 1;
    for (long long limit = 10; lineCount >= limit; limit *= 10)
        ++digits;
    return digits;
}

int LineNumberGutter::widthFor(int digits, int cellWidth)
{
    return (digits + kPaddingCells) * cellWidth;
}

QSize LineNumberGutter::sizeHint() const
{
    return {widthFor(m_digits, m_control.cellWidth()), 0};
}

void LineNumberGutter::caretMoved()
{
    // Typing on a line leaves its numbers as they are; a caret that goes to
    // another line repaints the two numbers.
    const int line = m_control.caretLine();
    if (line != m_caretLine) {
        const int before = m_caretLine;
        m_caretLine = line;
        if (before < 0) {
            update();
            return;
        }
        for (const int l : {before, line}) {
            const QRect r = m_control.lineRect(l);
            update(QRect(0, r.top(), width(), r.height()));
        }
    }
}

void LineNumberGutter::textChanged()
{
    const int lines = m_control.lineCount();
    const int digits = digitCount(lines);
    if (digits != m_digits) {
        m_digits = digits;
        m_control.updateSideBars();
    } else if (lines != m_lines) {
        // Each row keeps its number while lines come or go above it; only
        // the rows between the shorter and the longer text's end gain or
        // lose theirs.
        const QRect first = m_control.lineRect(std::min(lines, m_lines));
        const QRect last = m_control.lineRect(std::max(lines, m_lines) - 1);
        update(QRect(0, first.top(), width(), last.bottom() - first.top() + 1).intersected(rect()));
    }
    m_lines = lines;
}

void LineNumberGutter::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QPalette& pal = m_control.palette();
    p.fillRect(e->rect(), pal.color(QPalette::Window));
    p.setFont(m_control.font());
    const int first = m_control.firstVisibleLine();
    const int lineHeight = m_control.lineHeight();
    const int top = m_control.lineRect(first).top();
    const int caretLine = m_control.caretLine();
    m_caretLine = caretLine;
    const int right = width() - m_control.cellWidth();
    const QFontMetrics fm(m_control.font());
    const int ascent = fm.ascent();
    const TokenPainter* painter = TokenPainter::of(m_control);
    const QColor dim = pal.color(QPalette::PlaceholderText);
    const QColor text = pal.color(QPalette::Text);
    for (int line = first; line < m_control.lineCount(); ++line) {
        const int y = top + (line - first) * lineHeight;
        if (y > height() || y > e->rect().bottom())
            break;
        if (y + lineHeight < e->rect().top())
            continue;
        const QString number = QString::number(line + 1);
        if (line == caretLine) {
            if (painter)
                p.fillRect(QRect(0, y, width(), lineHeight), painter->caretLineColour());
            p.setPen(text);
        } else {
            p.setPen(dim);
        }
        p.drawText(right - fm.horizontalAdvance(number), y + ascent, number);
    }
}

void LineNumberGutter::mousePressEvent(QMouseEvent* e)
{
    // A click on a number selects its line, as in the text's left edge.
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    const int first = m_control.firstVisibleLine();
    const int top = m_control.cursorRect(m_control.lineIndex(first)).top();
    const int y = static_cast<int>(e->position().y());
    const int line = std::clamp(first + (y - top) / std::max(1, m_control.lineHeight()), 0,
                                m_control.lineCount() - 1);
    const int start = m_control.lineIndex(line);
    const int end = line + 1 < m_control.lineCount() ? m_control.lineIndex(line + 1)
                                                     : start + m_control.lineLength(start);
    m_control.setSel(start, end);
    m_control.setFocus();
}

}  // namespace kez
