#pragma once
// The placeholders of an inserted template as tab stops. After a template
// goes in (Insert menu, right-button menu, completion), each of its "<...>"
// placeholders is a stop: Tab selects the next, Shift+Tab the previous,
// typing replaces the selected one. Esc, a click outside the stops, or the
// caret leaving the inserted text ends the stepping; from then on Tab and
// Shift+Tab are the window's Increase and Decrease Indent again.
//
// PlaceholderStops is the bookkeeping (no Qt): the stops and the inserted
// text's extent, moved along with every change of the text. The stepping
// object takes the keys through an event filter on the view, so the view's
// own key handling stays as it is while no stepping is active.

#include "language/template_forms.h"

#include <QObject>

#include <vector>

class CKEZEditorView;

namespace kez {

class PlaceholderStops {
public:
    PlaceholderStops() = default;
    // The inserted text [begin, end) and its stops, in text positions.
    PlaceholderStops(Span inserted, std::vector<Span> stops);

    bool active() const { return !m_stops.empty(); }
    void clear();
    Span inserted() const { return m_inserted; }
    const std::vector<Span>& stops() const { return m_stops; }

    // Follows a change of the text: a change inside a stop grows or shrinks
    // that stop, one elsewhere in or before the inserted text moves what
    // follows it. A change that cuts across a stop or the inserted text's
    // edge ends the stepping (false).
    bool follow(int position, int removed, int inserted);

    // Whether the caret at pos is still in the inserted text.
    bool holds(int pos) const { return active() && pos >= m_inserted.begin && pos <= m_inserted.end; }
    // The stop after (forward) or before the selection [start, end); -1 when none.
    int next(int start, int end, bool forward) const;
    // The stop that contains [start, end), or -1.
    int stopAround(int start, int end) const;

private:
    Span m_inserted;
    std::vector<Span> m_stops;
};

// The stops of a template as the view pasted it at begin: the template's
// own stops moved by the indentation the view put after each line break
// (indentBytes per break).
std::vector<Span> insertedStops(const TemplateCommand& command, int begin, int indentBytes);

class PlaceholderStepping final : public QObject {
    Q_OBJECT

public:
    // Gives view its stepping; it lives as long as the view.
    static PlaceholderStepping* attach(CKEZEditorView& view);

    // Starts stepping through the stops of the template command just pasted
    // at [begin, end); the selection stays as the insertion left it.
    void start(const TemplateCommand& command, int begin, int end);
    void stop();
    bool active() const { return m_stops.active(); }
    const PlaceholderStops& stops() const { return m_stops; }

    // Selects the next (or previous) stop; past the last one the stepping
    // ends with the caret after the inserted text.
    void step(bool forward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PlaceholderStepping(CKEZEditorView& view);
    ~PlaceholderStepping() override;

    CKEZEditorView& m_view;
    // Kept, so that events that come while the view is being destroyed are
    // told apart without asking it.
    const QObject* m_viewport;
    PlaceholderStops m_stops;
    int m_listener = 0;
};

}  // namespace kez
