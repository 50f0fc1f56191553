// Completion: what the list holds for a prefix, how it narrows, the
// declared names that hold at a line, and the templates' tab stops.

#include "checker/analysis.h"
#include "language/completion.h"
#include "language/template_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using kez::CompletionItem;
using kez::CompletionPlace;

std::vector<std::string> words(const kez::CompletionList& list)
{
    std::vector<std::string> out;
    for (const CompletionItem& item : list.items)
        if (out.empty() || out.back() != item.word)
            out.push_back(item.word);
    return out;
}

TEST(Completion, FunctionsAfterParenthesisWithTemplatesAndPrompts)
{
    const kez::DeclaredNames none;
    const auto list = kez::completionItems("in", CompletionPlace::AfterParenthesis, none, 1, kez::PromptLanguage::UsEnglish);
    EXPECT_EQ(words(list), (std::vector<std::string>{"int", "index", "insert", "include"}));
    // insert has six templates, each an item with its form and prompt.
    const auto inserts = std::ranges::count(list.items, std::string("insert"), &CompletionItem::word);
    EXPECT_EQ(inserts, 6);
    const auto note = std::ranges::find_if(list.items, [](const CompletionItem& i) { return i.command && i.command->id == 32852; });
    ASSERT_NE(note, list.items.end());
    EXPECT_EQ(kez::templateText(*note->command), "(insert <time> <MIDI-channel> NOTE <key> <velocity> <duration> )");
    EXPECT_EQ(note->prompt, "Insert an insert MIDI note event buffer function");
    const auto uk = kez::completionItems("insert", CompletionPlace::AfterParenthesis, none, 1, kez::PromptLanguage::UkEnglish);
    EXPECT_EQ(uk.items.front().prompt, "Insert an insert NOTE event buffer function");
}

TEST(Completion, NarrowsAsOneTypesAndIsCaseSensitive)
{
    const kez::DeclaredNames none;
    auto count = [&](const char* prefix) {
        return words(kez::completionItems(prefix, CompletionPlace::AfterParenthesis, none, 1, kez::PromptLanguage::UsEnglish)).size();
    };
    EXPECT_EQ(count(""), 107u);
    EXPECT_EQ(count("E"), 25u);  // EditCut40 ... EditInterpolate
    EXPECT_EQ(count("EditC"), 5u);
    EXPECT_EQ(count("EditCut"), 2u);
    EXPECT_EQ(count("EditCut40"), 1u);
    EXPECT_EQ(count("EditCut40x"), 0u);
    EXPECT_EQ(count("edit"), 0u);
    // A function the templates spell differently has no template.
    const auto q = kez::completionItems("EditQuantise40", CompletionPlace::AfterParenthesis, none, 1, kez::PromptLanguage::UsEnglish);
    ASSERT_EQ(q.items.size(), 1u);
    EXPECT_EQ(q.items[0].command, nullptr);
}

TEST(Completion, OperandsAreReservedWordsDeclaredNamesAndFunctions)
{
    const kez::Analysis analysis = kez::analyse("(int Nowhere)\r\n(int count)\r\n(undef count)\r\n(int Number 5)\r\n");
    const kez::DeclaredNames names(analysis.declarations);
    const auto list = kez::completionItems("N", CompletionPlace::Operand, names, 5, kez::PromptLanguage::UsEnglish);
    EXPECT_EQ(words(list), (std::vector<std::string>{"NOTE", "NRPN", "Note.Key", "Note.Vel", "Note.Dur", "Now", "NIL",
                                                     "Nowhere", "Number"}));
    const auto now = std::ranges::find(list.items, std::string("Now"), &CompletionItem::word);
    EXPECT_EQ(now->prompt, "Insert the Now marker variable");
    EXPECT_EQ(now->kind, CompletionItem::Kind::ReservedWord);
    // count is undefined on line 3; on line 2 it holds, on line 1 not yet.
    auto declared = [&](long long line) {
        std::vector<std::string> out;
        for (const auto* n : names.startingWith("", line, 10))
            out.push_back(n->name);
        return out;
    };
    EXPECT_EQ(declared(1), (std::vector<std::string>{"Nowhere"}));
    EXPECT_EQ(declared(2), (std::vector<std::string>{"Nowhere", "count"}));
    EXPECT_EQ(declared(5), (std::vector<std::string>{"Nowhere", "Number"}));
}

TEST(Completion, DeclaredNamesAreCappedAndSaySo)
{
    std::string script;
    for (int i = 0; i < 300; ++i)
        script += "(int v" + std::to_string(i) + ")\r\n";
    const kez::DeclaredNames names(kez::analyse(script).declarations);
    const auto list = kez::completionItems("v", CompletionPlace::Operand, names, 400, kez::PromptLanguage::UsEnglish, 50);
    EXPECT_FALSE(list.complete);
    EXPECT_EQ(std::ranges::count(list.items, CompletionItem::Kind::DeclaredName, &CompletionItem::kind), 50);
    EXPECT_TRUE(kez::completionItems("v29", CompletionPlace::Operand, names, 400, kez::PromptLanguage::UsEnglish, 50).complete);
}

TEST(Completion, TypedWordAndPlace)
{
    const std::string text = "(= n (ins\r\n\tEvent.K";
    auto typed = kez::typedWordAt(text, 9);
    EXPECT_EQ(typed.word, "ins");
    EXPECT_EQ(typed.place, CompletionPlace::AfterParenthesis);
    typed = kez::typedWordAt(text, text.size());
    EXPECT_EQ(typed.word, "Event.K");
    EXPECT_EQ(typed.place, CompletionPlace::Operand);
    EXPECT_EQ(kez::typedWordAt(text, 6).word, "");
}

TEST(TemplateStops, EveryPlaceholderAndTheSelectedComment)
{
    auto stops = [](int id) {
        const kez::TemplateCommand* command = kez::findTemplateCommand(id);
        const std::string text = kez::templateText(*command);
        std::vector<std::string> out;
        for (const kez::Span& s : kez::templateStops(*command))
            out.push_back(text.substr(static_cast<std::size_t>(s.begin), static_cast<std::size_t>(s.end - s.begin)));
        return out;
    };
    EXPECT_EQ(stops(32852), (std::vector<std::string>{"<time>", "<MIDI-channel>", "<key>", "<velocity>", "<duration>"}));
    EXPECT_EQ(stops(32835), (std::vector<std::string>{"<operand1>", "<operand2>"}));  // "(<= ..."
    EXPECT_EQ(stops(32870), (std::vector<std::string>{"<condition>", "<true-command(s)>", "<false-command(s)>"}));
    EXPECT_EQ(stops(32869), (std::vector<std::string>{"; insert your KEZ command(s) here"}));
    EXPECT_EQ(stops(32883), (std::vector<std::string>{}));  // (FileSave)
}

}  // namespace
