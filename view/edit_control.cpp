#include "edit_control.h"

#include "code_page.h"
#include "command_ids.h"
#include "text_buffer.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace kez {

namespace {

const QString& lonePair()
{
    static const QString pair = QString(QChar(0x240D)) + QChar(0x240A);
    return pair;
}

}  // namespace

// An edit block of this control's own. When nothing changed inside it, Qt
// sends no change signal, yet the document's revision moved on: the block
// index is then marked current again. It opens on a copy of the caret, since
// undoing the block puts the caret back where the block's cursor stood.
class EditControl::EditBlock {
public:
    explicit EditBlock(EditControl& control)
        : m_control(control)
        , m_cursor(control.textCursor())
        , m_wasCurrent(control.blockIndexCurrent())
        , m_signals(control.m_changeSignals)
    {
        m_cursor.beginEditBlock();
    }
    ~EditBlock()
    {
        m_cursor.endEditBlock();
        if (m_wasCurrent && m_control.m_changeSignals == m_signals)
            m_control.m_blockIndexRevision = m_control.document()->revision();
        m_control.m_typingStartsAStep = true;
    }
    EditBlock(const EditBlock&) = delete;
    EditBlock& operator=(const EditBlock&) = delete;

private:
    EditControl& m_control;
    QTextCursor m_cursor;
    bool m_wasCurrent;
    int m_signals;
};

EditControl::EditControl(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // The script's own line breaks decide the lines, as in the edit control
    // the scripts were written for.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(true);
    connect(document(), &QTextDocument::contentsChange, this, &EditControl::onContentsChange);
    rebuildBlockIndex();
}

// ------------------------------------------------------------ block index

void EditControl::rebuildBlockIndex()
{
    const QTextDocument* doc = document();
    std::vector<int> weights;
    weights.reserve(static_cast<std::size_t>(doc->blockCount()));
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        weights.push_back(b.length() + 1);
    m_blockIndex.assign(weights);
    m_blockIndexChars = doc->characterCount();
    m_blockIndexRevision = doc->revision();
}

bool EditControl::blockIndexCurrent() const
{
    return m_blockIndexRevision == document()->revision();
}

void EditControl::onContentsChange(int from, int charsRemoved, int charsAdded)
{
    ++m_changeSignals;
    const QTextDocument* doc = document();
    // Blocks before the one holding from are untouched; the old blocks up to
    // the one holding from + charsRemoved become the new ones up to the one
    // holding from + charsAdded. Qt may count the final separator in either.
    from = std::clamp(from, 0, m_blockIndexChars - 1);
    const BlockIndex::Hit first = m_blockIndex.findChar(from);
    const BlockIndex::Hit last = m_blockIndex.findChar(std::min(from + charsRemoved, m_blockIndexChars - 1));
    const QTextBlock newFirst = doc->findBlock(from);
    const QTextBlock newLast = doc->findBlock(std::min(from + charsAdded, doc->characterCount() - 1));
    if (newFirst.blockNumber() != first.index || !newLast.isValid()) {
        rebuildBlockIndex();
        return;
    }
    std::vector<int> weights;
    for (QTextBlock b = newFirst; b.isValid(); b = b.next()) {
        weights.push_back(b.length() + 1);
        if (b == newLast)
            break;
    }
    m_blockIndex.replace(first.index, last.index - first.index + 1, weights);
    m_blockIndexChars = doc->characterCount();
    m_blockIndexRevision = doc->revision();
    if (m_blockIndex.size() != doc->blockCount())
        rebuildBlockIndex();
}

EditControl::~EditControl() = default;

// ---------------------------------------------------------------- positions

int EditControl::toBytePos(int widgetPos) const
{
    const QTextDocument* doc = document();
    widgetPos = std::clamp(widgetPos, 0, doc->characterCount() - 1);
    return widgetPos + doc->findBlock(widgetPos).blockNumber();
}

int EditControl::toWidgetPos(int bytePos) const
{
    if (!blockIndexCurrent())
        return toWidgetPosSearch(bytePos);
    const QTextDocument* doc = document();
    const BlockIndex::Hit hit = m_blockIndex.findByte(std::max(bytePos, 0));
    const QTextBlock block = doc->findBlockByNumber(hit.index);
    return block.position() + std::clamp(bytePos - hit.start, 0, block.length() - 1);
}

int EditControl::toWidgetPosSearch(int bytePos) const
{
    // The block whose first byte (position + number) is the last at or before
    // bytePos: a binary search over block numbers, each step a tree lookup.
    const QTextDocument* doc = document();
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= bytePos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(lo);
    const int offset = std::clamp(bytePos - block.position() - lo, 0, block.length() - 1);
    return block.position() + offset;
}

Selection EditControl::getSel() const
{
    const QTextCursor c = textCursor();
    return {toBytePos(c.selectionStart()), toBytePos(c.selectionEnd())};
}

void EditControl::setSel(int start, int end)
{
    const Selection sel = selectionOf(start, end, textLength());
    QTextCursor c(document());
    c.setPosition(toWidgetPos(sel.start));
    c.setPosition(toWidgetPos(sel.end), QTextCursor::KeepAnchor);
    // Qt scrolls a new cursor into view; selecting does not scroll here
    // (scrollCaret does), so the text stays where it was.
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    setTextCursor(c);
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
}

void EditControl::scrollCaret()
{
    ensureCursorVisible();
}

int EditControl::lineFromChar(int index) const
{
    if (index < 0)
        return document()->findBlock(textCursor().selectionStart()).blockNumber();
    return document()->findBlock(toWidgetPos(index)).blockNumber();
}

int EditControl::lineIndex(int line) const
{
    if (line < 0)
        line = lineFromChar(-1);
    if (line >= document()->blockCount())
        return -1;
    return document()->findBlockByNumber(line).position() + line;
}

int EditControl::lineLength(int index) const
{
    const int w = index < 0 ? textCursor().selectionStart() : toWidgetPos(index);
    return document()->findBlock(w).length() - 1;
}

int EditControl::lineCount() const
{
    return document()->blockCount();
}

int EditControl::textLength() const
{
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

// ------------------------------------------------------------------- text

std::string EditControl::bytes() const
{
    return codepage::fromDisplay(document()->toRawText());
}

void EditControl::setBytes(std::string_view bytes)
{
    m_temporary.clear();
    setPlainText(codepage::toDisplay(bytes));
    document()->clearUndoRedoStacks();
    document()->setModified(false);
}

std::string EditControl::textRange(int start, int end) const
{
    if (start > end)
        std::swap(start, end);
    QTextCursor c(document());
    c.setPosition(toWidgetPos(std::max(start, 0)));
    c.setPosition(toWidgetPos(std::min(end, textLength())), QTextCursor::KeepAnchor);
    return codepage::fromDisplay(c.selectedText());
}

std::string EditControl::selectedText() const
{
    return codepage::fromDisplay(textCursor().selectedText());
}

bool EditControl::isModified() const
{
    return document()->isModified();
}

void EditControl::setModified(bool modified)
{
    document()->setModified(modified);
}

// ----------------------------------------------------------------- changes

template <class F> void EditControl::asOneStep(F&& f)
{
    const int before = textCursor().selectionStart();
    EditBlock block(*this);
    f();
    const QTextCursor after = textCursor();
    joinLonePairs(std::min(before, after.selectionStart()), after.selectionEnd());
}

void EditControl::joinLonePairs(int from, int to)
{
    QTextDocument* doc = document();
    from = std::max(0, from - 1);
    to = std::min(doc->characterCount() - 1, to + 1);
    std::vector<int> pairs;
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        const QString text = b.text();
        const int base = b.position();
        for (qsizetype i = std::max(0, from - base);;) {
            i = text.indexOf(lonePair(), i);
            if (i < 0 || base + i > to)
                break;
            pairs.push_back(base + static_cast<int>(i));
            i += 2;
        }
    }
    if (pairs.empty())
        return;
    // The bytes do not move when a pair becomes a break; the caret keeps its bytes.
    const QTextCursor caret = textCursor();
    const int anchor = toBytePos(caret.anchor());
    const int position = toBytePos(caret.position());
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        QTextCursor c(doc);
        c.setPosition(*it);
        c.setPosition(*it + 2, QTextCursor::KeepAnchor);
        c.insertText(QStringLiteral("\n"));
    }
    QTextCursor c(doc);
    c.setPosition(toWidgetPos(anchor));
    c.setPosition(toWidgetPos(position), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void EditControl::replaceSelWidget(std::string_view text)
{
    const int caret = getSel().start + static_cast<int>(text.size());
    const QString shown = codepage::toDisplay(text);
    QTextCursor c = textCursor();
    c.insertText(shown);
    setTextCursor(c);
    const int end = c.position();
    joinLonePairs(end - static_cast<int>(shown.size()), end);
    QTextCursor placed(document());
    placed.setPosition(toWidgetPos(caret));
    setTextCursor(placed);
}

void EditControl::replaceSel(std::string_view text, bool canUndo)
{
    if (canUndo) {
        asOneStep([&] { replaceSelWidget(text); });
        return;
    }
    if (revertTemporaryChange(text))
        return;
    TemporaryChange t;
    t.wasModified = isModified();
    t.start = getSel().start;
    t.removed = selectedText();
    t.insertedLength = static_cast<int>(text.size());
    {
        EditBlock block(*this);
        replaceSelWidget(text);
    }
    t.undoStepsAfter = document()->availableUndoSteps();
    if (!t.wasModified)
        setModified(false);
    m_temporary.push_back(std::move(t));
}

bool EditControl::revertTemporaryChange(std::string_view text)
{
    if (m_temporary.empty())
        return false;
    const TemporaryChange& t = m_temporary.back();
    const Selection sel = getSel();
    if (sel.start != t.start || sel.end != t.start + t.insertedLength || text != t.removed
        || document()->availableUndoSteps() != t.undoStepsAfter) {
        m_temporary.clear();  // the history moved on: the change stays as made
        return false;
    }
    // Undoing the change's own step leaves the history exactly as it was.
    QTextCursor c = textCursor();
    document()->undo(&c);
    document()->clearUndoRedoStacks(QTextDocument::RedoStack);
    if (!t.wasModified)
        setModified(false);
    const int caret = t.start + static_cast<int>(t.removed.size());
    m_temporary.pop_back();
    QTextCursor placed(document());
    placed.setPosition(toWidgetPos(caret));
    setTextCursor(placed);
    return true;
}

void EditControl::clearSel()
{
    replaceSel({}, true);
}

void EditControl::beginCompoundEdit()
{
    if (m_compoundDepth++ == 0) {
        m_compound = std::make_unique<EditBlock>(*this);
    }
}

void EditControl::endCompoundEdit()
{
    if (m_compoundDepth > 0 && --m_compoundDepth == 0)
        m_compound.reset();
}

// ------------------------------------------------------------------ search

bool EditControl::findNext(std::string_view what, bool forward, bool matchCase)
{
    if (what.empty())
        return false;
    const Selection sel = getSel();
    if (what.find("\r\n") != std::string_view::npos) {
        // Qt searches inside one block; a text across lines is found in the bytes.
        const std::string all = bytes();
        const int hit = findInText(all, what, forward ? sel.end : sel.start, forward, matchCase);
        if (hit < 0)
            return false;
        setSel(hit, hit + static_cast<int>(what.size()));
        ensureCursorVisible();
        return true;
    }
    const QString pattern = codepage::toDisplay(what);
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (!forward)
        flags |= QTextDocument::FindBackward;
    QTextDocument* doc = document();
    QTextCursor found = doc->find(pattern, toWidgetPos(forward ? sel.end : sel.start), flags);
    if (found.isNull())
        found = doc->find(pattern, forward ? 0 : doc->characterCount() - 1, flags);
    if (found.isNull())
        return false;
    QTextCursor c(doc);
    c.setPosition(found.selectionStart());
    c.setPosition(found.selectionEnd(), QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
    return true;
}

// ----------------------------------------------------------- edit commands

void EditControl::undoEdit()
{
    undo();
}

void EditControl::redoEdit()
{
    redo();
}

void EditControl::cutSel()
{
    asOneStep([&] { cut(); });
}

void EditControl::copySel()
{
    copy();
}

void EditControl::pasteText()
{
    paste();
}

bool EditControl::canUndo() const
{
    return document()->isUndoAvailable();
}

bool EditControl::canRedo() const
{
    return document()->isRedoAvailable();
}

bool EditControl::hasSelection() const
{
    return textCursor().hasSelection();
}

bool EditControl::canPasteText() const
{
    return canPaste();
}

// ------------------------------------------------------------ key handling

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

bool EditControl::event(QEvent* e)
{
    // QPlainTextEdit claims these keys in its shortcut override, so the
    // window's shortcuts for them would never fire: decline the override, and
    // keep the key press itself away from the text.
    if (e->type() == QEvent::ShortcutOverride && commandKeyId(static_cast<QKeyEvent*>(e)) != 0) {
        e->ignore();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        if (const int id = commandKeyId(static_cast<QKeyEvent*>(e))) {
            e->accept();
            commandKeyPressed(id);
            return true;
        }
    }
    return QPlainTextEdit::event(e);
}

void EditControl::commandKeyPressed(int /*commandId*/) {}

void EditControl::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    const QString text = e->text();
    // Qt's typing also takes format characters (zero-width space, byte-order
    // mark, soft hyphen, ...), which it draws as nothing: they are held as
    // the code page holds them like every other typed character.
    const bool printable =
        !text.isEmpty() && (text.at(0).isPrint() || text.at(0).category() == QChar::Other_Format);
    if (printable) {
        const QString held = codepage::canonical(text);
        if (held != text) {
            QKeyEvent translated(e->type(), e->key(), e->modifiers(), held, e->isAutoRepeat(), e->count());
            keyPressEvent(&translated);
            e->setAccepted(translated.isAccepted());
            return;
        }
    }
    // Plain typing merges into Qt's typing step and cannot bring a lone CR
    // next to a lone LF; everything else may (deleting, typing over a selection).
    if (printable && !textCursor().hasSelection() && text.indexOf(QChar(0x240D)) < 0
        && text.indexOf(QChar(0x240A)) < 0) {
        if (m_typingStartsAStep) {
            {
                EditBlock block(*this);
                QPlainTextEdit::keyPressEvent(e);
            }
            m_typingStartsAStep = false;
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    asOneStep([&] { QPlainTextEdit::keyPressEvent(e); });
    // Typing over a selection: the typing after it joins this step.
    if (printable)
        m_typingStartsAStep = false;
}

void EditControl::inputMethodEvent(QInputMethodEvent* e)
{
    if (e->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    QInputMethodEvent held(e->preeditString(), e->attributes());
    held.setCommitString(codepage::canonical(e->commitString()), e->replacementStart(), e->replacementLength());
    asOneStep([&] { QPlainTextEdit::inputMethodEvent(&held); });
    e->setAccepted(held.isAccepted());
}

void EditControl::dropEvent(QDropEvent* e)
{
    asOneStep([&] { QPlainTextEdit::dropEvent(e); });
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

QMimeData* EditControl::createMimeDataFromSelection() const
{
    return mimeDataForBytes(selectedText());
}

bool EditControl::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasFormat(QString::fromLatin1(kBytesMimeType)) || source->hasText();
}

void EditControl::insertFromMimeData(const QMimeData* source)
{
    const std::string text = bytesFromMimeData(source);
    asOneStep([&] { replaceSelWidget(text); });
    ensureCursorVisible();
}

}  // namespace kez
