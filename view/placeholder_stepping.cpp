#include "view/placeholder_stepping.h"

#include "view/kez_editor_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace kez {

// ------------------------------------------------------------ the stops

PlaceholderStops::PlaceholderStops(Span inserted, std::vector<Span> stops)
    : m_inserted(inserted), m_stops(std::move(stops))
{
}

void PlaceholderStops::clear()
{
    m_stops.clear();
    m_inserted = {};
}

bool PlaceholderStops::follow(int position, int removed, int inserted)
{
    if (!active())
        return false;
    const int changeEnd = position + removed;
    const int delta = inserted - removed;
    // Typing into a stop, or replacing it whole.
    for (Span& s : m_stops) {
        if (s.begin <= position && changeEnd <= s.end) {
            s.end += delta;
            for (Span& after : m_stops)
                if (after.begin > s.begin) {
                    after.begin += delta;
                    after.end += delta;
                }
            m_inserted.end += delta;
            return true;
        }
    }
    if (changeEnd <= m_inserted.begin) {
        m_inserted.begin += delta;
        m_inserted.end += delta;
        for (Span& s : m_stops) {
            s.begin += delta;
            s.end += delta;
        }
        return true;
    }
    if (position >= m_inserted.end)
        return true;
    if (position < m_inserted.begin || changeEnd > m_inserted.end) {
        clear();
        return false;
    }
    // Inside the inserted text, between stops; a stop it cuts into ends it.
    for (Span& s : m_stops) {
        if (s.end <= position)
            continue;
        if (s.begin < changeEnd) {
            clear();
            return false;
        }
        s.begin += delta;
        s.end += delta;
    }
    m_inserted.end += delta;
    return true;
}

int PlaceholderStops::stopAround(int start, int end) const
{
    for (std::size_t i = 0; i < m_stops.size(); ++i)
        if (m_stops[i].begin <= start && end <= m_stops[i].end)
            return static_cast<int>(i);
    return -1;
}

int PlaceholderStops::next(int start, int end, bool forward) const
{
    const int n = static_cast<int>(m_stops.size());
    const int around = stopAround(start, end);
    if (around >= 0) {
        const int i = around + (forward ? 1 : -1);
        return i >= 0 && i < n ? i : -1;
    }
    if (forward) {
        for (int i = 0; i < n; ++i)
            if (m_stops[static_cast<std::size_t>(i)].begin >= end)
                return i;
        return -1;
    }
    for (int i = n - 1; i >= 0; --i)
        if (m_stops[static_cast<std::size_t>(i)].end <= start)
            return i;
    return -1;
}

std::vector<Span> insertedStops(const TemplateCommand& command, int begin, int indentBytes)
{
    const std::string text = templateText(command);
    std::vector<Span> stops = templateStops(command);
    // Line breaks before each offset of the template's own text.
    auto moved = [&](int offset) {
        int breaks = 0;
        for (std::size_t i = text.find("\r\n"); i != std::string::npos && static_cast<int>(i) < offset;
             i = text.find("\r\n", i + 2))
            ++breaks;
        return begin + offset + breaks * indentBytes;
    };
    for (Span& s : stops)
        s = {moved(s.begin), moved(s.end)};
    return stops;
}

// ------------------------------------------------------------- stepping

PlaceholderStepping* PlaceholderStepping::attach(CKEZEditorView& view)
{
    return new PlaceholderStepping(view);
}

PlaceholderStepping::PlaceholderStepping(CKEZEditorView& view)
    : QObject(&view), m_view(view), m_viewport(view.viewport())
{
    setObjectName(QStringLiteral("placeholderStepping"));
    // The listener dies with the document, which the view holds; this object
    // is one of the view's children and goes after it.
    m_listener = view.editor().document().addChangeListener([this](const TextDocument::Change& c) {
        m_stops.follow(c.position, c.removed, c.inserted);
    });
    connect(&view, &CKEZEditorView::templateInserted, this, [this](int id, int begin, int end) {
        if (const TemplateCommand* command = findTemplateCommand(id))
            start(*command, begin, end);
    });
    connect(&view, &EditControl::selectionChanged, this, [this] {
        if (m_stops.active() && !m_stops.holds(m_view.caretPosition()))
            stop();
    });
    view.installEventFilter(this);
    view.viewport()->installEventFilter(this);
}

PlaceholderStepping::~PlaceholderStepping() = default;

void PlaceholderStepping::start(const TemplateCommand& command, int begin, int end)
{
    const std::string text = templateText(command);
    int breaks = 0;
    for (std::size_t i = text.find("\r\n"); i != std::string::npos; i = text.find("\r\n", i + 2))
        ++breaks;
    const int extra = end - begin - static_cast<int>(text.size());
    const int indent = breaks > 0 && extra > 0 ? extra / breaks : 0;
    std::vector<Span> stops = insertedStops(command, begin, indent);
    m_stops = stops.empty() ? PlaceholderStops() : PlaceholderStops({begin, end}, std::move(stops));
}

void PlaceholderStepping::stop()
{
    m_stops.clear();
}

void PlaceholderStepping::step(bool forward)
{
    if (!m_stops.active())
        return;
    const Selection sel = m_view.getSel();
    const int i = m_stops.next(sel.start, sel.end, forward);
    if (i < 0) {
        if (forward) {
            const int end = m_stops.inserted().end;
            stop();
            m_view.setSel(end, end);
            m_view.scrollCaret();
        }
        return;
    }
    const Span s = m_stops.stops()[static_cast<std::size_t>(i)];
    // Anchor at the end, so the caret (and the scroll) lands on the stop's start.
    m_view.setCaret(s.end, s.begin);
    m_view.scrollCaret();
}

bool PlaceholderStepping::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_stops.active())
        return false;
    if (watched == m_viewport) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* e = static_cast<QMouseEvent*>(event);
            const int pos = m_view.positionAt(e->position().toPoint());
            if (m_stops.stopAround(pos, pos) < 0)
                stop();
        }
        return false;
    }
    if (watched != &m_view || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return false;
    auto* k = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    int direction = 0;  // 1 Tab, -1 Shift+Tab, 2 Esc
    if (k->key() == Qt::Key_Tab && mods == Qt::NoModifier)
        direction = 1;
    else if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && mods == Qt::ShiftModifier)
        direction = -1;
    else if (k->key() == Qt::Key_Escape && mods == Qt::NoModifier)
        direction = 2;
    if (direction == 0)
        return false;
    // Taken from the window's shortcuts while stepping.
    k->accept();
    if (event->type() == QEvent::KeyPress) {
        if (direction == 2)
            stop();
        else
            step(direction > 0);
    }
    return true;
}

}  // namespace kez
