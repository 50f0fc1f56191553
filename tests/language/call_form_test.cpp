// The call's form at the caret: the hint for insert's arguments, the choice
// among a function's templates, blocks over several lines, and no hint
// outside calls.

#include "language/call_form.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The marked form at the "|" of text, or "none".
std::string hintAt(std::string text)
{
    const std::size_t caret = text.find('|');
    text.erase(caret, 1);
    const auto form = kez::callFormAt(text, caret);
    return form ? form->marked() : "none";
}

TEST(CallForm, SecondArgumentOfInsert)
{
    const std::string marked = "(insert <time> [<MIDI-channel>] NOTE <key> <velocity> <duration> )";
    EXPECT_EQ(hintAt("(insert 0 |1 NOTE 60 100 120)"), marked);
    EXPECT_EQ(hintAt("(insert 0 1| NOTE 60 100 120)"), marked);
    EXPECT_EQ(hintAt("(insert Now |"), marked);
    const auto form = kez::callFormAt("(insert 0 1 NOTE 60 100 120)", 10);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->activeParameter, 1);
    EXPECT_EQ(form->command->id, 32852);
    EXPECT_EQ(form->signature.parameters.size(), 6u);
}

TEST(CallForm, TheTemplateWhoseFixedWordsTheCallHas)
{
    EXPECT_EQ(hintAt("(insert 0 1 CONTROL 7 |100)"),
              "(insert <time> <MIDI-channel> CONTROL <controller-number> [<value>] )");
    EXPECT_EQ(hintAt("(sendMIDI 1 1 SYSX |)"), "(sendMIDI <MIDI-port> <MIDI-channel> SYSX [<data-bytes>] )");
}

TEST(CallForm, PlacesInAndAroundCalls)
{
    const struct {
        const char* text;
        const char* hint;
    } cases[] = {
        {"(|insert 0 1 NOTE 60 100 120)", "(insert <time> <MIDI-channel> NOTE <key> <velocity> <duration> )"},
        {"(insert 0 1 NOTE 60 100 120)|", "none"},
        {"|(int n)", "none"},
        {"(int |n 5)", "(int [<variable-name>] [initial-value] )"},
        {"(int n |5)", "(int <variable-name> [[initial-value]] )"},
        {"(undef |x)", "(undef [<variable-name>])"},
        {"(= n (random 0 |127))", "(random <minimum-value> [<maximum-value>] )"},
        // A nested call without a template counts as the outer one's argument.
        {"(= n (foo |1))", "(= <variable-name> [<value>] )"},
        {"(message \"a (b|\")", "(message [<statusbar-text>] )"},
        {"(message x) ; (insert |", "none"},
        {"(foo |1)", "none"},
        {"(DLL lib proc 1 2 |3)", "(DLL <library-name> <procedure-name> [<argument(s)>] )"},
        {"(FileSave |)", "(FileSave)"},
        // Blocks: the body lines are the arguments after the opening line's.
        {"(if (> n 1)\r\n\t(++ n)\r\n\t|(-- n)\r\n)", "(if <condition> <true-command(s)> [<false-command(s)>] )"},
        {"(while (> n 1)\r\n\t|(-- n)\r\n)", "(while <condition> [<command(s)>] )"},
        {"(do\r\n\t(++ n)|\r\n)", "(do )"},
        {"(do\r\n\t(++ n)\r\n)\r\n|", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hintAt(c.text), c.hint) << c.text;
}

}  // namespace
