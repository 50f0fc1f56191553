#include "view/edit_control.h"

#include "resources/command_ids.h"
#include "textcore/document_editor.h"
#include "textcore/text_buffer.h"
#include "textcore/text_snapshot.h"
#include "view/code_page.h"
#include "view/edit_control_accessible.h"
#include "view/user_prompts.h"
#include "view/view_services.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimerEvent>

#include <algorithm>
#include <climits>
#include <cstring>

namespace kez {

namespace {

// The space between the viewport's top and left sides and the text.
constexpr int kMargin = 4;
// How often a drag selection beyond the viewport scrolls.
constexpr int kDragScrollMs = 50;

bool isWordByte(unsigned char b)
{
    if (b == '_')
        return true;
    const QChar c = codepage::displayChar(b);
    return b >= 0x80 ? c.isLetterOrNumber() : std::isalnum(b) != 0;
}

bool isSpaceByte(unsigned char b)
{
    return b == ' ' || b == '\t';
}

// How far a line's glyphs, underlines and highlights may reach into the
// lines beside it: repainting a line repaints that much of its neighbours,
// and painting an area paints the lines that reach into it.
int inkReach(int lineHeight)
{
    return std::max(2, lineHeight / 2);
}

int nextColumn(int column, unsigned char b)
{
    return b == '\t' ? (column / EditControl::kTabWidth + 1) * EditControl::kTabWidth : column + 1;
}

// Copied script bytes: the raw bytes, and plain text for other programs
// made from them only when one asks for it, so that copying a whole large
// script costs nothing until it is pasted elsewhere. The bytes are a
// snapshot of the text, shared with the document, not a copy.
class BytesMimeData final : public QMimeData {
public:
    explicit BytesMimeData(TextSnapshot bytes) : m_bytes(std::move(bytes)) {}

    QStringList formats() const override
    {
        return {QString::fromLatin1(EditControl::kBytesMimeType), QStringLiteral("text/plain")};
    }
    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (mimeType == QLatin1String(EditControl::kBytesMimeType)) {
            const std::string bytes = m_bytes.text();
            return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        }
        if (mimeType == QLatin1String("text/plain")) {
            const QString text = codepage::toUnicode(m_bytes.text());
            if (type.id() == QMetaType::QByteArray)
                return text.toUtf8();
            return text;
        }
        return {};
    }

private:
    TextSnapshot m_bytes;
};

// The cells of the widest line of bytes. Lines and tabs are found with
// memchr, so that a large script is measured at the speed of reading it.
int widestLine(std::string_view bytes)
{
    int widest = 0;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        // The line runs to the next CR LF; a lone LF is a byte of it.
        const char* lineEnd = p;
        for (;;) {
            const auto* lf = static_cast<const char*>(std::memchr(lineEnd, '\n', static_cast<std::size_t>(end - lineEnd)));
            if (!lf) {
                lineEnd = end;
                break;
            }
            if (lf > p && lf[-1] == '\r') {
                lineEnd = lf - 1;
                break;
            }
            lineEnd = lf + 1;
        }
        int column = 0;
        for (const char* q = p; q < lineEnd;) {
            const auto* tab = static_cast<const char*>(std::memchr(q, '\t', static_cast<std::size_t>(lineEnd - q)));
            if (!tab) {
                column += static_cast<int>(lineEnd - q);
                break;
            }
            column += static_cast<int>(tab - q);
            column = nextColumn(column, '\t');
            q = tab + 1;
        }
        widest = std::max(widest, column);
        p = lineEnd == end ? end : lineEnd + 2;
    }
    return widest;
}

}  // namespace

// The grid's glyphs of a paint, gathered by colour and drawn as one glyph run
// of each colour: a run costs much the same to set up however few glyphs it
// has, and a coloured page has a few hundred tokens but a handful of colours.
// Drawn whenever something else is about to be painted over them (a
// selection's ground, a glyph of another font), so that what is painted
// stays in the order of a line-by-line paint.
struct EditControl::GlyphRuns {
    struct Run {
        QRgb key = 0;
        QColor colour;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    std::vector<Run> runs;
    std::size_t last = 0;
    bool empty = true;

    void add(QRgb colour, quint32 glyph, QPointF at)
    {
        if (last >= runs.size() || runs[last].key != colour) {
            last = 0;
            while (last < runs.size() && runs[last].key != colour)
                ++last;
            if (last == runs.size())
                runs.push_back({colour, QColor::fromRgba(colour), {}, {}});
        }
        runs[last].glyphs.append(glyph);
        runs[last].positions.append(at);
        empty = false;
    }

    void draw(QPainter& p, const QRawFont& font)
    {
        if (empty)
            return;
        for (Run& run : runs) {
            if (run.glyphs.isEmpty())
                continue;
            p.setPen(run.colour);
            {
                // Let go before the lists are cleared, which then keep their room.
                QGlyphRun glyphs;
                glyphs.setRawFont(font);
                glyphs.setGlyphIndexes(run.glyphs);
                glyphs.setPositions(run.positions);
                p.drawGlyphRun(QPointF(0, 0), glyphs);
            }
            run.glyphs.clear();
            run.positions.clear();
        }
        empty = true;
    }
};

EditControl::EditControl(ViewServices& services, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_services(services),
      m_editor(std::make_unique<DocumentEditor>()),
      m_glyphRuns(std::make_unique<GlyphRuns>())
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_editor->document().addChangeListener([this](const TextDocument::Change& c) { documentChanged(c); });
    EditControlAccessible::installFactory();
    m_baseFont = font();
    updateMetrics();
    updateScrollBars();
}

EditControl::~EditControl() = default;

// ------------------------------------------------------------ the document

void EditControl::documentChanged(const TextDocument::Change& c)
{
    ++m_revision;
    // Column marks of the line changed stay good up to the change.
    if (m_markLineStart >= 0) {
        if (c.position < m_markLineStart) {
            m_marks.clear();
            m_markLineStart = -1;
        } else {
            const std::size_t keep = static_cast<std::size_t>((c.position - m_markLineStart) / kMarkStep) + 1;
            if (m_marks.size() > keep)
                m_marks.resize(keep);
        }
    }
    const DocumentEditor& doc = *m_editor;
    const int first = c.firstLine;
    const int last = std::min(doc.lineCount() - 1, first + std::max(0, c.lineDelta));
    // A long paste is measured in one pass through the marks of each line; a
    // typed character only its own line.
    for (int line = first; line <= last && line - first < 1000 && !m_loading; ++line)
        m_maxColumns = std::max(m_maxColumns, lineWidthAfterEdit(line));
    // Where lines came or went, every line below moved; otherwise no line
    // moved and only the changed ones need painting.
    const int changedLast = c.lineDelta != 0 ? INT_MAX : doc.lineFromChar(c.position + c.inserted);
    if (!m_changed) {
        m_changedFirst = first;
        m_changedLast = changedLast;
    } else {
        m_changedFirst = std::min(m_changedFirst, first);
        m_changedLast = std::max(m_changedLast, changedLast);
    }
    m_changed = true;
    if (QAccessible::isActive()) {
        // Screen readers hear what changed, not the whole text again.
        const AccessibleTextChange told = accessibleTextChange(c, m_editor->document().text());
        QAccessibleTextUpdateEvent event(this, told.position, told.removed, told.inserted);
        QAccessible::updateAccessibility(&event);
    }
}

void EditControl::afterChange()
{
    if (m_changed) {
        m_changed = false;
        updateScrollBars();
        updateLines(m_changedFirst, m_changedLast);
        emit textChanged();
    }
    const bool modified = m_editor->isModified();
    if (modified != m_wasModified) {
        m_wasModified = modified;
        emit modificationChanged(modified);
    }
    caretMoved();
}

unsigned char EditControl::byteAt(int pos) const
{
    return static_cast<unsigned char>(m_editor->document().text().at(pos));
}

Selection EditControl::getSel() const
{
    return m_editor->getSel();
}

int EditControl::caretPosition() const
{
    return m_editor->caret();
}

int EditControl::anchorPosition() const
{
    return m_editor->anchor();
}

int EditControl::caretLine() const
{
    const int caret = caretPosition();
    if (m_caretLineRevision != m_revision || m_caretLinePosition != caret) {
        m_caretLine = lineFromChar(caret);
        m_caretLineRevision = m_revision;
        m_caretLinePosition = caret;
    }
    return m_caretLine;
}

void EditControl::setSel(int start, int end)
{
    m_editor->setSel(start, end);
    caretMoved();
}

void EditControl::setCaret(int anchor, int caret)
{
    m_editor->select(anchor, caret);
    caretMoved();
}

void EditControl::scrollCaret()
{
    ensureCursorVisible();
}

void EditControl::replaceSel(std::string_view text, bool canUndo)
{
    m_editor->replaceSel(text, canUndo);
    afterChange();
}

void EditControl::clearSel()
{
    replaceSel({}, true);
}

int EditControl::lineFromChar(int index) const
{
    return m_editor->lineFromChar(index);
}

int EditControl::lineIndex(int line) const
{
    // A paint asks for the same few lines' starts several times (the text,
    // its colours, the underlines, the next line's start as this one's end):
    // the last ones asked for are kept while the text stays as it is.
    const long long revision = m_editor->document().revision();
    LineStart& slot = m_lineStarts[static_cast<std::size_t>(line) % m_lineStarts.size()];
    if (slot.revision != revision || slot.line != line)
        slot = {revision, line, m_editor->lineIndex(line)};
    return slot.start;
}

int EditControl::lineLength(int index) const
{
    return m_editor->lineLength(index);
}

int EditControl::lineCount() const
{
    return m_editor->lineCount();
}

int EditControl::textLength() const
{
    return m_editor->textLength();
}

std::string EditControl::selectedText() const
{
    return m_editor->selectedText();
}

bool EditControl::findNext(std::string_view what, bool forward, bool matchCase)
{
    const bool found = m_editor->findNext(what, forward, matchCase);
    if (found) {
        caretMoved();
        ensureCursorVisible();
    }
    return found;
}

void EditControl::beginCompoundEdit()
{
    m_editor->beginCompoundEdit();
}

void EditControl::endCompoundEdit()
{
    m_editor->endCompoundEdit();
    afterChange();
}

std::string EditControl::bytes() const
{
    return m_editor->bytes();
}

bool EditControl::setBytes(std::string_view bytes)
{
    std::string copy;
    try {
        copy.assign(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return setBytes(std::move(copy));
}

bool EditControl::setBytes(std::string&& bytes)
{
    m_loading = true;
    const bool loaded = m_editor->setBytes(std::move(bytes));
    m_loading = false;
    if (!loaded)
        return false;
    afterLoad();
    return true;
}

bool EditControl::setText(const TextSnapshot& text)
{
    m_loading = true;
    const bool loaded = m_editor->document().setText(text);
    m_loading = false;
    if (!loaded)
        return false;
    m_editor->select(0, 0);
    afterLoad();
    return true;
}

void EditControl::afterLoad()
{
    m_marks.clear();
    m_markLineStart = -1;
    // The widest line is measured once the first picture of the text is on
    // screen; until then the lines shown say how wide it is at least.
    m_maxColumns = 0;
    for (int line = 0; line < std::min(lineCount(), visibleLines() + 1); ++line)
        m_maxColumns = std::max(m_maxColumns, lineColumns(line));
    m_measureTimer.start(0, this);
    m_goalColumn = -1;
    m_changed = false;
    ++m_revision;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
    repaintSideBars();
    m_wasModified = false;
    emit modificationChanged(false);
    emit textChanged();
    caretMoved();
}

TextSnapshot EditControl::snapshot() const
{
    return m_editor->snapshot();
}

std::string EditControl::textRange(int start, int end) const
{
    if (start > end)
        std::swap(start, end);
    start = std::clamp(start, 0, textLength());
    end = std::clamp(end, 0, textLength());
    return m_editor->textRange(start, end);
}

bool EditControl::isModified() const
{
    return m_editor->isModified();
}

void EditControl::setModified(bool modified)
{
    m_editor->setModified(modified);
    afterChange();
}

int EditControl::replaceAll(std::string_view what, std::string_view replacement, bool matchCase)
{
    const int count = m_editor->replaceAll(what, replacement, matchCase);
    afterChange();
    if (count < 0)
        reportTooLarge();
    return count;
}

// ----------------------------------------------------------- edit commands

void EditControl::undoEdit()
{
    m_editor->undo();
    afterChange();
    ensureCursorVisible();
}

void EditControl::redoEdit()
{
    m_editor->redo();
    afterChange();
    ensureCursorVisible();
}

void EditControl::cutSel()
{
    if (!hasSelection())
        return;
    copySel();
    clearSel();
    ensureCursorVisible();
}

void EditControl::copySel()
{
    if (!hasSelection())
        return;
    QApplication::clipboard()->setMimeData(mimeDataForSelection());
}

QMimeData* EditControl::mimeDataForSelection() const
{
    const Selection sel = getSel();
    return new BytesMimeData(snapshot().slice(sel.start, sel.end));
}

void EditControl::pasteText()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    insertBytes(bytesFromMimeData(data));
    if (!data->hasFormat(QString::fromLatin1(kBytesMimeType)))
        reportReplaced(data->text());
}

bool EditControl::insertBytes(const std::string& bytes)
{
    const bool fitted = m_editor->insertText(bytes);
    afterChange();
    if (!fitted) {
        reportTooLarge();
        return false;
    }
    ensureCursorVisible();
    return true;
}

void EditControl::reportTooLarge()
{
    m_services.prompts->messageBox(
        QStringLiteral("There is not enough memory for this change. The text is unchanged."),
        UserPrompts::Buttons::Ok, UserPrompts::Icon::Warning);
}

bool EditControl::canUndo() const
{
    return m_editor->canUndo();
}

bool EditControl::canRedo() const
{
    return m_editor->canRedo();
}

bool EditControl::hasSelection() const
{
    const Selection sel = getSel();
    return sel.start != sel.end;
}

bool EditControl::canPasteText() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && (data->hasFormat(QString::fromLatin1(kBytesMimeType)) || data->hasText());
}

// ------------------------------------------------------------------- metrics

void EditControl::setBaseFont(const QFont& font)
{
    m_baseFont = font;
    setZoomSteps(m_zoomSteps);
}

void EditControl::setZoomSteps(int steps)
{
    QFont f = m_baseFont;
    const qreal base = f.pointSizeF() > 0 ? f.pointSizeF() : 10.0;
    // Never smaller than 4 points nor larger than 10 times the size.
    steps = std::clamp(steps, static_cast<int>(4 - base), static_cast<int>(base * 9));
    m_zoomSteps = steps;
    f.setPointSizeF(base + steps);
    setFont(f);
}

void EditControl::zoomBy(int steps)
{
    const int before = m_zoomSteps;
    setZoomSteps(m_zoomSteps + steps);
    if (m_zoomSteps != before)
        emit zoomChanged(m_zoomSteps);
}

void EditControl::resetZoom()
{
    zoomBy(-m_zoomSteps);
}

void EditControl::updateMetrics()
{
    const QFontMetrics fm(font());
    m_cellWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('x')));
    m_lineHeight = std::max(1, fm.height());
    m_ascent = fm.ascent();
    // The glyphs of the grid are drawn from their indexes in the font, one
    // run of a colour at a time at the cells' places: no text shaping while
    // painting, which would cost more than everything else in a keystroke.
    m_rawFont = QRawFont::fromFont(font());
    for (int b = 0; b < 256; ++b) {
        const QChar c = codepage::displayChar(static_cast<unsigned char>(b));
        m_gridGlyph[b] = b == '\t' || (fm.inFontUcs4(c.unicode()) && fm.horizontalAdvance(c) == m_cellWidth);
        m_glyphIndex[b] = 0;
        if (m_gridGlyph[b] && b != '\t' && m_rawFont.isValid()) {
            const QList<quint32> glyphs = m_rawFont.glyphIndexesForString(QString(c));
            if (glyphs.size() == 1)
                m_glyphIndex[b] = glyphs.front();
        }
        // Without a glyph of its own in the view's font a byte is drawn as
        // the fallback pictures are.
        if (b != '\t' && m_glyphIndex[b] == 0)
            m_gridGlyph[b] = false;
    }
    m_pictureFont = QFont(QStringLiteral("FreeMono"));
    m_pictureFont.setPixelSize(std::max(1, QFontInfo(font()).pixelSize()));
    updateScrollBars();
    viewport()->update();
    if (!m_sideBars.empty())
        updateSideBars();
}

int EditControl::visibleLines() const
{
    return std::max(1, (viewport()->height() - kMargin) / m_lineHeight);
}

void EditControl::updateScrollBars()
{
    const int lines = lineCount();
    const int shown = visibleLines();
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, std::max(0, lines - shown));
    v->setPageStep(shown);
    v->setSingleStep(1);
    QScrollBar* h = horizontalScrollBar();
    // Room for the caret after the widest line.
    const int width = kMargin + (m_maxColumns + 1) * m_cellWidth;
    h->setRange(0, std::max(0, width - viewport()->width()));
    h->setPageStep(std::max(1, viewport()->width()));
    h->setSingleStep(m_cellWidth);
}

int EditControl::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

void EditControl::updateLines(int firstLine, int lastLine)
{
    const int top = firstVisibleLine();
    const int height = viewport()->height();
    if (lastLine < top || firstLine > top + height / m_lineHeight + 1 || lastLine < firstLine)
        return;
    const int reach = inkReach(m_lineHeight);
    const int y0 = firstLine <= top ? 0 : kMargin + (firstLine - top) * m_lineHeight - reach;
    const int y1 = lastLine == INT_MAX || lastLine - top > height / m_lineHeight + 1
                       ? height
                       : kMargin + (lastLine - top + 1) * m_lineHeight + reach;
    viewport()->update(QRect(0, std::max(0, y0), viewport()->width(), std::min(height, y1) - std::max(0, y0)));
}

void EditControl::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
    layoutSideBars();
}

void EditControl::scrollContentsBy(int, int dy)
{
    viewport()->update();
    if (dy != 0)
        repaintSideBars();
}

// ------------------------------------------------------------ additions

void EditControl::addLineOverlay(QObject* owner, LineOverlay* overlay)
{
    removeLineOverlay(overlay);
    m_overlays.push_back({owner, overlay});
    viewport()->update();
}

void EditControl::removeLineOverlay(LineOverlay* overlay)
{
    std::erase_if(m_overlays, [overlay](const Overlay& o) { return o.overlay == overlay || !o.owner; });
    viewport()->update();
}

void EditControl::addSideBar(QWidget* bar)
{
    const bool hidden = bar->isHidden() && bar->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (bar->parent() != this)
        bar->setParent(this);
    // Shown with the control unless its owner hid it.
    bar->setVisible(!hidden);
    m_sideBars.emplace_back(bar);
    updateSideBars();
}

void EditControl::updateSideBars()
{
    std::erase_if(m_sideBars, [](const QPointer<QWidget>& bar) { return !bar; });
    int width = 0;
    for (QWidget* bar : m_sideBars)
        if (!bar->isHidden())
            width += bar->sizeHint().width();
    setViewportMargins(width, 0, 0, 0);
    layoutSideBars();
}

void EditControl::setLineFormatter(QObject* owner, LineFormatter* formatter)
{
    m_formatterOwner = formatter ? owner : nullptr;
    m_formatter = formatter;
    viewport()->update();
}

void EditControl::layoutSideBars()
{
    const QRect area = contentsRect();
    int x = area.left();
    for (QWidget* bar : m_sideBars) {
        if (!bar || bar->isHidden())
            continue;
        const int w = bar->sizeHint().width();
        bar->setGeometry(x, area.top(), w, viewport()->height());
        x += w;
    }
}

void EditControl::repaintSideBars()
{
    for (QWidget* bar : m_sideBars)
        if (bar && !bar->isHidden())
            bar->update();
}

// -------------------------------------------------------------- columns

int EditControl::lineWidthAfterEdit(int line) const
{
    // An edit near the start of a long line would make counting its cells
    // read all of it: its bytes are the cells it has at least, and the caret
    // widens the scroll range further when it goes past them.
    const int start = lineIndex(line);
    const int length = lineLength(start);
    return length > kLongLineCells ? length : lineColumns(line);
}

int EditControl::lineColumns(int line) const
{
    const int start = lineIndex(line);
    return columnOf(start, start + lineLength(start));
}

int EditControl::columnOf(int pos) const
{
    const DocumentEditor& doc = *m_editor;
    pos = std::clamp(pos, 0, textLength());
    return columnOf(doc.lineIndex(doc.lineFromChar(pos)), pos);
}

int EditControl::columnOf(int start, int pos) const
{
    const DocumentEditor& doc = *m_editor;
    pos = std::clamp(pos, start, textLength());
    int from = start;
    int column = 0;
    if (pos - start > kMarkStep) {
        // Marks: the column at start + i * kMarkStep.
        if (m_markLineStart != start || m_markRevision != m_revision) {
            if (m_markLineStart != start)
                m_marks.clear();
            m_markLineStart = start;
            m_markRevision = m_revision;
        }
        if (m_marks.empty())
            m_marks.push_back(0);
        const std::size_t want = static_cast<std::size_t>((pos - start) / kMarkStep);
        while (m_marks.size() <= want) {
            const int a = start + static_cast<int>(m_marks.size() - 1) * kMarkStep;
            int c = m_marks.back();
            const std::string chunk = doc.textRange(a, a + kMarkStep);
            for (const char b : chunk)
                c = nextColumn(c, static_cast<unsigned char>(b));
            m_marks.push_back(c);
        }
        from = start + static_cast<int>(want) * kMarkStep;
        column = m_marks[want];
    }
    const std::string bytes = doc.textRange(from, pos);
    for (const char b : bytes)
        column = nextColumn(column, static_cast<unsigned char>(b));
    return column;
}

int EditControl::positionAt(const QPoint& viewportPos) const
{
    const int line =
        std::clamp(firstVisibleLine() + (viewportPos.y() - kMargin) / m_lineHeight -
                       (viewportPos.y() < kMargin ? 1 : 0),
                   0, lineCount() - 1);
    const int x = viewportPos.x() - kMargin + horizontalScrollBar()->value();
    // The nearest boundary between cells.
    const int column = std::max(0, (x + m_cellWidth / 2) / m_cellWidth);
    return positionOfColumnBoundary(line, column);
}

int EditControl::positionOfColumnBoundary(int line, int column) const
{
    const int start = lineIndex(line);
    const int length = lineLength(start);
    int from = start;
    int col = 0;
    if (length > kMarkStep && column > kMarkStep) {
        columnOf(start + std::min(length, column));
        std::size_t i = 0;
        while (i + 1 < m_marks.size() && m_marks[i + 1] <= column)
            ++i;
        if (!m_marks.empty()) {
            from = start + static_cast<int>(i) * kMarkStep;
            col = m_marks[i];
        }
    }
    const int end = std::min(start + length, from + std::max(0, column - col) + 1);
    const std::string bytes = m_editor->textRange(from, end);
    int pos = from;
    for (const char ch : bytes) {
        const int next = nextColumn(col, static_cast<unsigned char>(ch));
        if (next > column) {
            // Inside a tab: the nearer of its two sides.
            return column - col <= next - column ? pos : pos + 1;
        }
        col = next;
        ++pos;
    }
    return pos;
}

QRect EditControl::cursorRect(int pos) const
{
    const int line = lineFromChar(pos);
    const int x = kMargin + columnOf(pos) * m_cellWidth - horizontalScrollBar()->value();
    const int y = kMargin + (line - firstVisibleLine()) * m_lineHeight;
    return QRect(x, y, 1, m_lineHeight);
}

QRect EditControl::cursorRect() const
{
    return cursorRect(caretPosition());
}

QRect EditControl::cursorRect(int line, int lineStart, int pos) const
{
    const int x = kMargin + columnOf(lineStart, pos) * m_cellWidth - horizontalScrollBar()->value();
    return QRect(x, kMargin + (line - firstVisibleLine()) * m_lineHeight, 1, m_lineHeight);
}

QRect EditControl::lineRect(int line) const
{
    return QRect(0, kMargin + (line - firstVisibleLine()) * m_lineHeight, viewport()->width(), m_lineHeight);
}

void EditControl::ensureCursorVisible()
{
    const int caret = caretPosition();
    const int line = lineFromChar(caret);
    QScrollBar* v = verticalScrollBar();
    const int shown = visibleLines();
    if (line < v->value())
        v->setValue(line);
    else if (line >= v->value() + shown)
        v->setValue(line - shown + 1);
    QScrollBar* h = horizontalScrollBar();
    const int column = columnOf(caret);
    if (column > m_maxColumns) {
        m_maxColumns = column;
        updateScrollBars();
    }
    const int x = kMargin + column * m_cellWidth;
    const int width = viewport()->width();
    if (x - h->value() < kMargin)
        h->setValue(std::max(0, x - kMargin - width / 4));
    else if (x - h->value() > width - m_cellWidth - kMargin)
        h->setValue(x - width + width / 4);
}

// --------------------------------------------------------------- painting

void EditControl::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    p.setFont(font());
    // The lines the repainted area reaches, and those whose ink may reach
    // into it (see updateLines).
    const int top = firstVisibleLine();
    const QRect area = e->rect();
    const int reach = inkReach(m_lineHeight);
    const auto lineAt = [&](int y) { return top + (y - kMargin < 0 ? -1 : (y - kMargin) / m_lineHeight); };
    const int first = std::max(top, lineAt(area.top() - reach));
    const int last = std::min({lineCount() - 1, top + visibleLines() + 1, lineAt(area.bottom() + reach)});
    const int h = horizontalScrollBar()->value();
    const int firstCol = std::max(0, (h - kMargin) / m_cellWidth);
    const int lastCol = firstCol + viewport()->width() / m_cellWidth + 2;
    const Selection sel = getSel();
    LineFormatter* formatter = lineFormatter();
    if (formatter)
        formatter->beginPaint(p, first, last, lastCol);
    GlyphRuns& runs = *m_glyphRuns;
    for (int line = first; line <= last; ++line)
        paintLine(p, runs, line, kMargin + (line - top) * m_lineHeight, sel, firstCol, lastCol,
                  formatter ? &formatter->lineSpans(line) : nullptr);
    runs.draw(p, m_rawFont);
    for (const Overlay& o : m_overlays) {
        if (!o.owner)
            continue;
        p.save();
        o.overlay->paintOverlay(p, first, last);
        p.restore();
    }

    const bool focused = hasFocus();
    const int caret = caretPosition();
    if (!m_preedit.isEmpty() && focused) {
        const QRect r = cursorRect(caret);
        p.fillRect(QRect(r.left(), r.top(), static_cast<int>(m_preedit.size()) * m_cellWidth, m_lineHeight),
                   palette().color(QPalette::Base));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(r.left(), r.top() + m_ascent, m_preedit);
        p.drawLine(r.left(), r.bottom(), r.left() + static_cast<int>(m_preedit.size()) * m_cellWidth, r.bottom());
    }
    if (focused && m_caretShown) {
        const QRect r = cursorRect(caret);
        p.fillRect(QRect(r.left(), r.top(), 1, m_lineHeight), palette().color(QPalette::Text));
    }
    if (m_dropCaret >= 0) {
        const QRect r = cursorRect(m_dropCaret);
        p.fillRect(QRect(r.left(), r.top(), 1, m_lineHeight), palette().color(QPalette::Text));
    }
}

void EditControl::paintLine(QPainter& p, GlyphRuns& runs, int line, int y, Selection sel, int firstCol,
                            int lastCol, const std::vector<LineFormatter::Span>* spans) const
{
    const int start = lineIndex(line);
    // Lines end with CR LF: the next line's start (which the next line
    // painted asks for anyway) gives this one's end.
    const int length = line + 1 < lineCount() ? lineIndex(line + 1) - 2 - start : textLength() - start;
    const int end = start + length;
    const int xOrigin = kMargin - horizontalScrollBar()->value();
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QColor text = palette().color(group, QPalette::Text);
    const QColor highlight = palette().color(group, QPalette::Highlight);
    const QColor highlighted = palette().color(group, QPalette::HighlightedText);

    // The first byte that reaches into the visible columns.
    int pos = start;
    int col = 0;
    if (firstCol > 0 && length > 0) {
        pos = positionOfColumnBoundary(line, firstCol);
        col = columnOf(start, pos);
        while (pos > start && col > firstCol) {
            --pos;
            col = columnOf(start, pos);
        }
    }
    const int readEnd = std::min(end, pos + std::max(0, lastCol - col) + 1);
    const std::string bytes = m_editor->textRange(pos, readEnd);

    // The selection on this line, and the line break's cell when the
    // selection goes on past it.
    if (sel.start < sel.end && sel.start <= end && sel.end >= start) {
        const int a = sel.start <= start ? 0 : columnOf(start, sel.start);
        const bool pastEnd = sel.end > end;
        const int b = sel.end >= end ? columnOf(start, end) + (pastEnd ? 1 : 0) : columnOf(start, sel.end);
        if (b > a) {
            runs.draw(p, m_rawFont);
            p.fillRect(QRect(xOrigin + a * m_cellWidth, y, (b - a) * m_cellWidth, m_lineHeight), highlight);
        }
    }

    // The formatter's colour of the byte at, by a walk along its spans.
    const QRgb plain = text.rgba();
    std::size_t span = 0;
    const auto colourAt = [&](int at) {
        if (!spans)
            return plain;
        const int offset = at - start;
        while (span < spans->size() && (*spans)[span].end <= offset)
            ++span;
        return span < spans->size() && (*spans)[span].begin <= offset ? (*spans)[span].colour : plain;
    };
    const qreal baseline = y + m_ascent;
    int at = pos;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const int next = nextColumn(col, b);
        // Spaces and tabs have no ink.
        if (b != ' ' && b != '\t') {
            const bool selected = sel.start <= at && at < sel.end;
            const QRgb colour = selected ? highlighted.rgba() : colourAt(at);
            if (m_gridGlyph[b]) {
                runs.add(colour, m_glyphIndex[b], QPointF(xOrigin + col * m_cellWidth, baseline));
            } else {
                // A glyph of another font, centred in its cell.
                runs.draw(p, m_rawFont);
                const QChar c = codepage::displayChar(b);
                p.setPen(selected ? highlighted : colour == plain ? text : QColor::fromRgba(colour));
                p.setFont(m_pictureFont);
                const QFontMetrics fm(m_pictureFont);
                const int w = fm.horizontalAdvance(c);
                // Kept inside its cell: the neighbours' glyphs stay whole.
                const QRect cell(xOrigin + col * m_cellWidth, y, m_cellWidth, m_lineHeight);
                p.save();
                p.setClipRect(cell);
                p.drawText(cell.left() + (m_cellWidth - w) / 2, y + m_ascent, QString(c));
                p.restore();
                p.setFont(font());
            }
        }
        col = next;
        ++at;
        if (col > lastCol)
            break;
    }
}

// ------------------------------------------------------------ the caret

void EditControl::caretMoved(bool keepGoalColumn)
{
    if (!keepGoalColumn)
        m_goalColumn = -1;
    restartBlink();
    // The lines between each end of the selection as it was and as it is
    // (the caret is one of them): the lines selected in both stay as they are.
    const Selection sel = getSel();
    const int caretAt = caretPosition();
    const int startLine = sel.start == caretAt ? caretLine() : lineFromChar(sel.start);
    const int endLine = sel.end == sel.start ? startLine : sel.end == caretAt ? caretLine() : lineFromChar(sel.end);
    updateLines(std::min(startLine, m_shownStartLine), std::max(startLine, m_shownStartLine));
    updateLines(std::min(endLine, m_shownEndLine), std::max(endLine, m_shownEndLine));
    m_shownStartLine = startLine;
    m_shownEndLine = endLine;
    emit selectionChanged();
    // Every change of the text or the selection ends here.
    if (const bool can = canUndo(); can != m_couldUndo)
        emit undoAvailable(m_couldUndo = can);
    if (const bool can = canRedo(); can != m_couldRedo)
        emit redoAvailable(m_couldRedo = can);
    if (const bool can = hasSelection(); can != m_couldCopy)
        emit copyAvailable(m_couldCopy = can);
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent event(this, caretPosition());
        QAccessible::updateAccessibility(&event);
    }
}

void EditControl::restartBlink()
{
    m_caretShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0 && hasFocus())
        m_blinkTimer.start(flash / 2, this);
    else
        m_blinkTimer.stop();
}

void EditControl::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_blinkTimer.timerId()) {
        m_caretShown = !m_caretShown;
        viewport()->update(cursorRect().adjusted(-1, 0, 1, 0));
        return;
    }
    if (e->timerId() == m_measureTimer.timerId()) {
        m_measureTimer.stop();
        measureWidestLine();
        return;
    }
    if (e->timerId() == m_dragScrollTimer.timerId()) {
        dragScroll();
        return;
    }
    QAbstractScrollArea::timerEvent(e);
}

void EditControl::measureWidestLine()
{
    const TextSnapshot text = snapshot();
    int widest = 0;
    int pieces = 0;
    text.forEachChunk(0, text.size(), [&](std::string_view) { return ++pieces < 2; });
    if (pieces == 1) {
        text.forEachChunk(0, text.size(), [&](std::string_view piece) {
            widest = widestLine(piece);
            return false;
        });
    } else {
        // Lines may run across pieces: byte by byte.
        int column = 0;
        bool cr = false;
        text.forEachChunk(0, text.size(), [&](std::string_view piece) {
            for (const char ch : piece) {
                if (ch == '\n' && cr) {
                    widest = std::max(widest, column - 1);
                    column = 0;
                    cr = false;
                    continue;
                }
                cr = ch == '\r';
                column = nextColumn(column, static_cast<unsigned char>(ch));
            }
            return true;
        });
        widest = std::max(widest, column);
    }
    if (widest > m_maxColumns) {
        m_maxColumns = widest;
        updateScrollBars();
    }
}

void EditControl::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    restartBlink();
    viewport()->update();
}

void EditControl::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    m_blinkTimer.stop();
    viewport()->update();
}

void EditControl::changeEvent(QEvent* e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        updateMetrics();
    else if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ActivationChange)
        viewport()->update();
}

void EditControl::setDropCaret(int pos)
{
    if (pos == m_dropCaret)
        return;
    m_dropCaret = pos;
    viewport()->update();
}

// ------------------------------------------------------------- moving

void EditControl::moveCaret(int pos, bool extend, bool keepGoalColumn)
{
    m_editor->select(extend ? anchorPosition() : pos, pos);
    caretMoved(keepGoalColumn);
    ensureCursorVisible();
}

int EditControl::wordStart(int pos) const
{
    // Back over spaces, then over a word (or one other character).
    const int line = lineIndex(lineFromChar(pos));
    if (pos <= line)
        return pos > 0 ? lineIndex(lineFromChar(pos - 1)) + lineLength(pos - 1) : 0;
    const std::string bytes = textRange(line, pos);
    int i = static_cast<int>(bytes.size());
    while (i > 0 && isSpaceByte(static_cast<unsigned char>(bytes[i - 1])))
        --i;
    if (i > 0 && isWordByte(static_cast<unsigned char>(bytes[i - 1]))) {
        while (i > 0 && isWordByte(static_cast<unsigned char>(bytes[i - 1])))
            --i;
    } else if (i > 0) {
        --i;
    }
    return line + i;
}

int EditControl::wordEnd(int pos) const
{
    // Over a word (or one other character), then over the spaces after it.
    const int lineEnd = lineIndex(lineFromChar(pos)) + lineLength(pos);
    if (pos >= lineEnd)
        return std::min(textLength(), lineEnd + 2);
    const std::string bytes = textRange(pos, lineEnd);
    std::size_t i = 0;
    if (isWordByte(static_cast<unsigned char>(bytes[0]))) {
        while (i < bytes.size() && isWordByte(static_cast<unsigned char>(bytes[i])))
            ++i;
    } else if (!isSpaceByte(static_cast<unsigned char>(bytes[0]))) {
        ++i;
    }
    while (i < bytes.size() && isSpaceByte(static_cast<unsigned char>(bytes[i])))
        ++i;
    return pos + static_cast<int>(i);
}

void EditControl::selectWordAt(int pos)
{
    const int line = lineIndex(lineFromChar(pos));
    const int lineEnd = line + lineLength(pos);
    int a = pos;
    int b = pos;
    auto word = [&](int i) { return i >= line && i < lineEnd && isWordByte(byteAt(i)); };
    if (word(pos) || word(pos - 1)) {
        while (word(a - 1))
            --a;
        while (word(b))
            ++b;
    } else if (pos < lineEnd) {
        b = pos + 1;
    }
    m_wordAnchorStart = a;
    m_wordAnchorEnd = b;
    m_editor->select(a, b);
    caretMoved();
}


// ------------------------------------------------------------------- keys

int EditControl::commandKeyId(const QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Tab:
        if (mods == Qt::NoModifier)
            return cmd::IncreaseIndent;
        if (mods == Qt::ShiftModifier)
            return cmd::DecreaseIndent;
        return 0;
    case Qt::Key_Backtab:
        return mods == Qt::ShiftModifier || mods == Qt::NoModifier ? cmd::DecreaseIndent : 0;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return mods == Qt::ShiftModifier ? cmd::ResetIndent : 0;
    default:
        return 0;
    }
}

namespace {

const QKeySequence::StandardKey kEditKeys[] = {
    QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
    QKeySequence::SelectAll, QKeySequence::Delete, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
    QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar, QKeySequence::MoveToNextWord,
    QKeySequence::MoveToPreviousWord, QKeySequence::MoveToNextLine, QKeySequence::MoveToPreviousLine,
    QKeySequence::MoveToNextPage, QKeySequence::MoveToPreviousPage, QKeySequence::MoveToStartOfLine,
    QKeySequence::MoveToEndOfLine, QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
    QKeySequence::SelectNextChar, QKeySequence::SelectPreviousChar, QKeySequence::SelectNextWord,
    QKeySequence::SelectPreviousWord, QKeySequence::SelectNextLine, QKeySequence::SelectPreviousLine,
    QKeySequence::SelectNextPage, QKeySequence::SelectPreviousPage, QKeySequence::SelectStartOfLine,
    QKeySequence::SelectEndOfLine, QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument,
    QKeySequence::ZoomIn, QKeySequence::ZoomOut,
};

bool isTyping(const QKeyEvent* e)
{
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    // Ctrl with a letter is a command and Alt with one a menu's mnemonic;
    // AltGr (Ctrl+Alt on some systems) types.
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (bool(mods & Qt::ControlModifier) != bool(mods & Qt::AltModifier))
        return false;
    const QChar c = text.at(0);
    return c.isPrint() || c.category() == QChar::Other_Format;
}

bool isZoomReset(const QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::ControlModifier && e->key() == Qt::Key_0;
}

bool isZoomIn(const QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    return e->matches(QKeySequence::ZoomIn) || (mods == Qt::ControlModifier && (e->key() == Qt::Key_Plus || e->key() == Qt::Key_Equal));
}

bool isZoomOut(const QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    return e->matches(QKeySequence::ZoomOut) || (mods == Qt::ControlModifier && e->key() == Qt::Key_Minus);
}

}  // namespace

bool EditControl::isStandardEditKey(QKeyEvent* e)
{
    for (const QKeySequence::StandardKey key : kEditKeys)
        if (e->matches(key))
            return true;
    return isZoomIn(e) || isZoomOut(e) || isZoomReset(e) || e->key() == Qt::Key_Backspace
        || e->key() == Qt::Key_Delete || e->matches(QKeySequence::InsertParagraphSeparator);
}

bool EditControl::event(QEvent* e)
{
    // The window's shortcuts for these keys must fire: decline the
    // override, and keep the key press itself away from the text.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (commandKeyId(k) != 0) {
            e->ignore();
            return true;
        }
        // The keys of the text itself go to the text before any shortcut.
        if (isTyping(k) || isStandardEditKey(k)) {
            e->accept();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        if (const int id = commandKeyId(static_cast<QKeyEvent*>(e))) {
            e->accept();
            commandKeyPressed(id);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void EditControl::commandKeyPressed(int /*commandId*/) {}

bool EditControl::handleStandardKey(QKeyEvent* e)
{
    const int caret = caretPosition();
    const Selection sel = getSel();
    auto lineStart = [&](int pos) { return lineIndex(lineFromChar(pos)); };
    auto lineEnd = [&](int pos) { return lineStart(pos) + lineLength(pos); };
    auto nextChar = [&](int pos) {
        if (pos >= textLength())
            return pos;
        return pos == lineEnd(pos) ? std::min(textLength(), pos + 2) : pos + 1;
    };
    auto previousChar = [&](int pos) {
        if (pos <= 0)
            return 0;
        return pos == lineStart(pos) ? std::max(0, pos - 2) : pos - 1;
    };
    auto verticalMove = [&](int lines) {
        const int line = lineFromChar(caret);
        if (m_goalColumn < 0)
            m_goalColumn = columnOf(caret);
        const int target = std::clamp(line + lines, 0, lineCount() - 1);
        if (target == line && lines != 0) {
            // No line further: Qt's text views stop at the line's end.
            return lines > 0 ? lineEnd(caret) : lineStart(caret);
        }
        return positionOfColumnBoundary(target, m_goalColumn);
    };
    const int page = visibleLines();

    struct Move {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
    };
    if (e->matches(QKeySequence::Undo)) {
        undoEdit();
    } else if (e->matches(QKeySequence::Redo)) {
        redoEdit();
    } else if (e->matches(QKeySequence::Cut)) {
        cutSel();
    } else if (e->matches(QKeySequence::Copy)) {
        copySel();
    } else if (e->matches(QKeySequence::Paste)) {
        pasteText();
    } else if (e->matches(QKeySequence::SelectAll)) {
        setCaret(0, textLength());
    } else if (isZoomReset(e)) {
        resetZoom();
    } else if (isZoomIn(e)) {
        zoomBy(1);
    } else if (isZoomOut(e)) {
        zoomBy(-1);
    } else if (e->matches(QKeySequence::DeleteStartOfWord)) {
        deleteBackward(true);
    } else if (e->matches(QKeySequence::DeleteEndOfWord)) {
        deleteForward(true);
    } else if (e->key() == Qt::Key_Backspace && !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        deleteBackward(false);
    } else if (e->matches(QKeySequence::Delete) || (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier)) {
        deleteForward(false);
    } else if (e->matches(QKeySequence::MoveToNextChar)) {
        moveCaret(sel.start != sel.end ? sel.end : nextChar(caret), false);
    } else if (e->matches(QKeySequence::MoveToPreviousChar)) {
        moveCaret(sel.start != sel.end ? sel.start : previousChar(caret), false);
    } else if (e->matches(QKeySequence::SelectNextChar)) {
        moveCaret(nextChar(caret), true);
    } else if (e->matches(QKeySequence::SelectPreviousChar)) {
        moveCaret(previousChar(caret), true);
    } else if (e->matches(QKeySequence::MoveToNextWord)) {
        moveCaret(wordEnd(caret), false);
    } else if (e->matches(QKeySequence::MoveToPreviousWord)) {
        moveCaret(wordStart(caret), false);
    } else if (e->matches(QKeySequence::SelectNextWord)) {
        moveCaret(wordEnd(caret), true);
    } else if (e->matches(QKeySequence::SelectPreviousWord)) {
        moveCaret(wordStart(caret), true);
    } else if (e->matches(QKeySequence::MoveToNextLine)) {
        moveCaret(verticalMove(1), false, true);
    } else if (e->matches(QKeySequence::MoveToPreviousLine)) {
        moveCaret(verticalMove(-1), false, true);
    } else if (e->matches(QKeySequence::SelectNextLine)) {
        moveCaret(verticalMove(1), true, true);
    } else if (e->matches(QKeySequence::SelectPreviousLine)) {
        moveCaret(verticalMove(-1), true, true);
    } else if (e->matches(QKeySequence::MoveToNextPage) || e->matches(QKeySequence::SelectNextPage)) {
        const int to = verticalMove(page);
        verticalScrollBar()->setValue(verticalScrollBar()->value() + page);
        moveCaret(to, e->matches(QKeySequence::SelectNextPage), true);
    } else if (e->matches(QKeySequence::MoveToPreviousPage) || e->matches(QKeySequence::SelectPreviousPage)) {
        const int to = verticalMove(-page);
        verticalScrollBar()->setValue(verticalScrollBar()->value() - page);
        moveCaret(to, e->matches(QKeySequence::SelectPreviousPage), true);
    } else if (e->matches(QKeySequence::MoveToStartOfLine)) {
        moveCaret(lineStart(caret), false);
    } else if (e->matches(QKeySequence::MoveToEndOfLine)) {
        moveCaret(lineEnd(caret), false);
    } else if (e->matches(QKeySequence::SelectStartOfLine)) {
        moveCaret(lineStart(caret), true);
    } else if (e->matches(QKeySequence::SelectEndOfLine)) {
        moveCaret(lineEnd(caret), true);
    } else if (e->matches(QKeySequence::MoveToStartOfDocument)) {
        moveCaret(0, false);
    } else if (e->matches(QKeySequence::MoveToEndOfDocument)) {
        moveCaret(textLength(), false);
    } else if (e->matches(QKeySequence::SelectStartOfDocument)) {
        moveCaret(0, true);
    } else if (e->matches(QKeySequence::SelectEndOfDocument)) {
        moveCaret(textLength(), true);
    } else {
        return false;
    }
    return true;
}

void EditControl::deleteBackward(bool word)
{
    const Selection sel = getSel();
    if (sel.start == sel.end) {
        const int p = sel.start;
        if (p == 0)
            return;
        int from = word ? wordStart(p) : p - 1;
        if (!word && p == lineIndex(lineFromChar(p)))
            from = p - 2;  // the whole line break
        m_editor->select(std::max(0, from), p);
    }
    if (!m_editor->insertText({}))
        reportTooLarge();
    afterChange();
    ensureCursorVisible();
}

void EditControl::deleteForward(bool word)
{
    const Selection sel = getSel();
    if (sel.start == sel.end) {
        const int p = sel.start;
        if (p >= textLength())
            return;
        int to = word ? wordEnd(p) : p + 1;
        if (!word && p == lineIndex(lineFromChar(p)) + lineLength(p))
            to = p + 2;
        m_editor->select(p, std::min(textLength(), to));
    }
    if (!m_editor->insertText({}))
        reportTooLarge();
    afterChange();
    ensureCursorVisible();
}

void EditControl::typeText(const QString& text)
{
    const std::string bytes = codepage::fromUnicode(text);
    reportReplaced(text);
    if (!m_editor->typeText(bytes))
        reportTooLarge();
    afterChange();
    ensureCursorVisible();
}

void EditControl::keyPressEvent(QKeyEvent* e)
{
    if (handleStandardKey(e)) {
        e->accept();
        return;
    }
    if (isTyping(e)) {
        typeText(e->text());
        e->accept();
        return;
    }
    e->ignore();
}

void EditControl::inputMethodEvent(QInputMethodEvent* e)
{
    m_preedit = e->preeditString();
    if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
        if (e->replacementLength() > 0 || e->replacementStart() != 0) {
            const int caret = caretPosition();
            const int a = std::clamp(caret + e->replacementStart(), 0, textLength());
            const int b = std::clamp(a + e->replacementLength(), 0, textLength());
            m_editor->select(a, b);
        }
        typeText(e->commitString());
    }
    viewport()->update();
    e->accept();
}

QVariant EditControl::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const int caret = caretPosition();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return cursorRect(caret);
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return caret - lineIndex(lineFromChar(caret));
    case Qt::ImAnchorPosition:
        return std::clamp(anchorPosition() - lineIndex(lineFromChar(caret)), 0, lineLength(caret));
    case Qt::ImSurroundingText: {
        const int start = lineIndex(lineFromChar(caret));
        return codepage::toUnicode(textRange(start, start + std::min(lineLength(caret), 4096)));
    }
    case Qt::ImCurrentSelection:
        return codepage::toUnicode(textRange(getSel().start, std::min(getSel().end, getSel().start + 4096)));
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void EditControl::reportReplaced(QStringView text)
{
    const Replaced r = replacedCharacters(text);
    if (r.count > 0)
        emit charactersReplaced(r.first, r.count);
}

EditControl::Replaced EditControl::replacedCharacters(QStringView text)
{
    Replaced r;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            continue;
        if (codepage::byteFor(c) < 0) {
            if (r.count == 0)
                r.first = c;
            ++r.count;
        }
    }
    return r;
}

// ------------------------------------------------------------------ mouse

void EditControl::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        const int pos = positionAt(e->position().toPoint());
        setSel(pos, pos);
        if (const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Selection))
            insertBytes(bytesFromMimeData(data));
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    const int pos = positionAt(e->position().toPoint());
    m_lastMousePos = e->position().toPoint();
    m_byWords = false;
    m_selecting = true;
    if (e->modifiers() & Qt::ShiftModifier)
        moveCaret(pos, true);
    else
        moveCaret(pos, false);
}

void EditControl::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_selecting || !(e->buttons() & Qt::LeftButton))
        return;
    m_lastMousePos = e->position().toPoint();
    const QRect area = viewport()->rect();
    if (!area.contains(m_lastMousePos)) {
        if (!m_dragScrollTimer.isActive())
            m_dragScrollTimer.start(kDragScrollMs, this);
    } else {
        m_dragScrollTimer.stop();
    }
    extendMouseSelection(positionAt(m_lastMousePos));
}

void EditControl::extendMouseSelection(int pos)
{
    if (m_byWords) {
        if (pos < m_wordAnchorStart)
            m_editor->select(m_wordAnchorEnd, wordStartAt(pos));
        else
            m_editor->select(m_wordAnchorStart, std::max(m_wordAnchorEnd, wordEndAt(pos)));
        caretMoved();
        ensureCursorVisible();
        return;
    }
    moveCaret(pos, true);
}

int EditControl::wordStartAt(int pos) const
{
    const int line = lineIndex(lineFromChar(pos));
    while (pos > line && isWordByte(byteAt(pos - 1)) && isWordByte(byteAt(std::min(pos, textLength() - 1))))
        --pos;
    return pos;
}

int EditControl::wordEndAt(int pos) const
{
    const int end = lineIndex(lineFromChar(pos)) + lineLength(pos);
    while (pos < end && pos > 0 && isWordByte(byteAt(pos)) && isWordByte(byteAt(pos - 1)))
        ++pos;
    return pos;
}

void EditControl::dragScroll()
{
    if (!m_selecting) {
        m_dragScrollTimer.stop();
        return;
    }
    const QRect area = viewport()->rect();
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    if (m_lastMousePos.y() < area.top())
        v->setValue(v->value() - 1);
    else if (m_lastMousePos.y() > area.bottom())
        v->setValue(v->value() + 1);
    if (m_lastMousePos.x() < area.left())
        h->setValue(h->value() - m_cellWidth);
    else if (m_lastMousePos.x() > area.right())
        h->setValue(h->value() + m_cellWidth);
    extendMouseSelection(positionAt(m_lastMousePos));
}

void EditControl::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_dragScrollTimer.stop();
    if (m_selecting && hasSelection() && QApplication::clipboard()->supportsSelection())
        QApplication::clipboard()->setMimeData(mimeDataForSelection(), QClipboard::Selection);
    m_selecting = false;
}

void EditControl::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    selectWordAt(positionAt(e->position().toPoint()));
    m_byWords = true;
    m_selecting = true;
}

void EditControl::wheelEvent(QWheelEvent* e)
{
    if (e->modifiers() & Qt::ControlModifier) {
        const int steps = e->angleDelta().y() / 120;
        if (steps != 0)
            zoomBy(steps);
        e->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}

// -------------------------------------------------------------- clipboard

QMimeData* EditControl::mimeDataForBytes(std::string_view bytes) const
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kBytesMimeType), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    data->setText(codepage::toUnicode(bytes));
    return data;
}

std::string EditControl::bytesFromMimeData(const QMimeData* source)
{
    if (!source)
        return {};
    const QString bytesType = QString::fromLatin1(kBytesMimeType);
    if (source->hasFormat(bytesType)) {
        const QByteArray raw = source->data(bytesType);
        return std::string(raw.constData(), static_cast<std::size_t>(raw.size()));
    }
    return codepage::fromUnicode(source->text());
}

}  // namespace kez
