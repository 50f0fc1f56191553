#pragma once
// ViewOptions: the switches every script view of one program follows, kept
// in the views' services. The application sets them from the profile and the
// Preferences; each view's parts read them when they act, and those that
// show something follow their signal.

#include <QObject>

namespace kez {

class ViewOptions final : public QObject {
    Q_OBJECT

public:
    // The line numbers left of the text (the View menu's "Line Numbers"); on by default.
    bool lineNumbers() const { return m_lineNumbers; }
    void setLineNumbers(bool shown);
    // The words coloured by their kind; on by default. While it is off the
    // text is plain and the caret line and the parenthesis stay.
    bool colouring() const { return m_colouring; }
    void setColouring(bool on);
    // The completion list opens by itself after "("; on by default.
    bool completeAfterParenthesis() const { return m_completeAfterParenthesis; }
    void setCompleteAfterParenthesis(bool on) { m_completeAfterParenthesis = on; }
    // The call's form near the caret, not only in the message pane; on by default.
    bool callHintNearCaret() const { return m_callHintNearCaret; }
    void setCallHintNearCaret(bool on) { m_callHintNearCaret = on; }

signals:
    void lineNumbersChanged(bool shown);
    void colouringChanged(bool on);

private:
    bool m_lineNumbers = true;
    bool m_colouring = true;
    bool m_completeAfterParenthesis = true;
    bool m_callHintNearCaret = true;
};

}  // namespace kez
