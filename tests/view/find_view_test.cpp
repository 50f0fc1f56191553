// The Find, Find Next and Replace commands of the script view itself.

#include "resources/command_ids.h"
#include "tests/view/search_test_support.h"
#include "tests/view/view_test_support.h"
#include "textcore/text_buffer.h"
#include "view/find_replace.h"
#include "view/view_command_registry.h"

#include <gtest/gtest.h>

namespace kez {
namespace {

using test::press;
using test::shownView;
namespace result = search_result;

class FindOnView : public ::testing::Test {
protected:
    FindOnView() { addFindReplaceCommands(commands); }

    // A shown view that takes the find commands.
    std::unique_ptr<CKEZEditorView> findView(const std::string& bytes)
    {
        auto view = shownView(fakes.services, bytes);
        view->SetCommandRegistry(&commands);
        return view;
    }

    // Beeps and the Find and Replace dialogs of every view the test makes.
    test::SearchServices fakes;
    ViewCommandRegistry commands;
};

bool enabled(CKEZEditorView& view, int id)
{
    CommandState state;
    EXPECT_TRUE(view.onUpdateCommand(id, state)) << id;
    return state.enabled;
}

TEST_F(FindOnView, EachViewKeepsItsOwnSearchState)
{
    auto first = findView("note NOTE note");
    auto second = findView("note");
    EXPECT_FALSE(enabled(*first, cmd::FindNext));
    EXPECT_TRUE(enabled(*first, cmd::Find));
    EXPECT_TRUE(enabled(*first, cmd::Replace));

    fakes.dialogs.then(press(result::Ok, {"NOTE", "", true, true}));
    ASSERT_TRUE(first->onCommand(cmd::Find));
    EXPECT_EQ(first->getSel(), (Selection{5, 9}));
    EXPECT_EQ(first->GetFindText(), "NOTE");
    EXPECT_TRUE(first->GetMatchCase());
    EXPECT_TRUE(enabled(*first, cmd::FindNext));
    EXPECT_FALSE(enabled(*second, cmd::FindNext));
    EXPECT_EQ(second->GetFindText(), "");

    ASSERT_TRUE(first->onCommand(cmd::FindNext));  // wraps to the only "NOTE"
    EXPECT_EQ(first->getSel(), (Selection{5, 9}));
    EXPECT_EQ(fakes.beeps.beeps, 0);

    first->setSel(0, 0);
    fakes.dialogs.then(press(result::ReplaceAll, {"note", "(note)", true, false}));
    ASSERT_TRUE(first->onCommand(cmd::Replace));
    EXPECT_EQ(fakes.dialogs.replaceRuns, 2);  // reopened after Replace All, then closed
    EXPECT_EQ(first->bytes(), "(note) (note) (note)");
    EXPECT_EQ(first->GetReplaceText(), "(note)");
    EXPECT_FALSE(first->GetMatchCase());
}

TEST_F(FindOnView, ReplaceAllIsOneUndoStep)
{
    const std::string text = "a\r\nba\r\n\taa;a\r\n";
    auto view = findView(text);
    view->setSel(4, 4);
    EXPECT_EQ(replaceAll(*view, fakes.services, "a", "aa", true), 5);
    EXPECT_EQ(view->bytes(), "aa\r\nbaa\r\n\taaaa;aa\r\n");
    EXPECT_EQ(view->getSel(), (Selection{17, 17}));
    EXPECT_TRUE(view->isModified());
    view->undoEdit();
    EXPECT_EQ(view->bytes(), text);
    EXPECT_FALSE(view->canUndo());
}

TEST_F(FindOnView, ReplaceAllOnTheViewMatchesTheTextBuffer)
{
    const std::string text = "(insert 0 1 NOTE 60 100 96 )\r\n(Insert\r\n\r\nINSERT) ; insert\r\ninsert";
    const struct {
        const char* what;
        const char* with;
        bool matchCase;
    } cases[] = {
        {"insert", "delete", true},
        {"insert", "ins", false},
        {"\r\n", " ", true},
        {")\r\n(", ")\r\n\r\n(", true},
        {"t\r\n", "T", false},
        {"e", "\r\n", false},
        {"e", "\nx", false},    // could form a line break with a CR before it
        {"(", "x\r", true},     // or with an LF after it
    };
    for (const auto& c : cases) {
        auto view = findView(text);
        TextBuffer buffer(text);
        const int count = replaceAll(buffer, fakes.services, c.what, c.with, c.matchCase);
        EXPECT_EQ(replaceAll(*view, fakes.services, c.what, c.with, c.matchCase), count) << c.what;
        EXPECT_EQ(view->bytes(), buffer.text()) << c.what;
        EXPECT_EQ(view->getSel(), buffer.getSel()) << c.what;
        view->undoEdit();
        EXPECT_EQ(view->bytes(), text) << c.what;
    }
}


// A lone CR or LF is an ordinary character, the CR LF pair a line break: a
// search never matches half of the pair, so replacing never cuts one apart.
TEST_F(FindOnView, LoneCrOrLfNeverMatchesHalfALineBreak)
{
    const std::string text = "a\r\nb\nc\r";
    const struct {
        const char* what;
        const char* with;
        Selection found;  // the only occurrence, from any start
        const char* replaced;
        int count;
    } cases[] = {
        {"\n", "X", {4, 5}, "a\r\nbX" "c\r", 1},
        {"\r", "X", {6, 7}, "a\r\nb\ncX", 1},
        {"\n", "", {4, 5}, "a\r\nbc\r", 1},
        {"\r\nb\n", "-", {1, 5}, "a-c\r", 1},
        {"\nb", "-", {}, text.c_str(), 0},   // from the LF of the pair
        {"a\r", "-", {}, text.c_str(), 0},   // to the CR of the pair
    };
    for (const auto& c : cases) {
        auto view = findView(text);
        TextBuffer buffer(text);
        for (int start = 0; start <= static_cast<int>(text.size()); ++start) {
            if (start == 2)
                continue;  // inside the pair
            for (const bool forward : {true, false}) {
                view->setSel(start, start);
                buffer.setSel(start, start);
                const bool found = c.count > 0;
                EXPECT_EQ(view->findNext(c.what, forward, true), found) << c.what << " from " << start;
                EXPECT_EQ(buffer.findNext(c.what, forward, true), found) << c.what << " from " << start;
                if (found) {
                    EXPECT_EQ(view->getSel(), c.found) << c.what << " from " << start;
                    EXPECT_EQ(buffer.getSel(), c.found) << c.what << " from " << start;
                }
            }
        }
        view->setSel(0, 0);
        EXPECT_EQ(replaceAll(*view, fakes.services, c.what, c.with, true), c.count) << c.what;
        EXPECT_EQ(view->bytes(), c.replaced) << c.what;
        EXPECT_EQ(replaceAll(buffer, fakes.services, c.what, c.with, true), c.count) << c.what;
        EXPECT_EQ(buffer.text(), c.replaced) << c.what;

        // Replace, one occurrence at a time, ends the same way.
        auto one = findView(text);
        one->setSel(0, 0);
        for (int i = 0; i < 3; ++i)
            replaceSelection(*one, fakes.services, c.what, true, true, c.with);
        EXPECT_EQ(one->bytes(), c.replaced) << c.what;
    }
}

}  // namespace
}  // namespace kez
