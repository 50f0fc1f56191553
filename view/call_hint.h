#pragma once
// The form of the call the caret stands in: while the caret is inside a call
// of a function that has a template, the template's form with the argument
// under the caret in brackets. The main window's message pane shows it (the
// view answers the pane's update with it), and a tooltip-like hint shows it
// just above the caret's line (below where the view's top leaves no room),
// unless the Preferences turn the hint off or it does not fit. Outside calls
// neither shows anything.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>

class CKEZEditorView;
class QLabel;

namespace kez {

class CallHint final : public QObject {
    Q_OBJECT

public:
    // How far back the enclosing "(" is looked for, in lines.
    static constexpr int kLookBackLines = 200;
    // ... and at most this many bytes, for scripts of very long lines.
    static constexpr int kLookBackBytes = 64 * 1024;

    static CallHint* attach(CKEZEditorView& view);

    // The marked form at the caret; empty outside calls.
    const QString& text() const { return m_text; }
    // The hint near the caret.
    QLabel* hint() const { return m_hint; }
    // Reads the form at the caret again and shows or hides the hint.
    void update();

signals:
    // text() changed.
    void textChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CallHint(CKEZEditorView& view);
    void placeHint();
    void watchWindow();

    CKEZEditorView& m_view;
    QLabel* m_hint = nullptr;
    QPointer<QWidget> m_window;  // the top-level window the view is in, watched for moves
    QString m_text;
};

}  // namespace kez
