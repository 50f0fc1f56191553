#include "view/completion_popup.h"

#include "checker/analysis.h"
#include "language/template_forms.h"
#include "textcore/text_snapshot.h"
#include "view/code_page.h"
#include "view/kez_editor_view.h"
#include "view/template_table.h"
#include "view/writing_help.h"
#include "view/view_services.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>
#include <QThreadPool>

#include <algorithm>

namespace kez {

namespace {

// How far back from the caret the typed word is looked for.
constexpr int kLongestWord = 256;
// Rows the list shows before it scrolls.
constexpr int kShownRows = 10;
// The word column's width in the list, in characters.
constexpr int kWordColumn = 16;

QString latin(std::string_view text)
{
    return codepage::toUnicode(text);
}

// Whether the caret at the end of lineHead stands in a comment or a string.
bool inCommentOrString(std::string_view lineHead)
{
    bool inString = false;
    for (const char c : lineHead) {
        if (c == '"')
            inString = !inString;
        else if (c == ';' && !inString)
            return true;
    }
    return inString;
}

QString describe(const CompletionItem& item)
{
    QString word = latin(item.word);
    QString form;
    if (item.command) {
        const TemplateCommand& c = *item.command;
        form = latin(c.kind == TemplateKind::OneLine ? c.text : std::string_view(callSignature(c).label));
    } else if (item.kind == CompletionItem::Kind::DeclaredName) {
        form = QStringLiteral("declared name");
    } else if (item.kind == CompletionItem::Kind::ReservedWord) {
        form = QStringLiteral("reserved word");
    } else {
        form = QStringLiteral("function");
    }
    if (form == word)
        return word;
    return word.leftJustified(kWordColumn - 1) + QLatin1Char(' ') + form;
}

}  // namespace

CompletionPopup* CompletionPopup::attach(CKEZEditorView& view)
{
    return new CompletionPopup(view);
}

CompletionPopup::CompletionPopup(CKEZEditorView& view)
    : QObject(&view), m_view(view), m_viewport(view.viewport())
{
    setObjectName(QStringLiteral("completionPopup"));
    m_popup = new QFrame(&view, kFloatingWindowFlags);
    m_popup->setObjectName(QStringLiteral("completionList"));
    setUpFloatingWindow(*m_popup, false);
    m_list = new QListView(m_popup);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameStyle(QFrame::NoFrame);
    m_model = new QStringListModel(m_popup);
    m_list->setModel(m_model);
    m_prompt = new QLabel(m_popup);
    m_prompt->setObjectName(QStringLiteral("completionPrompt"));
    m_prompt->setWordWrap(true);
    m_prompt->setMargin(3);
    m_prompt->setAutoFillBackground(true);
    m_prompt->setBackgroundRole(QPalette::ToolTipBase);
    m_prompt->setForegroundRole(QPalette::ToolTipText);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showPrompt(); });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });

    connect(&view, &EditControl::textChanged, this, [this] {
        if (!m_parenTyped)
            return;
        m_parenTyped = false;
        const Selection sel = m_view.getSel();
        if (!m_view.services().options.completeAfterParenthesis() || sel.start != sel.end || sel.start == 0)
            return;
        const int lineStart = m_view.lineIndex(m_view.lineFromChar(sel.start));
        const std::string head = m_view.textRange(std::max(lineStart, sel.start - 4096), sel.start);
        if (!head.empty() && head.back() == '(' && !inCommentOrString(std::string_view(head).substr(0, head.size() - 1)))
            open();
    });
    connect(&view, &EditControl::selectionChanged, this, [this] {
        if (isOpen())
            narrow();
    });
    view.installEventFilter(this);
    view.viewport()->installEventFilter(this);
}

bool CompletionPopup::isOpen() const
{
    return m_popup->isVisible();
}

int CompletionPopup::currentRow() const
{
    return m_list->currentIndex().row();
}

void CompletionPopup::setCurrentRow(int row)
{
    if (m_items.empty())
        return;
    row = std::clamp(row, 0, static_cast<int>(m_items.size()) - 1);
    m_list->setCurrentIndex(m_model->index(row));
    m_list->scrollTo(m_model->index(row));
}

QString CompletionPopup::rowText(int row) const
{
    return m_model->index(row).data().toString();
}

QString CompletionPopup::promptText() const
{
    return m_prompt->text();
}

bool CompletionPopup::open()
{
    const Selection sel = m_view.getSel();
    if (sel.start != sel.end)
        return false;
    const int caret = sel.start;
    const int lineStart = m_view.lineIndex(m_view.lineFromChar(caret));
    const int from = std::max(lineStart, caret - kLongestWord);
    const std::string head = m_view.textRange(from, caret);
    const TypedWord typed = typedWordAt(head, head.size());
    m_wordBegin = from + static_cast<int>(typed.begin);
    m_place = typed.place;
    requestNames();
    narrow(true);
    return isOpen();
}

void CompletionPopup::close()
{
    m_popup->hide();
    m_picked = false;
    m_shownCaret = -1;
}

void CompletionPopup::narrow(bool force)
{
    const Selection sel = m_view.getSel();
    const int caret = sel.end;
    if (sel.start != sel.end || caret < m_wordBegin || caret - m_wordBegin > kLongestWord) {
        close();
        return;
    }
    const std::string prefix = m_view.textRange(m_wordBegin, caret);
    if (std::ranges::any_of(prefix, endsTypedWord)) {
        close();
        return;
    }
    const long long revision = m_view.editor().document().revision();
    if (!force && caret == m_shownCaret && prefix == m_shownPrefix && revision == m_shownRevision)
        return;
    m_shownCaret = caret;
    m_shownPrefix = prefix;
    m_shownRevision = revision;
    static const DeclaredNames kNone;
    const long long line = m_view.lineFromChar(caret) + 1;
    CompletionList list =
        completionItems(prefix, m_place, m_names ? *m_names : kNone, line, systemPromptLanguage());
    if (list.items.empty()) {
        close();
        return;
    }
    fill(std::move(list.items));
}

void CompletionPopup::fill(std::vector<CompletionItem> items)
{
    // The item chosen before stays chosen while it is still in the list.
    const int before = currentRow();
    const std::string chosen = before >= 0 && before < static_cast<int>(m_items.size()) && isOpen()
                                   ? m_items[static_cast<std::size_t>(before)].word
                                   : std::string();
    m_items = std::move(items);
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(m_items.size()));
    int row = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        rows << describe(m_items[i]);
        if (!chosen.empty() && m_items[i].word == chosen && row == 0)
            row = static_cast<int>(i);
    }
    m_model->setStringList(rows);
    setCurrentRow(row);
    showPrompt();
    place();
}

void CompletionPopup::showPrompt()
{
    const int row = currentRow();
    QString text;
    if (row >= 0 && row < static_cast<int>(m_items.size()))
        text = latin(m_items[static_cast<std::size_t>(row)].prompt);
    m_prompt->setText(text);
    m_prompt->setVisible(!text.isEmpty());
}

void CompletionPopup::place()
{
    const QFont font = m_view.font();
    m_list->setFont(font);
    const QFontMetrics fm(font);
    int columns = 0;
    for (int i = 0; i < m_model->rowCount(); ++i)
        columns = std::max(columns, static_cast<int>(m_model->index(i).data().toString().size()));
    columns = std::clamp(columns, 24, 80);
    const int rowHeight = std::max(1, m_list->sizeHintForRow(0));
    const int rows = std::min(kShownRows, m_model->rowCount());
    const int scroll = m_model->rowCount() > rows ? m_list->verticalScrollBar()->sizeHint().width() : 0;
    const int width = fm.horizontalAdvance(QLatin1Char('x')) * (columns + 1) + scroll + 4;
    // The list, and the prompt under it, inside the one-pixel frame.
    const int listHeight = rowHeight * rows + 2;
    m_list->setGeometry(1, 1, width, listHeight);
    const int promptHeight = m_prompt->isHidden() ? 0 : std::max(0, m_prompt->heightForWidth(width));
    m_prompt->setGeometry(1, 1 + listHeight, width, promptHeight);
    m_popup->setFixedSize(width + 2, listHeight + promptHeight + 2);

    // Below the word's start, or above the line where the screen ends first.
    const QRect caret = m_view.cursorRect(m_wordBegin);
    QPoint at = m_view.viewport()->mapToGlobal(caret.bottomLeft() + QPoint(0, 2));
    const QScreen* screen = m_view.screen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        if (at.y() + m_popup->height() > area.bottom())
            at.setY(m_view.viewport()->mapToGlobal(caret.topLeft()).y() - m_popup->height() - 2);
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - m_popup->width())));
    }
    m_popup->move(at);
    if (!m_popup->isVisible())
        m_popup->show();
}

void CompletionPopup::choose(int row)
{
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return;
    const CompletionItem item = m_items[static_cast<std::size_t>(row)];
    const int caret = m_view.getSel().end;
    int from = m_wordBegin;
    close();
    const TemplateCommand* command = item.command;
    if (command && (item.kind == CompletionItem::Kind::Function || command->text == item.word)) {
        // A function's template brings its own "(", in place of the one typed.
        if (m_place == CompletionPlace::AfterParenthesis && command->text.starts_with('(') && from > 0)
            --from;
        m_view.setSel(from, caret);
        m_view.OnInsertTemplate(command->id);
        return;
    }
    m_view.setSel(from, caret);
    m_view.replaceSel(item.word, true);
    m_view.scrollCaret();
}

void CompletionPopup::requestNames()
{
    const long long revision = m_view.editor().document().revision();
    if (revision == m_namesRevision || m_namesRunning)
        return;
    TextSnapshot text = m_view.snapshot();
    if (text.size() <= kAnalyseAtOnceBytes) {
        const Analysis analysis = analyse(text.text());
        namesReady(std::make_shared<const DeclaredNames>(analysis.declarations), revision);
        return;
    }
    m_namesRunning = true;
    QPointer<CompletionPopup> self(this);
    QThreadPool::globalInstance()->start([self, text = std::move(text), revision] {
        std::shared_ptr<const DeclaredNames> names;
        try {
            const Analysis analysis = analyse(text.text());
            names = std::make_shared<const DeclaredNames>(analysis.declarations);
        } catch (const std::bad_alloc&) {
            // No names this time; the vocabulary is still offered.
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, names, revision] {
                if (self)
                    self->namesReady(names, revision);
            },
            Qt::QueuedConnection);
    });
}

void CompletionPopup::namesReady(std::shared_ptr<const DeclaredNames> names, long long revision)
{
    m_namesRunning = false;
    if (names) {
        m_names = std::move(names);
        m_namesRevision = revision;
    }
    if (isOpen())
        narrow(true);
}

bool CompletionPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport) {
        if (event->type() == QEvent::MouseButtonPress && isOpen())
            close();
        return false;
    }
    if (watched != &m_view)
        return false;
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide) {
        close();
        return false;
    }
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(event);
    const bool press = event->type() == QEvent::KeyPress;
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (!isOpen()) {
        if (k->key() == Qt::Key_Space && mods == Qt::ControlModifier) {
            k->accept();
            if (press)
                open();
            return true;
        }
        if (press)
            m_parenTyped = k->text() == QLatin1String("(");
        return false;
    }
    if (press)
        m_parenTyped = k->text() == QLatin1String("(");
    if (mods != Qt::NoModifier)
        return false;
    const int rows = static_cast<int>(m_items.size());
    switch (k->key()) {
    case Qt::Key_Escape:
        k->accept();
        if (press)
            close();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        k->accept();
        if (!press)
            return true;
        const int step = k->key() == Qt::Key_Up ? -1 : k->key() == Qt::Key_Down ? 1
                         : k->key() == Qt::Key_PageUp ? -kShownRows : kShownRows;
        int row = currentRow() + step;
        // The arrows go round; the page keys stop at the ends.
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)
            row = (row + rows) % std::max(1, rows);
        setCurrentRow(row);
        m_picked = true;
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // A list nobody has used yet (nothing typed after it opened, no
        // row picked) leaves these keys their own meaning: "(" and Enter
        // still make a line break.
        if (m_shownPrefix.empty() && !m_picked) {
            // On the shortcut check already: a window shortcut (Tab) may take the key.
            close();
            return false;
        }
        k->accept();
        if (press)
            choose(currentRow());
        return true;
    default:
        return false;
    }
}

}  // namespace kez
