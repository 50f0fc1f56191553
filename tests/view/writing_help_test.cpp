// The writing help in a shown script view, driven by keys as a user types:
// the completion list, a template's placeholders as tab stops, the call's
// form at the caret, Re-indent Selection.

#include "resources/command_ids.h"
#include "tests/support/standalone_view.h"
#include "tests/view/view_test_support.h"
#include "view/call_hint.h"
#include "view/completion_popup.h"
#include "view/kez_editor_view.h"
#include "view/placeholder_stepping.h"
#include "view/view_command_registry.h"
#include "view/writing_help.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kez::test {
namespace {

// A view in a window of its own that holds the Tab and Shift+Tab shortcuts
// (Increase and Decrease Indent), as the main window does.
struct Window {
    ViewCommandRegistry commands;
    QWidget window;
    CKEZEditorView* view = new kez::test::StandaloneView;
    int tabs = 0;
    int backTabs = 0;

    explicit Window(const std::string& bytes)
    {
        addWritingHelpCommands(commands);
        view->SetCommandRegistry(&commands);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        auto bind = [this](QKeySequence key, int& fired) {
            auto* action = new QAction(&window);
            action->setShortcut(key);
            QObject::connect(action, &QAction::triggered, [&fired] { ++fired; });
            window.addAction(action);
        };
        bind(QKeySequence(Qt::Key_Tab), tabs);
        bind(QKeySequence(Qt::SHIFT | Qt::Key_Tab), backTabs);
        window.resize(700, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        view->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        view->setBytes(bytes);
        view->setSel(view->textLength(), view->textLength());
    }
    CompletionPopup& completion() { return *view->findChild<CompletionPopup*>(); }
    PlaceholderStepping& stepping() { return *view->findChild<PlaceholderStepping*>(); }
    CallHint& hint() { return *view->findChild<CallHint*>(); }
    std::vector<std::string> words()
    {
        std::vector<std::string> out;
        for (const CompletionItem& item : completion().items())
            out.push_back(item.word);
        return out;
    }
    void type(const char* text) { QTest::keyClicks(view, QString::fromLatin1(text)); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(view, k, m); }
};

int rowOf(CompletionPopup& c, std::string_view word, int commandId = 0)
{
    for (std::size_t i = 0; i < c.items().size(); ++i)
        if (c.items()[i].word == word && (commandId == 0 || (c.items()[i].command && c.items()[i].command->id == commandId)))
            return static_cast<int>(i);
    return -1;
}

TEST(Completion, ListsTheVocabularyAndTheNamesDeclaredAboveAndNarrowsAsOneTypes)
{
    Window w("(int Count)\r\n(int counter)\r\n(undef Count)\r\n(int Cord)\r\n\r\n(int Cover)\r\n");
    // The caret on the empty line 5: "Count" is undefined above it, "Cover"
    // declared below it, and "counter" differs in case, which counts.
    w.view->setSel(w.view->lineIndex(4), w.view->lineIndex(4));
    w.type("Co");
    EXPECT_FALSE(w.completion().isOpen());  // no "(": nothing opens by itself
    w.key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(w.completion().isOpen());
    std::set<std::string> declared;
    for (const CompletionItem& item : w.completion().items()) {
        EXPECT_TRUE(item.word.starts_with("Co")) << item.word;
        if (item.kind == CompletionItem::Kind::DeclaredName)
            declared.insert(item.word);
    }
    EXPECT_EQ(declared, (std::set<std::string>{"Cord"}));
    const std::vector<std::string> words = w.words();
    EXPECT_NE(std::ranges::find(words, "Control.Num"), words.end());
    EXPECT_NE(std::ranges::find(words, "Control.Val"), words.end());
    // A reserved word shows its template's prompt.
    w.completion().setCurrentRow(static_cast<int>(std::ranges::find(words, "Control.Val") - words.begin()));
    EXPECT_EQ(w.completion().promptText(), QStringLiteral("Insert a controller event value variable"));

    w.type("r");
    ASSERT_TRUE(w.completion().isOpen());
    EXPECT_EQ(w.words(), (std::vector<std::string>{"Cord"}));
    EXPECT_TRUE(w.completion().rowText(0).startsWith(QStringLiteral("Cord")));
    // Backspace widens it again.
    w.key(Qt::Key_Backspace);
    EXPECT_EQ(w.words(), words);

    // Closing: Esc, a character that cannot go on a word, the caret leaving.
    const struct {
        const char* name;
        std::function<void()> act;
    } closers[] = {
        {"Esc", [&] { w.key(Qt::Key_Escape); }},
        {"blank", [&] { w.type(" "); }},
        {")", [&] { w.type(")"); }},
        {"caret left of the word", [&] {
             w.key(Qt::Key_Left);
             w.key(Qt::Key_Left);
             w.key(Qt::Key_Left);
         }},
        {"no word matches", [&] { w.type("zz"); }},
    };
    for (const auto& c : closers) {
        SCOPED_TRACE(c.name);
        const int at = w.view->lineIndex(4);
        w.view->setSel(at, at + w.view->lineLength(at));
        w.type("Co");
        w.key(Qt::Key_Space, Qt::ControlModifier);
        ASSERT_TRUE(w.completion().isOpen());
        c.act();
        EXPECT_FALSE(w.completion().isOpen());
    }
    EXPECT_EQ(w.tabs, 0);
}

TEST(Completion, OpensAfterParenthesisWithFunctionsOnlyUnlessSwitchedOff)
{
    Window w("(int notes)\r\n");
    w.type("(");
    ASSERT_TRUE(w.completion().isOpen());
    for (const CompletionItem& item : w.completion().items())
        EXPECT_EQ(item.kind, CompletionItem::Kind::Function) << item.word;
    EXPECT_NE(rowOf(w.completion(), "insert", 32852), -1);
    w.type("ins");
    const int row = rowOf(w.completion(), "insert", 32852);
    ASSERT_NE(row, -1);
    // Each row: the word and its template's form; the prompt under the list.
    EXPECT_EQ(w.completion().rowText(row).simplified(),
              QStringLiteral("insert (insert <time> <MIDI-channel> NOTE <key> <velocity> <duration> )"));
    w.completion().setCurrentRow(row);
    EXPECT_FALSE(w.completion().promptText().isEmpty());
    w.key(Qt::Key_Escape);

    // Ignored, the list leaves Enter and Tab as they were: a line break, the indent.
    const std::string before = w.view->bytes();
    w.type("(");
    ASSERT_TRUE(w.completion().isOpen());
    w.key(Qt::Key_Return);
    EXPECT_FALSE(w.completion().isOpen());
    EXPECT_EQ(w.view->bytes(), before + "(\r\n");
    w.type("(");
    w.key(Qt::Key_Tab);
    EXPECT_FALSE(w.completion().isOpen());
    EXPECT_EQ(w.tabs, 1);
    // Once a row is picked with the arrows, Enter chooses it.
    w.key(Qt::Key_Down);
    EXPECT_FALSE(w.completion().isOpen());
    w.key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(w.completion().isOpen());
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Return);
    EXPECT_FALSE(w.completion().isOpen());
    EXPECT_EQ(w.view->bytes().substr(0, before.size() + 4), before + "(\r\n(");
    EXPECT_GT(w.view->bytes().size(), before.size() + 6);  // the second row's template
    w.view->undoEdit();

    // In a comment, or with the switch off, "(" opens nothing; Ctrl+Space still does.
    w.key(Qt::Key_Return);
    w.type("; (");
    EXPECT_FALSE(w.completion().isOpen());
    w.view->services().options.setCompleteAfterParenthesis(false);
    w.key(Qt::Key_Return);
    w.type("(");
    EXPECT_FALSE(w.completion().isOpen());
    w.key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(w.completion().isOpen());
    w.view->services().options.setCompleteAfterParenthesis(true);
}

TEST(Completion, ChoosingANameInsertsTheNameByKeyOrClick)
{
    const struct {
        const char* name;
        bool click;
    } ways[] = {{"Enter on the picked row", false}, {"a click on the row", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Window w("(int velocityTable)\r\n(int velocityMax)\r\n(+ 1 ");
        w.type("vel");
        w.key(Qt::Key_Space, Qt::ControlModifier);
        ASSERT_TRUE(w.completion().isOpen());
        const int row = rowOf(w.completion(), "velocityTable");
        ASSERT_NE(row, -1);
        if (way.click) {
            auto* list = w.completion().popup()->findChild<QListView*>();
            ASSERT_NE(list, nullptr);
            const QRect r = list->visualRect(list->model()->index(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        } else {
            w.completion().setCurrentRow(row);
            w.key(Qt::Key_Return);
        }
        EXPECT_FALSE(w.completion().isOpen());
        EXPECT_EQ(w.view->bytes(), "(int velocityTable)\r\n(int velocityMax)\r\n(+ 1 velocityTable");
        EXPECT_FALSE(w.stepping().active());
        EXPECT_TRUE(w.view->hasFocus());
    }
}

TEST(Placeholders, ATemplateFromCompletionIsSteppedAndFilledAndUndoesStepByStep)
{
    Window w("");
    w.type("(if");
    ASSERT_TRUE(w.completion().isOpen());
    const int row = rowOf(w.completion(), "if", 32870);
    ASSERT_NE(row, -1);
    w.completion().setCurrentRow(row);
    w.key(Qt::Key_Return);
    ASSERT_EQ(w.view->bytes(), "(if <condition>\r\n\t<true-command(s)>\r\n\t<false-command(s)>\r\n)");
    // As the Insert command leaves it: the first placeholder selected.
    EXPECT_EQ(w.view->selectedText(), "<condition>");
    ASSERT_TRUE(w.stepping().active());

    w.type("x");
    w.key(Qt::Key_Tab);
    EXPECT_EQ(w.view->selectedText(), "<true-command(s)>");
    w.type("(a)");
    w.key(Qt::Key_Tab);
    EXPECT_EQ(w.view->selectedText(), "<false-command(s)>");
    w.type("b");
    w.key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(w.view->selectedText(), "(a)");  // back to what was typed there
    w.key(Qt::Key_Tab);
    w.key(Qt::Key_Tab);  // past the last stop: the end of the inserted text
    EXPECT_FALSE(w.stepping().active());
    const std::string filled = "(if x\r\n\t(a)\r\n\tb\r\n)";
    EXPECT_EQ(w.view->bytes(), filled);
    EXPECT_EQ(w.view->caretPosition(), static_cast<int>(filled.size()));
    EXPECT_EQ(w.tabs, 0);
    EXPECT_EQ(w.backTabs, 0);

    const std::vector<std::string> undone = {
        "(if x\r\n\t(a)\r\n\t<false-command(s)>\r\n)",
        "(if x\r\n\t<true-command(s)>\r\n\t<false-command(s)>\r\n)",
        "(if <condition>\r\n\t<true-command(s)>\r\n\t<false-command(s)>\r\n)",
        "(if",
    };
    for (const std::string& text : undone) {
        w.view->undoEdit();
        EXPECT_EQ(w.view->bytes(), text);
    }
}

TEST(Placeholders, TabIsIndentationAgainOnceTheSteppingEnds)
{
    Window w("(int a)\r\n");
    const struct {
        const char* name;
        std::function<void()> end;
    } enders[] = {
        {"Esc", [&] { w.key(Qt::Key_Escape); }},
        {"click outside the stops", [&] { click(*w.view, pointAt(*w.view, 2)); }},
        {"caret off the inserted text", [&] { w.key(Qt::Key_Up); }},
    };
    for (const auto& e : enders) {
        SCOPED_TRACE(e.name);
        w.view->setSel(w.view->textLength(), w.view->textLength());
        // From the Insert menu: "Insert NOTE event".
        ASSERT_TRUE(w.view->onCommand(32852));
        EXPECT_EQ(w.view->selectedText(), "<time>");  // the menu's own selection, as ever
        w.key(Qt::Key_Tab);
        EXPECT_EQ(w.view->selectedText(), "<MIDI-channel>");
        EXPECT_EQ(w.tabs, 0);
        e.end();
        EXPECT_FALSE(w.stepping().active());
        const std::string text = w.view->bytes();
        w.key(Qt::Key_Tab);
        EXPECT_EQ(w.tabs, 1);  // the window's Increase Indent took it
        w.key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(w.backTabs, 1);
        EXPECT_EQ(w.view->bytes(), text);
        w.tabs = w.backTabs = 0;
    }
}

TEST(Placeholders, StopsFollowEditsAndEndWhenAnEditCutsAcrossOne)
{
    PlaceholderStops stops({10, 40}, {{12, 18}, {20, 26}});
    EXPECT_TRUE(stops.follow(0, 0, 3));  // before: everything moves
    EXPECT_EQ(stops.stops()[0], (Span{15, 21}));
    EXPECT_TRUE(stops.follow(15, 6, 1));  // the first stop replaced
    EXPECT_EQ(stops.stops()[0], (Span{15, 16}));
    EXPECT_EQ(stops.stops()[1], (Span{18, 24}));
    EXPECT_EQ(stops.inserted(), (Span{13, 38}));
    EXPECT_TRUE(stops.follow(50, 0, 5));  // after: nothing moves
    EXPECT_EQ(stops.next(15, 16, true), 1);
    EXPECT_EQ(stops.next(18, 24, false), 0);
    EXPECT_EQ(stops.next(18, 24, true), -1);
    EXPECT_FALSE(stops.follow(17, 3, 0));  // into the second stop from outside
    EXPECT_FALSE(stops.active());
}

TEST(CallForm, TheSecondArgumentOfInsertIsMarkedInThePaneAndTheHint)
{
    Window w("(int x)\r\n\r\n\r\n\r\n(insert 0 1 NOTE 60 100 10 )\r\n");
    const int line = w.view->lineIndex(4);
    w.view->setSel(line + 10, line + 10);  // on "1"
    const QString want = QStringLiteral("(insert <time> [<MIDI-channel>] NOTE <key> <velocity> <duration> )");
    EXPECT_EQ(w.hint().text(), want);
    CommandState state;
    ASSERT_TRUE(w.view->onUpdateCommand(cmd::PaneMessage, state));
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.text, want);
    EXPECT_TRUE(w.hint().hint()->isVisible());
    EXPECT_EQ(w.hint().hint()->text(), want);
    // Just above the caret's line.
    const QRect caret = w.view->cursorRect();
    const QPoint hintInView = w.view->viewport()->mapFromGlobal(w.hint().hint()->geometry().bottomLeft());
    EXPECT_LE(hintInView.y(), caret.top());

    // Outside calls: nothing, in the pane or near the caret.
    w.view->setSel(line, line);
    EXPECT_TRUE(w.hint().text().isEmpty());
    CommandState outside;
    w.view->onUpdateCommand(cmd::PaneMessage, outside);
    EXPECT_FALSE(outside.enabled);
    EXPECT_FALSE(w.hint().hint()->isVisible());

    // The switch hides the hint but not the pane's text.
    w.view->services().options.setCallHintNearCaret(false);
    w.view->setSel(line + 10, line + 10);
    EXPECT_EQ(w.hint().text(), want);
    EXPECT_FALSE(w.hint().hint()->isVisible());
    w.view->services().options.setCallHintNearCaret(true);
}

TEST(CallForm, OnAVeryLongLineTheCallAroundTheCaretIsFound)
{
    std::string line;
    while (line.size() < 1'000'000)
        line += "(foo 1 1) ";
    Window w(line + "(insert 0 1 NOTE 60 100 10 )");
    const int call = static_cast<int>(line.size());
    w.view->setSel(call + 12, call + 12);  // on "NOTE"
    EXPECT_EQ(w.hint().text(), QStringLiteral("(insert <time> <MIDI-channel> [NOTE] <key> <velocity> <duration> )"));
    w.view->setSel(call - 3, call - 3);  // in "(foo 1 1)": no template
    EXPECT_TRUE(w.hint().text().isEmpty());
}

TEST(Reindent, TheSelectionOrTheWholeScriptInOneUndoStep)
{
    auto view = shownView("(if x\r\n(a)\r\n  (b)\r\n      )\r\n(c)\r\n");
    ViewCommandRegistry commands;
    addWritingHelpCommands(commands);
    view->SetCommandRegistry(&commands);
    const struct {
        const char* name;
        int selStartLine, selEndLine;  // -1: nothing selected
        std::string want;
    } cases[] = {
        {"whole script", -1, -1, "(if x\r\n\t(a)\r\n\t(b)\r\n)\r\n(c)\r\n"},
        {"lines 2 and 3", 1, 3, "(if x\r\n\t(a)\r\n\t(b)\r\n      )\r\n(c)\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = view->bytes();
        if (c.selStartLine < 0)
            view->setSel(3, 3);
        else
            view->setSel(view->lineIndex(c.selStartLine), view->lineIndex(c.selEndLine));
        ASSERT_TRUE(view->onCommand(cmd::ReindentSelection));
        EXPECT_EQ(view->bytes(), c.want);
        if (c.selStartLine < 0) {
            EXPECT_EQ(view->caretPosition(), 3);  // the caret stays in its place in the text
        }
        view->undoEdit();
        EXPECT_EQ(view->bytes(), before);
        EXPECT_FALSE(view->canUndo());
    }
}

}  // namespace
}  // namespace kez::test
