#include "view/fault_marks.h"

#include "checker/analysis.h"
#include "textcore/document_editor.h"
#include "textcore/text_snapshot.h"
#include "view/code_page.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <memory>

namespace kez {

namespace {

bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Base).lightness() < 128;
}

// Red that stands out from the text on either ground.
QColor faultColor(const QPalette& palette)
{
    return isDark(palette) ? QColor(255, 110, 100) : QColor(215, 0, 0);
}

}  // namespace

std::vector<FaultMark> faultMarksOf(const std::vector<Fault>& faults, const TextSnapshot& text)
{
    std::vector<FaultMark> marks;
    marks.reserve(faults.size());
    const int lines = text.lineCount();
    for (const Fault& f : faults) {
        FaultMark m;
        m.line = static_cast<int>(std::clamp<long long>(f.line - 1, 0, lines - 1));
        const int start = text.lineIndex(m.line);
        const int end = text.lineEnd(m.line);
        m.begin = start;
        m.end = end;
        if (f.hasWord()) {
            const auto column = [&](std::size_t c) {
                return static_cast<int>(std::min<std::size_t>(c, static_cast<std::size_t>(end - start))) + start;
            };
            const int wordBegin = column(f.wordBegin);
            const int wordEnd = column(f.wordEnd);
            if (wordEnd > wordBegin) {
                m.begin = wordBegin;
                m.end = wordEnd;
                m.hasWord = true;
            }
        }
        m.message = codepage::toUnicode(f.message);
        marks.push_back(std::move(m));
    }
    // By place; the faults of one line keep their report order among equals.
    std::stable_sort(marks.begin(), marks.end(), [](const FaultMark& a, const FaultMark& b) {
        return a.line != b.line ? a.line < b.line : a.begin < b.begin;
    });
    return marks;
}

// ------------------------------------------------------------ the margin

// The narrow column of marks left of the text: one mark on every line with
// a fault, its messages as the tooltip, a click goes to the line's first fault.
class FaultMarks::Margin : public QWidget {
public:
    explicit Margin(FaultMarks& marks) : m_marks(marks)
    {
        setObjectName(QStringLiteral("faultMargin"));
        setMouseTracking(false);
    }

    QSize sizeHint() const override
    {
        const int h = m_marks.control().lineHeight();
        return {std::max(10, h * 3 / 4 + 4), h};
    }

    // The line at a height of the margin (the viewport's heights), or -1.
    int lineAt(int y) const
    {
        EditControl& c = m_marks.control();
        const int pos = c.positionAt(QPoint(0, y));
        const int line = c.lineFromChar(pos);
        const QRect r = c.cursorRect(c.lineIndex(line));
        return y >= r.top() && y <= r.bottom() ? line : -1;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QPalette& pal = m_marks.control().palette();
        p.fillRect(rect(), pal.color(QPalette::Window));
        EditControl& c = m_marks.control();
        const int first = c.firstVisibleLine();
        const int last = std::min(c.lineCount() - 1, first + height() / std::max(1, c.lineHeight()) + 1);
        const auto [from, to] = m_marks.marksOnLines(first, last);
        if (from == to)
            return;
        p.setRenderHint(QPainter::Antialiasing);
        const QColor red = faultColor(pal);
        const int d = std::max(6, std::min(width() - 4, c.lineHeight() - 4));
        int lastLine = -1;
        for (std::size_t i = from; i < to; ++i) {
            const int line = m_marks.marks()[i].line;
            if (line == lastLine)
                continue;
            lastLine = line;
            const QRect r = c.cursorRect(c.lineIndex(line));
            const QRectF dot((width() - d) / 2.0, r.top() + (r.height() - d) / 2.0, d, d);
            p.setPen(Qt::NoPen);
            p.setBrush(red);
            p.drawEllipse(dot);
            // An exclamation mark in the ground's colour.
            const QColor ground = isDark(pal) ? QColor(30, 30, 30) : QColor(Qt::white);
            const qreal w = std::max(1.5, d / 6.0);
            const qreal cx = dot.center().x();
            p.setBrush(ground);
            p.drawRect(QRectF(cx - w / 2, dot.top() + d * 0.2, w, d * 0.38));
            p.drawRect(QRectF(cx - w / 2, dot.top() + d * 0.68, w, w));
        }
    }

    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(e);
            const int line = lineAt(help->pos().y());
            const QString text = line >= 0 ? m_marks.messagesOnLine(line) : QString();
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), text, this);
            return true;
        }
        return QWidget::event(e);
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        const int line = lineAt(e->position().toPoint().y());
        const auto [from, to] = m_marks.marksOnLines(line, line);
        if (line >= 0 && from < to) {
            m_marks.goToFault(static_cast<int>(from));
            m_marks.control().setFocus();
        }
    }

private:
    FaultMarks& m_marks;
};

// ------------------------------------------------------------ the marks

FaultMarks::FaultMarks(EditControl& control)
    : QObject(&control), m_control(control), m_alive(std::make_shared<FaultMarks*>(this))
{
    setObjectName(QStringLiteral("faultMarks"));
    m_margin = new Margin(*this);
    control.addSideBar(m_margin);
    control.addLineOverlay(this, this);
    m_viewport = control.viewport();
    m_viewport->installEventFilter(this);
    // The document may go before this object (both die with the control):
    // the listener stays and goes quiet.
    control.editor().document().addChangeListener([alive = m_alive](const TextDocument::Change& c) {
        if (*alive)
            (*alive)->documentChanged(c);
    });
}

FaultMarks::~FaultMarks()
{
    *m_alive = nullptr;
}

QWidget* FaultMarks::margin() const
{
    return m_margin;
}

void FaultMarks::setFaults(std::vector<FaultMark> marks)
{
    if (!m_shown)
        marks.clear();
    if (marks.empty() && m_marks.empty())
        return;
    m_marks.swap(marks);
    m_current = -1;
    m_control.viewport()->update();
    m_margin->update();
    emit faultsReset();
}

void FaultMarks::clear()
{
    setFaults({});
}

void FaultMarks::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (!shown)
        clear();
    m_margin->setVisible(shown);
    m_control.updateSideBars();
    if (shown)
        m_control.addLineOverlay(this, this);
    else
        m_control.removeLineOverlay(this);
}

std::pair<std::size_t, std::size_t> FaultMarks::marksOnLines(int first, int last) const
{
    const auto from = std::lower_bound(m_marks.begin(), m_marks.end(), first,
                                       [](const FaultMark& m, int line) { return m.line < line; });
    const auto to = std::upper_bound(from, m_marks.end(), last,
                                     [](int line, const FaultMark& m) { return line < m.line; });
    return {static_cast<std::size_t>(from - m_marks.begin()), static_cast<std::size_t>(to - m_marks.begin())};
}

void FaultMarks::documentChanged(const TextDocument::Change& c)
{
    if (m_marks.empty())
        return;
    const TextDocument& doc = m_control.editor().document();
    if (c.position == 0 && c.inserted == doc.size() && c.removed > 0) {
        // The whole text replaced (a load): nothing of the faults is left.
        clear();
        return;
    }
    const int p = c.position;
    const int removedEnd = p + c.removed;
    const int shift = c.inserted - c.removed;
    // A fault's start moves with the bytes after the edit and stays before
    // it; one inside the removed bytes goes to where they were. Its end
    // stays at or before the edit and moves with the bytes after it.
    const auto mapBegin = [&](int x) { return x < p ? x : x >= removedEnd ? x + shift : p; };
    const auto mapEnd = [&](int x) { return x <= p ? x : x >= removedEnd ? x + shift : p + c.inserted; };

    bool dropped = false;
    bool linesMoved = false;
    // Marks are in order of their start: the ones before the edit that can
    // reach into it are on its line.
    auto first = std::lower_bound(m_marks.begin(), m_marks.end(), p,
                                  [](const FaultMark& m, int pos) { return m.begin < pos; });
    while (first != m_marks.begin() && std::prev(first)->line >= c.firstLine)
        --first;
    auto out = first;
    for (auto it = first; it != m_marks.end(); ++it) {
        FaultMark m = std::move(*it);
        if (c.removed > 0 && m.begin >= p && m.end <= removedEnd && (m.end > m.begin || m.begin < removedEnd)) {
            dropped = true;
            continue;
        }
        const int begin = mapBegin(m.begin);
        const int end = std::max(begin, mapEnd(m.end));
        const int line = m.begin < p ? m.line : m.begin >= removedEnd ? m.line + c.lineDelta : c.firstLine;
        if (begin != m.begin || end != m.end || line != m.line) {
            linesMoved = linesMoved || line != m.line;
            const bool touched = m.end >= p && m.begin <= removedEnd;
            m.line = line;
            m.begin = begin;
            m.end = end;
            // A word keeps to its line when a line break came into it; a
            // fault without one marks its line as it is now.
            if (touched && m.hasWord) {
                m.end = std::clamp(m.end, begin, std::max(begin, doc.text().lineEnd(line)));
            } else if (touched) {
                m.begin = doc.lineIndex(line);
                m.end = doc.text().lineEnd(line);
            }
        }
        *out++ = std::move(m);
    }
    m_marks.erase(out, m_marks.end());
    if (dropped) {
        m_current = -1;
        emit faultsReset();
    } else if (linesMoved) {
        emit faultsMoved();
    }
    if (dropped || linesMoved)
        m_margin->update();
}

std::pair<int, int> FaultMarks::underlineSpan(const FaultMark& mark) const
{
    const int start = m_control.lineIndex(mark.line);
    if (start < 0)
        return {0, 0};
    const int end = start + m_control.lineLength(start);
    if (mark.hasWord)
        return {std::clamp(mark.begin, start, end), std::clamp(mark.end, start, end)};
    return {start, end};
}

QColor FaultMarks::underlineColor() const
{
    return faultColor(m_control.palette());
}

// One period of the wave, drawn once per colour and size; the underlines are
// tiles of it (a stroked path per fault would cost a long line milliseconds).
QPixmap FaultMarks::waveTile(int lineHeight) const
{
    const QColor color = underlineColor();
    const qreal amplitude = lineHeight >= 14 ? 2.0 : 1.5;
    const int period = static_cast<int>(amplitude * 4);
    const int height = static_cast<int>(amplitude * 2) + 3;
    if (m_waveTile.isNull() || m_waveColor != color || m_waveTile.height() != height) {
        QPixmap tile(period, height);
        tile.fill(Qt::transparent);
        QPainter p(&tile);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(color);
        pen.setWidthF(1.2);
        p.setPen(pen);
        const qreal y = height / 2.0;
        QPainterPath wave(QPointF(0, y));
        wave.quadTo(QPointF(period / 4.0, y - amplitude), QPointF(period / 2.0, y));
        wave.quadTo(QPointF(period * 3 / 4.0, y + amplitude), QPointF(period, y));
        p.drawPath(wave);
        p.end();
        m_waveTile = tile;
        m_waveColor = color;
    }
    return m_waveTile;
}

// The tile repeated across at least width and one more period, so that an
// underline is one copy of a piece of it.
const QPixmap& FaultMarks::waveStrip(int lineHeight, int width) const
{
    const QPixmap tile = waveTile(lineHeight);
    if (m_waveStrip.isNull() || m_waveStripTile.cacheKey() != tile.cacheKey()
        || m_waveStrip.width() < width + tile.width()) {
        QPixmap strip(((width + tile.width()) / tile.width() + 1) * tile.width(), tile.height());
        strip.fill(Qt::transparent);
        QPainter p(&strip);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawTiledPixmap(strip.rect(), tile);
        p.end();
        m_waveStrip = strip;
        m_waveStripTile = tile;
    }
    return m_waveStrip;
}

void FaultMarks::paintOverlay(QPainter& p, int firstLine, int lastLine)
{
    const auto [from, to] = marksOnLines(firstLine, lastLine);
    if (from == to)
        return;
    const int cell = m_control.cellWidth();
    const int width = m_control.viewport()->width();
    const QPixmap& strip = waveStrip(m_control.lineHeight(), width);
    const int period = waveTile(m_control.lineHeight()).width();
    for (std::size_t i = from; i < to; ++i) {
        // The span of underlineSpan: documentChanged keeps each mark's bytes
        // on its line (a word's, or the whole line's), so only the line's
        // start is looked up.
        const FaultMark& mark = m_marks[i];
        const int start = m_control.lineIndex(mark.line);
        if (start < 0)
            continue;
        const int a = mark.hasWord ? std::max(mark.begin, start) : start;
        const int b = std::max(a, mark.end);
        const QRect ra = m_control.cursorRect(mark.line, start, a);
        // An empty line's fault gets two cells of wave.
        const int x1 =
            std::min(width, std::max(m_control.cursorRect(mark.line, start, b).left(), ra.left() + 2 * cell));
        const int x0 = std::max(0, ra.left());
        if (x1 <= x0)
            continue;
        // The waves start at the word's first cell, wherever it is scrolled to.
        p.drawPixmap(QPoint(x0, ra.bottom() - strip.height() + 2), strip,
                     QRect((x0 - ra.left()) % period, 0, x1 - x0, strip.height()));
    }
}

QString FaultMarks::messagesOnLine(int line) const
{
    const auto [from, to] = marksOnLines(line, line);
    QStringList lines;
    for (std::size_t i = from; i < to; ++i)
        lines << m_marks[i].message;
    return lines.join(u'\n');
}

QString FaultMarks::messagesAt(const QPoint& viewportPos) const
{
    const int line = m_control.lineFromChar(m_control.positionAt(viewportPos));
    const auto [from, to] = marksOnLines(line, line);
    QStringList lines;
    const int cell = m_control.cellWidth();
    for (std::size_t i = from; i < to; ++i) {
        const auto [a, b] = underlineSpan(m_marks[i]);
        const QRect ra = m_control.cursorRect(a);
        const int x1 = std::max(m_control.cursorRect(b).left(), ra.left() + 2 * cell);
        if (viewportPos.y() >= ra.top() && viewportPos.y() <= ra.bottom() && viewportPos.x() >= ra.left()
            && viewportPos.x() < x1)
            lines << m_marks[i].message;
    }
    return lines.join(u'\n');
}

bool FaultMarks::eventFilter(QObject* watched, QEvent* e)
{
    // The type first: the viewport's last events come while the control is
    // being destroyed, when it must not be asked anything.
    if (e->type() == QEvent::ToolTip && watched == m_viewport && m_shown) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QString text = messagesAt(help->pos());
        if (!text.isEmpty()) {
            QToolTip::showText(help->globalPos(), text, m_control.viewport());
            return true;
        }
        QToolTip::hideText();
    }
    return QObject::eventFilter(watched, e);
}

int FaultMarks::nextFault(bool forward) const
{
    const int n = count();
    if (n == 0)
        return -1;
    const Selection sel = m_control.getSel();
    const auto selectionOf = [this](int i) {
        const FaultMark& m = m_marks[static_cast<std::size_t>(i)];
        if (m.hasWord)
            return std::pair{m.begin, m.end};
        const int start = m_control.lineIndex(m.line);
        return std::pair{start, start};
    };
    if (m_current >= 0 && m_current < n) {
        const auto [a, b] = selectionOf(m_current);
        if (sel.start == std::min(a, b) && sel.end == std::max(a, b))
            return forward ? (m_current + 1) % n : (m_current + n - 1) % n;
    }
    if (forward) {
        for (int i = 0; i < n; ++i)
            if (selectionOf(i).first > sel.start)
                return i;
        return 0;
    }
    for (int i = n - 1; i >= 0; --i)
        if (selectionOf(i).first < sel.start)
            return i;
    return n - 1;
}

void FaultMarks::goToFault(int index)
{
    if (index < 0 || index >= count())
        return;
    m_current = index;
    const FaultMark& m = m_marks[static_cast<std::size_t>(index)];
    if (m.hasWord) {
        const auto [a, b] = underlineSpan(m);
        m_control.setCaret(a, b);
    } else {
        const int start = m_control.lineIndex(m.line);
        m_control.setSel(start, start);
    }
    m_control.ensureCursorVisible();
}

QString FaultMarks::describe(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const FaultMark& m = m_marks[static_cast<std::size_t>(index)];
    return QStringLiteral("Line %1: %2").arg(m.line + 1).arg(m.message);
}

}  // namespace kez
