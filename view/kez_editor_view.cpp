#include "view/kez_editor_view.h"

#include "resources/command_ids.h"
#include "view/template_insertion.h"
#include "view/template_table.h"
#include "view/view_command_registry.h"
#include "view/view_mouse.h"
#include "view/view_services.h"
#include "view/writing_help.h"

#include <QKeyEvent>

QFont CKEZEditorView::GetDefaultScriptFont()
{
    // DejaVu Sans Mono is well hinted at screen sizes and has every
    // character of the code page; the control pictures it lacks come from
    // FreeMono, cell by cell (see EditControl).
    QFont font(QString::fromLatin1(kDefaultFontFamily));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(kDefaultFontSize);
    return font;
}

CKEZEditorView::CKEZEditorView(kez::ViewServices& services, QWidget* parent)
    : kez::EditControl(services, parent)
{
    setBaseFont(GetDefaultScriptFont());
    viewport()->setAcceptDrops(true);
    // Mouse, drag and drop and the context menu.
    kez::ViewMouse::attach(*this);
    // Completion, placeholders as tab stops, the call's form, Re-indent.
    kez::WritingHelp::attach(*this);
}

CKEZEditorView::~CKEZEditorView() = default;

// ---------------------------------------------------------------- routing

bool CKEZEditorView::onCommand(int id)
{
    namespace cmd = kez::cmd;
    if (m_pCommands && m_pCommands->run(*this, id))
        return true;
    if (OnInsertTemplate(id))
        return true;
    switch (id) {
    case cmd::DecreaseIndent: OnDecreaseIndent(); return true;
    case cmd::IncreaseIndent: OnIncreaseIndent(); return true;
    case cmd::ResetIndent: OnReset(); return true;
    case cmd::AutoIndent: OnAutoIndent(); return true;
    case cmd::Undo: undoEdit(); return true;
    case cmd::Redo: redoEdit(); return true;
    case cmd::Cut: cutSel(); return true;
    case cmd::Copy: copySel(); return true;
    case cmd::Paste: pasteText(); return true;
    case cmd::Delete:
        if (hasSelection())
            clearSel();
        return true;
    case cmd::SelectAll: setSel(0, -1); return true;
    default: return false;
    }
}

bool CKEZEditorView::onUpdateCommand(int id, kez::CommandState& state)
{
    namespace cmd = kez::cmd;
    if (m_pCommands && m_pCommands->update(*this, id, state))
        return true;
    if (kez::findTemplateCommand(id)) {
        state.enabled = true;
        return true;
    }
    switch (id) {
    case cmd::DecreaseIndent:
    case cmd::IncreaseIndent:
    case cmd::ResetIndent: state.enabled = true; return true;
    case cmd::AutoIndent:
        state.enabled = true;
        state.checked = m_bAutoIndent;
        return true;
    case cmd::Save: state.enabled = isModified(); return true;
    case cmd::Undo: state.enabled = canUndo(); return true;
    case cmd::Redo: state.enabled = canRedo(); return true;
    case cmd::Cut:
    case cmd::Copy:
    case cmd::Delete: state.enabled = hasSelection(); return true;
    case cmd::Paste: state.enabled = canPasteText(); return true;
    case cmd::SelectAll: state.enabled = textLength() > 0; return true;
    case cmd::PaneLine:
        state.enabled = true;
        state.setText(GetLineIndicator());
        return true;
    case cmd::PaneAutoIndent:
        state.enabled = true;
        state.setText(GetAutoIndentIndicator());
        return true;
    default: return false;
    }
}

QString CKEZEditorView::GetLineIndicator() const
{
    return QStringLiteral("Line %1").arg(lineFromChar(-1) + 1);
}

QString CKEZEditorView::GetAutoIndentIndicator() const
{
    return m_bAutoIndent ? QStringLiteral("Auto Indent %1").arg(m_nIndentLevel) : QStringLiteral("Auto Indent Off");
}

// ----------------------------------------------------------------- state

void CKEZEditorView::SetIndentLevel(int level)
{
    if (level == m_nIndentLevel)
        return;
    m_nIndentLevel = level;
    emit indentStateChanged();
}

void CKEZEditorView::SetAutoIndent(bool on)
{
    if (on == m_bAutoIndent)
        return;
    m_bAutoIndent = on;
    emit indentStateChanged();
}

// ------------------------------------------------------------ indentation

template <class Transform> void CKEZEditorView::ReindentSelectedLines(Transform transform)
{
    const kez::Selection sel = getSel();
    int s = sel.start;
    int e = sel.end;
    const int first = lineFromChar(s);
    const int last = lineFromChar(e);
    s = lineIndex(first);
    const int lastStart = lineIndex(last);
    if (e > lastStart)
        e = lastStart + lineLength(lastStart);
    // The lines from s to e; when e is the start of the last line, that line
    // is not processed (its empty piece after the final CR LF stays as it is).
    const std::string lines = textRange(s, e);
    std::string result;
    result.reserve(lines.size() + 16);
    const bool lastProcessed = e > lastStart;
    std::size_t from = 0;
    for (int line = first; line <= last; ++line) {
        const std::size_t cr = line < last ? lines.find("\r\n", from) : lines.size();
        const std::string_view piece(lines.data() + from, (cr == std::string::npos ? lines.size() : cr) - from);
        if (line < last || lastProcessed)
            transform(piece, result);
        if (line < last)
            result += "\r\n";
        from = cr + 2;
    }
    setSel(s, e);
    scrollCaret();
    replaceSel(result, true);
    const int newLastStart = lineIndex(last);
    setSel(s, newLastStart + lineLength(newLastStart));
    scrollCaret();
}

void CKEZEditorView::OnIncreaseIndent()
{
    const kez::Selection sel = getSel();
    if (sel.end > sel.start) {
        ReindentSelectedLines([](std::string_view line, std::string& out) {
            out += '\t';
            out += line;
        });
    } else {
        replaceSel("\t", true);
    }
    SetIndentLevel(m_nIndentLevel + 1);
}

void CKEZEditorView::OnDecreaseIndent()
{
    const kez::Selection sel = getSel();
    if (sel.end > sel.start) {
        ReindentSelectedLines([](std::string_view line, std::string& out) {
            if (!line.empty() && line.front() == '\t')
                line.remove_prefix(1);
            out += line;
        });
    } else {
        const int p = sel.start;
        int caret = p;
        if (p > 0 && textRange(p - 1, p) == "\t") {
            setSel(p - 1, p);
            replaceSel({}, true);
            caret = p - 1;
        } else if (textRange(p, p + 1) == "\t") {
            setSel(p, p + 1);
            replaceSel({}, true);
        }
        setSel(caret, caret);
        scrollCaret();
    }
    if (m_nIndentLevel > 0)
        SetIndentLevel(m_nIndentLevel - 1);
}

void CKEZEditorView::OnReset()
{
    SetIndentLevel(0);
}

void CKEZEditorView::OnAutoIndent()
{
    SetAutoIndent(!m_bAutoIndent);
}

void CKEZEditorView::OnChar(char ch)
{
    if (ch == '\r') {
        // The line break and its automatic tabs are one undo step.
        kez::CompoundEdit step(*this);
        replaceSel("\r\n", true);
        if (m_bAutoIndent)
            for (int i = 0; i < m_nIndentLevel; ++i)
                replaceSel("\t", true);
    } else if (ch == '\n') {
        if (m_bAutoIndent)
            SetIndentLevel(0);
        replaceSel("\r\n", true);
    } else {
        replaceSel(std::string_view(&ch, 1), true);
    }
    scrollCaret();
}

// ------------------------------------------------------------- templates

void CKEZEditorView::InsertTemplate(std::string_view text, bool selectPlaceholder, std::string_view placeholder)
{
    kez::InsertTemplate(*this, *services().prompts, text, selectPlaceholder, placeholder);
    scrollCaret();
}

void CKEZEditorView::InsertBlockTemplate(std::string_view opening, std::string_view body, std::string_view closing,
                                         std::string_view placeholder)
{
    int level = m_nIndentLevel;
    kez::InsertBlockTemplate(*this, *services().prompts, level, m_bAutoIndent, opening, body, closing, placeholder);
    SetIndentLevel(level);
    viewport()->update();
    scrollCaret();
}

void CKEZEditorView::InsertTwoBodyTemplate(std::string_view opening, std::string_view firstBody,
                                           std::string_view secondBody, std::string_view closing,
                                           std::string_view placeholder)
{
    int level = m_nIndentLevel;
    kez::InsertTwoBodyTemplate(*this, *services().prompts, level, m_bAutoIndent, opening, firstBody, secondBody,
                               closing, placeholder);
    SetIndentLevel(level);
    viewport()->update();
    scrollCaret();
}

bool CKEZEditorView::OnInsertTemplate(int id)
{
    const kez::TemplateCommand* t = kez::findTemplateCommand(id);
    if (!t)
        return false;
    const int begin = getSel().start;
    const int rest = textLength() - (getSel().end - begin);  // the text around the selection
    switch (t->kind) {
    case kez::TemplateKind::OneLine:
        InsertTemplate(t->text, t->selectPlaceholder, t->placeholder);
        break;
    case kez::TemplateKind::Block:
        InsertBlockTemplate(t->text, t->body, t->closing, t->placeholder);
        break;
    case kez::TemplateKind::TwoBody:
        InsertTwoBodyTemplate(t->text, t->body, t->secondBody, t->closing, t->placeholder);
        break;
    }
    emit templateInserted(id, begin, begin + textLength() - rest);
    return true;
}

// ------------------------------------------------------------------- keys

void CKEZEditorView::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier)
            OnChar('\r');
        else if (mods == Qt::ControlModifier)
            OnChar('\n');
        // Other combinations would put a Unicode line separator into the text.
        e->accept();
        return;
    }
    kez::EditControl::keyPressEvent(e);
}

void CKEZEditorView::commandKeyPressed(int commandId)
{
    if (m_bKeysRunCommands)
        onCommand(commandId);
}
