// The script view: the indent level and its events, the keys, the indent
// commands with their selection widening, the panes and the routing.

#include "resources/command_ids.h"
#include "tests/support/standalone_view.h"
#include "view/find_replace.h"
#include "view/kez_editor_view.h"
#include "view/view_command_registry.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace cmd = kez::cmd;

// Text with the selection marked: "|" a caret, "[" and "]" a selection.
struct Marked {
    std::string text;
    kez::Selection sel;
};

Marked parseMarked(std::string s)
{
    Marked m;
    for (char c : s) {
        const int here = static_cast<int>(m.text.size());
        if (c == '|')
            m.sel = {here, here};
        else if (c == '[')
            m.sel.start = here;
        else if (c == ']')
            m.sel.end = here;
        else
            m.text += c;
    }
    return m;
}

std::string formatMarked(const std::string& text, kez::Selection sel)
{
    std::string out = text;
    if (sel.start == sel.end) {
        out.insert(static_cast<std::size_t>(sel.start), "|");
    } else {
        out.insert(static_cast<std::size_t>(sel.end), "]");
        out.insert(static_cast<std::size_t>(sel.start), "[");
    }
    return out;
}

std::string visible(std::string s)
{
    std::string out;
    for (char c : s)
        out += c == '\t' ? std::string("\\t") : c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

// Keys go through real key events; commands as the window would route them.
void act(CKEZEditorView& view, const std::string& step)
{
    if (step == "Enter")
        QTest::keyClick(&view, Qt::Key_Return);
    else if (step == "C-Enter")
        QTest::keyClick(&view, Qt::Key_Return, Qt::ControlModifier);
    else if (step == "S-Enter")
        QTest::keyClick(&view, Qt::Key_Return, Qt::ShiftModifier);
    else if (step == "Tab")
        QTest::keyClick(&view, Qt::Key_Tab);
    else if (step == "S-Tab")
        QTest::keyClick(&view, Qt::Key_Tab, Qt::ShiftModifier);
    else if (step == "Inc")
        view.onCommand(cmd::IncreaseIndent);
    else if (step == "Dec")
        view.onCommand(cmd::DecreaseIndent);
    else if (step == "Reset")
        view.onCommand(cmd::ResetIndent);
    else if (step == "Auto")
        view.onCommand(cmd::AutoIndent);
    else if (step.rfind("type:", 0) == 0)
        QTest::keyClicks(&view, QString::fromStdString(step.substr(5)));
    else
        FAIL() << "unknown step " << step;
}

struct KeyCase {
    const char* name;
    const char* before;  // marked text
    int level;
    bool autoIndent;
    std::vector<std::string> steps;
    const char* after;  // marked text
    int levelAfter;
};

class ViewFixture : public ::testing::Test {
protected:
    ViewFixture()
    {
        view.resize(400, 300);
        view.show();
    }
    void load(const Marked& m)
    {
        view.setBytes(m.text);
        view.setSel(m.sel.start, m.sel.end);
    }
    std::string marked() const { return formatMarked(view.bytes(), view.getSel()); }

    kez::test::StandaloneView view;
};

TEST_F(ViewFixture, KeysAndIndentCommands)
{
    const KeyCase cases[] = {
        {"enter at level 0 inserts CR LF only", "ab|", 0, true, {"Enter"}, "ab\r\n|", 0},
        {"enter at level 3 ignores the line's own tabs", "\t\tab|", 3, true, {"Enter"}, "\t\tab\r\n\t\t\t|", 3},
        {"enter replaces the selection", "a[bc]d", 1, true, {"Enter"}, "a\r\n\t|d", 1},
        {"enter without auto indent adds no tabs", "a|", 3, false, {"Enter"}, "a\r\n|", 3},
        {"ten tabs then enter", "|", 0, true,
         {"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Enter"},
         "\t\t\t\t\t\t\t\t\t\t\r\n\t\t\t\t\t\t\t\t\t\t|", 10},
        {"ctrl+enter resets the level, no tabs", "a|", 2, true, {"C-Enter"}, "a\r\n|", 0},
        {"ctrl+enter without auto indent keeps the level", "a|", 2, false, {"C-Enter"}, "a\r\n|", 2},
        {"shift+enter resets and inserts nothing", "a|b", 4, true, {"S-Enter"}, "a|b", 0},
        {"increase indent without auto indent still counts", "|x", 0, false, {"Tab"}, "\t|x", 1},
        {"decrease at level 0 still outdents", "|\tab", 0, true, {"S-Tab"}, "|ab", 0},
        {"decrease deletes the tab before the caret", "\t|\tab", 2, true, {"S-Tab"}, "|\tab", 1},
        {"decrease at a line start deletes the tab after", "x\r\n|\tab", 1, true, {"S-Tab"}, "x\r\n|ab", 0},
        {"decrease with no tab near the caret", "a|b", 1, true, {"S-Tab"}, "a|b", 0},
        {"decrease at 0 with a space after", "| \tb", 1, true, {"Dec"}, "| \tb", 0},
        {"indent widens to whole lines 2 to 4", "l1\r\nl[2x\r\nl3x\r\nl4]x\r\nl5", 0, true, {"Tab"},
         "l1\r\n[\tl2x\r\n\tl3x\r\n\tl4x]\r\nl5", 1},
        {"selection ending at a line start leaves that line", "l1\r\n[l2\r\nl3\r\nl4\r\n]l5\r\nl6", 0, true,
         {"Tab"}, "l1\r\n[\tl2\r\n\tl3\r\n\tl4\r\nl5]\r\nl6", 1},
        {"indent of one line's part takes the line", "a[b]c", 0, true, {"Inc"}, "[\tabc]", 1},
        {"empty lines get a tab too", "[a\r\n\r\nb]", 0, true, {"Inc"}, "[\ta\r\n\t\r\n\tb]", 1},
        {"outdent leaves spaces and removes one of two tabs", "[  ab\r\n\t\tcd\r\nef]", 3, true, {"S-Tab"},
         "[  ab\r\n\tcd\r\nef]", 2},
        {"outdent at level 0 keeps the level", "[\tab\r\n\tcd]", 0, true, {"Dec"}, "[ab\r\ncd]", 0},
        {"outdent of a selection ending at a line start", "[\ta\r\n\tb\r\n]\tc", 1, true, {"Dec"},
         "[a\r\nb\r\n\tc]", 0},
        {"reset keeps the text", "\t\t|x", 2, true, {"Reset"}, "\t\t|x", 0},
        {"auto indent off and on keeps the level", "a|", 2, true, {"Auto", "Enter", "Auto", "Enter"},
         "a\r\n\r\n\t\t|", 2},
        {"typing goes to the text", "|", 1, true, {"type:(x y)", "Enter", "type:z"}, "(x y)\r\n\tz|", 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        load(parseMarked(c.before));
        view.SetIndentLevel(c.level);
        view.SetAutoIndent(c.autoIndent);
        for (const std::string& step : c.steps)
            act(view, step);
        EXPECT_EQ(visible(marked()), visible(c.after));
        EXPECT_EQ(view.GetIndentLevel(), c.levelAfter);
    }
}

TEST_F(ViewFixture, EnterWithItsTabsIsOneUndoStep)
{
    load(parseMarked("x|"));
    view.SetIndentLevel(2);
    act(view, "type:ab");
    act(view, "Enter");
    EXPECT_EQ(view.bytes(), "xab\r\n\t\t");
    view.onCommand(cmd::Undo);
    EXPECT_EQ(view.bytes(), "xab");
    view.onCommand(cmd::Undo);
    EXPECT_EQ(view.bytes(), "x");
    view.onCommand(cmd::Redo);
    view.onCommand(cmd::Redo);
    EXPECT_EQ(view.bytes(), "xab\r\n\t\t");
}

TEST_F(ViewFixture, UndoLeavesTheCaretAtTheChangeInSight)
{
    // Near the end of a long script, each change undone: the caret comes back
    // to the change (after a restored Delete, behind the restored character),
    // and the view does not jump to the top.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "(= n " + std::to_string(i) + ")\r\n";
    text += "last";
    const std::function<void()> changes[] = {
        [&] { QTest::keyClick(&view, Qt::Key_Backspace); },
        [&] { QTest::keyClick(&view, Qt::Key_Delete); },
        [&] { act(view, "Enter"); },
        [&] { view.replaceSel("(do)", true); },
        [&] { view.onCommand(cmd::IncreaseIndent); },
        [&] { kez::replaceAll(view, view.services(), "(= n 1", "(= m 1", true); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        view.setBytes(text);
        const int caret = view.textLength() - 2;
        view.setSel(caret, caret);
        view.scrollCaret();
        changes[i]();
        view.onCommand(cmd::Undo);
        EXPECT_EQ(view.bytes(), text) << i;
        EXPECT_NEAR(view.getSel().end, caret, 1) << i;
        EXPECT_GT(view.verticalScrollBar()->value(), 0) << i;
    }
}

TEST_F(ViewFixture, TypingAfterAStepOfTheViewIsAStepOfItsOwn)
{
    // Enter with its tabs, a paste or a template, then typing: one undo
    // takes back the typing alone, and a second the change before it.
    const std::function<void()> changes[] = {
        [&] { act(view, "Enter"); },
        [&] { view.replaceSel("(do)", true); },
        [&] { kez::replaceAll(view, view.services(), "q", "Q", true); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        load(parseMarked("abcq|"));
        view.SetIndentLevel(1);
        changes[i]();
        const std::string changed = view.bytes();
        act(view, "type:zz");
        view.onCommand(cmd::Undo);
        EXPECT_EQ(visible(view.bytes()), visible(changed)) << i;
        view.onCommand(cmd::Undo);
        EXPECT_EQ(view.bytes(), "abcq") << i;
    }
    // Typing over a selection stays one step, as typing is.
    load(parseMarked("abc [def] ghi"));
    act(view, "type:hello");
    EXPECT_EQ(view.bytes(), "abc hello ghi");
    view.onCommand(cmd::Undo);
    EXPECT_EQ(view.bytes(), "abc def ghi");
}

TEST_F(ViewFixture, IndentOfASelectionIsOneUndoStep)
{
    load(parseMarked("[a\r\nb]"));
    act(view, "Inc");
    act(view, "Inc");
    EXPECT_EQ(view.bytes(), "\t\ta\r\n\t\tb");
    view.onCommand(cmd::Undo);
    EXPECT_EQ(view.bytes(), "\ta\r\n\tb");
}

TEST_F(ViewFixture, PanesAndUpdateHandlers)
{
    kez::CommandState state;
    load(parseMarked("one|\r\ntwo"));
    ASSERT_TRUE(view.onUpdateCommand(cmd::PaneLine, state));
    EXPECT_EQ(state.text, QStringLiteral("Line 1"));
    view.setSel(7, 9);
    view.onUpdateCommand(cmd::PaneLine, state);
    EXPECT_EQ(state.text, QStringLiteral("Line 2"));

    view.SetIndentLevel(3);
    view.onUpdateCommand(cmd::PaneAutoIndent, state);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.text, QStringLiteral("Auto Indent 3"));
    view.onUpdateCommand(cmd::AutoIndent, state);
    EXPECT_TRUE(state.checked);
    view.onCommand(cmd::AutoIndent);
    view.onUpdateCommand(cmd::PaneAutoIndent, state);
    EXPECT_EQ(state.text, QStringLiteral("Auto Indent Off"));
    kez::CommandState check;
    view.onUpdateCommand(cmd::AutoIndent, check);
    EXPECT_FALSE(check.checked);

    kez::CommandState save;
    ASSERT_TRUE(view.onUpdateCommand(cmd::Save, save));
    EXPECT_FALSE(save.enabled);
    act(view, "type:x");
    view.onUpdateCommand(cmd::Save, save);
    EXPECT_TRUE(save.enabled);
    // Save itself is the document's.
    EXPECT_FALSE(view.onCommand(cmd::Save));
    EXPECT_FALSE(view.onCommand(cmd::SaveAs));
}

TEST_F(ViewFixture, FreshViewState)
{
    EXPECT_EQ(view.GetIndentLevel(), 0);
    EXPECT_TRUE(view.GetAutoIndent());
    EXPECT_TRUE(view.GetSearchDown());
    EXPECT_FALSE(view.GetMatchCase());
    EXPECT_EQ(view.GetFindText(), "");
    EXPECT_EQ(view.GetReplaceText(), "");
    EXPECT_FALSE(view.GetDragFromHere());
}

TEST_F(ViewFixture, ScriptFontIsDejaVuSansMonoWithTabStopsEveryEightCharacters)
{
    // The build's set-up installs DejaVu Sans Mono; it is the family asked for.
    const QFontInfo info(view.font());
    EXPECT_EQ(info.family(), "DejaVu Sans Mono");
    EXPECT_TRUE(info.fixedPitch());
    const int cell = QFontMetrics(view.font()).horizontalAdvance(QLatin1Char(' '));
    EXPECT_EQ(view.cellWidth(), cell);
    // A tab goes on to the next multiple of eight cells; every other byte,
    // a control picture too, takes one cell.
    view.setBytes("\tx\r\nab\tx\r\n\x01\x7f\x81\xA0");
    const int left = view.cursorRect(0).left();
    EXPECT_EQ(view.cursorRect(1).left(), left + 8 * cell);
    EXPECT_EQ(view.cursorRect(4 + 3).left(), left + 8 * cell);
    EXPECT_EQ(view.cursorRect(10 + 4).left(), left + 4 * cell);
}

TEST_F(ViewFixture, RegisteredCommandsReachEveryViewHandedTheRegistry)
{
    constexpr int kFirst = 40000;
    int ran = 0;
    kez::ViewCommandRegistry commands;
    commands.addRange(
        kFirst, kFirst + 2, [&](CKEZEditorView& v, int id) { ran = id; v.replaceSel("!", true); },
        [](CKEZEditorView&, int id, kez::CommandState& s) { s.enabled = id != kFirst + 2; });
    kez::test::StandaloneView without;
    EXPECT_FALSE(without.onCommand(kFirst + 1));
    view.SetCommandRegistry(&commands);
    load(parseMarked("a|"));
    EXPECT_TRUE(view.onCommand(kFirst + 1));
    EXPECT_EQ(ran, kFirst + 1);
    EXPECT_EQ(view.bytes(), "a!");
    kez::CommandState state;
    EXPECT_TRUE(view.onUpdateCommand(kFirst + 2, state));
    EXPECT_FALSE(state.enabled);
    EXPECT_FALSE(view.onCommand(kFirst + 3));
    // A later registration of an id replaces the earlier one.
    commands.add(kFirst + 2, [&](CKEZEditorView&, int) { ran = -1; });
    EXPECT_TRUE(view.onUpdateCommand(kFirst + 2, state = {}));
    EXPECT_TRUE(state.enabled);
    EXPECT_TRUE(view.onCommand(kFirst + 2));
    EXPECT_EQ(ran, -1);
    // Other views handed it take the same commands.
    kez::test::StandaloneView other;
    other.SetCommandRegistry(&commands);
    EXPECT_TRUE(other.onCommand(kFirst));
    EXPECT_EQ(ran, kFirst);
}

TEST(ViewShortcuts, WindowShortcutsTakeTabShiftTabAndShiftEnter)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new kez::test::StandaloneView;
    layout->addWidget(view);
    struct Bound {
        QKeySequence key;
        int fired = 0;
    } bound[] = {{QKeySequence(Qt::Key_Tab)}, {QKeySequence(Qt::SHIFT | Qt::Key_Tab)},
                 {QKeySequence(Qt::SHIFT | Qt::Key_Return)}};
    for (Bound& b : bound) {
        auto* action = new QAction(&window);
        action->setShortcut(b.key);
        QObject::connect(action, &QAction::triggered, [&b] { ++b.fired; });
        window.addAction(action);
    }
    window.show();
    QApplication::setActiveWindow(&window);
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Return, Qt::ShiftModifier);
    for (const Bound& b : bound)
        EXPECT_EQ(b.fired, 1) << b.key.toString().toStdString();
    EXPECT_EQ(view->bytes(), "");
    EXPECT_EQ(view->GetIndentLevel(), 0);  // the window ran the commands, not the view
}

}  // namespace
