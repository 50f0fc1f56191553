#pragma once
// Completion in the script view: a list of the vocabulary's words and the
// script's declared names that begin with the word being typed, each with
// the form of the template that writes it; the chosen item's prompt shows
// under the list. It opens on Ctrl+Space, and by itself after "(" unless the
// Preferences turn that off. Typing narrows it; Esc, a character that cannot
// go on a word, or the caret leaving the word closes it. Enter, Tab or a
// click chooses: a function with a template is pasted as the Insert command
// pastes it (so its placeholders become tab stops), anything else as its name.
// Until something is typed or a row picked, Enter and Tab close the list
// and keep their own meaning.
//
// The list is a window of its own that never takes the focus: the keys go
// on reaching the view, and the popup takes the few it needs (arrows, page
// keys, Enter, Tab, Esc) through an event filter while it is open.
//
// The declared names come from the checker's analysis of the script, made
// again when the list opens after the text changed: at once for a small
// script, on a worker thread for a large one (the list shows the names of
// the last analysis until the new one is ready).

#include "language/completion.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class CKEZEditorView;
class QFrame;
class QLabel;
class QListView;
class QStringListModel;

namespace kez {

class CompletionPopup final : public QObject {
    Q_OBJECT

public:
    // Scripts up to this size are analysed for their names on the spot.
    static constexpr int kAnalyseAtOnceBytes = 256 * 1024;

    static CompletionPopup* attach(CKEZEditorView& view);

    // Opens the list for the word that ends at the caret; false (nothing
    // shown) when nothing matches.
    bool open();
    void close();
    bool isOpen() const;

    // What the list holds now, in order.
    const std::vector<CompletionItem>& items() const { return m_items; }
    // The row the list has chosen, and its text as shown.
    int currentRow() const;
    void setCurrentRow(int row);
    QString rowText(int row) const;
    // The prompt shown under the list.
    QString promptText() const;
    QFrame* popup() const { return m_popup; }

    // Chooses the item in row (see above) and closes the list.
    void choose(int row);

    // True until the analysis of the script's names in hand is done.
    bool namesPending() const { return m_namesRunning; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CompletionPopup(CKEZEditorView& view);

    // Narrows the list to the word from m_wordBegin to the caret, or closes it.
    void narrow(bool force = false);
    void fill(std::vector<CompletionItem> items);
    void place();
    void requestNames();
    void namesReady(std::shared_ptr<const DeclaredNames> names, long long revision);
    void showPrompt();

    CKEZEditorView& m_view;
    // Kept, so that events that come while the view is being destroyed are
    // told apart without asking it.
    const QObject* m_viewport;
    QFrame* m_popup = nullptr;
    QListView* m_list = nullptr;
    QStringListModel* m_model = nullptr;
    QLabel* m_prompt = nullptr;

    std::vector<CompletionItem> m_items;
    int m_wordBegin = 0;
    CompletionPlace m_place = CompletionPlace::Operand;
    // The word and caret the list was last narrowed for.
    std::string m_shownPrefix;
    int m_shownCaret = -1;
    long long m_shownRevision = -1;
    bool m_parenTyped = false;
    bool m_picked = false;  // a row was picked with the keys since the list opened

    std::shared_ptr<const DeclaredNames> m_names;
    long long m_namesRevision = -1;
    bool m_namesRunning = false;
};

}  // namespace kez
