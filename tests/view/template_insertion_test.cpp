// Pasting the Insert templates on a text buffer: what each of the Insert
// commands pastes and selects, and how it leaves the indent level, with
// automatic indentation on at several levels and off; on a text buffer and
// on the script view, with the view's undo.

#include "resources/command_ids.h"
#include "tests/support/standalone_view.h"
#include "tests/textcore/forwarding_edit_operations.h"
#include "tests/view/search_test_support.h"
#include "textcore/text_buffer.h"
#include "view/kez_editor_view.h"
#include "view/template_insertion.h"
#include "view/template_table.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <string>
#include <vector>

namespace kez {
namespace {

// What each command pastes, with the selection it leaves between { and }
// ("{}" for a caret). In block templates "\n" stands for a line break followed
// by the indentation of the view's indent level.
struct Expected {
    int id;
    std::string_view marked;
};

const Expected kExpected[] = {
    {32812, "(int {<variable-name>} [initial-value] )"},
    {32813, "(word {<variable-name>} [initial-value] )"},
    {32814, "(long {<variable-name>} [initial-value] )"},
    {32815, "(dword {<variable-name>} [initial-value] )"},
    {32816, "(string {<variable-name>} [initial-value] )"},
    {32952, "(undef {<variable-name>})"},
    {32819, "(forEachEvent\n\t{; insert your KEZ command(s) here}\n)"},
    {32939, "Event.Chan{}"},
    {32940, "Event.Time{}"},
    {32941, "Event.Kind{}"},
    {32942, "Note.Key{}"},
    {32990, "Note.Vel{}"},
    {32943, "Note.Dur{}"},
    {32944, "Patch.Num{}"},
    {32945, "Patch.Bank{}"},
    {32946, "Control.Num{}"},
    {32947, "Control.Val{}"},
    {32948, "KeyAft.Key{}"},
    {32949, "KeyAft.Val{}"},
    {32950, "ChanAft.Val{}"},
    {32951, "Wheel.Val{}"},
    {32914, "Now{}"},
    {32984, "From{}"},
    {32915, "Thru{}"},
    {32916, "End{}"},
    {32826, "(+ {<operand1>} <operand2> )"},
    {32827, "(- {<operand1>} <operand2> )"},
    {32828, "(* {<operand1>} <operand2> )"},
    {32829, "(/ {<operand1>} <operand2> )"},
    {32830, "(% {<operand1>} <operand2> )"},
    {32831, "(++ {<variable-name>} )"},
    {32832, "(-- {<variable-name>} )"},
    {32839, "(random {<minimum-value>} <maximum-value> )"},
    {32833, "(< {<operand1>} <operand2> )"},
    {32834, "(> {<operand1>} <operand2> )"},
    {32835, "(<= {<operand1>} <operand2> )"},
    {32836, "(>= {<operand1>} <operand2> )"},
    {32837, "(== {<operand1>} <operand2> )"},
    {32838, "(!= {<operand1>} <operand2> )"},
    {32840, "(&& {<operand1>} <operand2> )"},
    {32841, "(|| {<operand1>} <operand2> )"},
    {32994, "TRUE{}"},
    {32995, "FALSE{}"},
    {32843, "(= {<variable-name>} <value> )"},
    {32844, "(+= {<variable-name>} <value> )"},
    {32845, "(-= {<variable-name>} <value> )"},
    {32846, "(*= {<variable-name>} <value> )"},
    {32847, "(/= {<variable-name>} <value> )"},
    {32848, "(%= {<variable-name>} <value> )"},
    {32849, "(index){}"},
    {32850, "(delete){}"},
    {32852, "(insert {<time>} <MIDI-channel> NOTE <key> <velocity> <duration> )"},
    {32854, "(insert {<time>} <MIDI-channel> CONTROL <controller-number> <value> )"},
    {32856, "(insert {<time>} <MIDI-channel> PATCH <patch-number> <bank-number> )"},
    {32855, "(insert {<time>} <MIDI-channel> CHANAFT <amount> )"},
    {32853, "(insert {<time>} <MIDI-channel> KEYAFT <key> <amount> )"},
    {32993, "(insert {<time>} <MIDI-channel> WHEEL <value> )"},
    {32857, "(meas {<time>} )"},
    {32858, "(beat {<time>} )"},
    {32859, "(tick {<time>} )"},
    {32860, "(makeTime {<measure>} <beat> <tick> )"},
    {32861, "TIMEBASE{}"},
    {32865, "(getInt {<integer-variable>} <prompt> <minimum> <maximum> )"},
    {32866, "(getWord {<word-variable>} <prompt> <minimum> <maximum> )"},
    {32867, "(getTime {<dword-variable>} <prompt> )"},
    {32862, "(message {<statusbar-text>} )"},
    {32863, "(pause {<dialog-prompt>} )"},
    {32864, "(format {<text-and-variables>} )"},
    {32869, "(do\n\t{; insert your KEZ command(s) here}\n)"},
    {32870, "(if {<condition>}\n\t<true-command(s)>\n\t<false-command(s)>\n)"},
    {32871, "(while {<condition>}\n\t<command(s)>\n)"},
    {32872, "(switch {<index>}\n\t<case1> <case1-command(s)>\n\t<case2> <case2-command(s)>\n)"},
    {32879, "(FileNew {<template-name>} )"},
    {32880, "(FileOpen {<filename>} )"},
    {32881, "(FileMerge {<filename>} )"},
    {32882, "(FileSaveAs {<filename>} )"},
    {32883, "(FileSave){}"},
    {32884, "(FileExtract {<filename>} )"},
    {32885, "(EditCopy40 {<events>} <tempos> <markers> )"},
    {32886, "(EditCut40 {<events>} <tempos> <markers> <delete-hole> )"},
    {32887, "(EditPaste40 {<to-time>} <track-number> <single-track> <repeats> <repeat-number> <new-clips> <events> <tempos> <meters> <markers> )"},
    {32889, "(EditQuantize40 {<resolution>} <percentage> <change-start-times> <change-durations> <swing-percentage> <window> <offset> <note-lyrics-audio-only> )"},
    {32890, "(EditGrooveQuantize40 {<resolution>} <window> <time-percentage> <duration-percentage> <velocity-percentage> <out-of-window-mode> <pattern-filename> <pattern-name> <note-lyrics-audio-only> )"},
    {32891, "(EditSlide40 {<slide-amount>} <unit-ticks> )"},
    {32892, "(EditTranspose40 {<transpose-amount>} <diatonic-mode> )"},
    {32893, "(EditLength40 {<length-percentage>} <change-start-times> <change-durations> )"},
    {32894, "(EditRetrograde40){}"},
    {32895, "(EditControlFill {<from-time>} <thru-time> <controller-number> <MIDI-channel> <initial-value> <end-value> )"},
    {32896, "(EditVelocityScale40 {<initial-value>} <end-value> <units-percent> )"},
    {32897, "(EditFitImprov {<reference-track>} )"},
    {32898, "(EditFitToTime {<from-time>} <thru-time> <new-thru-time> <method> )"},
    {32899, "(EditInterpolate){}"},
    {32900, "(ResetFilter {<filter-select>} <everything> )"},
    {32901, "(SetFilterKind {<filter-select>} <event-kind> <include> )"},
    {32902, "(SetFilterRange {<filter-select>} <event-kind> <in-range> <minimum-value> <maximum-value> )"},
    {32903, "(EditCopy {<from-time>} <thru_time> <events> <use-event-filter> <tempos> <meters> <markers> )"},
    {32904, "(EditCut {<from-time>} <thru_time> <events> <use-event-filter> <tempos> <meters> <markers> <delete-hole> )"},
    {32905, "(EditPaste {<to-time>} <repeats> <hole-kind> <events> <tempos> <meters> <markers> )"},
    {32906, "(EditPasteToTrack {<to-time>} <repeats> <hole-kind> <events> <tempos> <meters> <markers> <track-number> )"},
    {32907, "(EditQuantize {<from-time>} <thru-time> <use-event-filter> <resolution> <percentage> <change-start-times> <duration> )"},
    {32908, "(EditGrooveQuantize {<from-time>} <thru-time> <use-event-filter> <resolution> <window> <time-percentage> <duration-percentage> <velocity-percentage> <out-of-window-mode> <pattern-filename> )"},
    {32909, "(EditSlide {<from-time>} <thru-time> <use-event-filter> <slide-amount> <unit-ticks> )"},
    {32910, "(EditTranspose {<from-time>} <thru-time> <use-event-filter> <transpose-amount> <diatonic-mode> )"},
    {32911, "(EditLength {<from-time>} <thru-time> <use-event-filter> <length-percentage> <change-start-times> <change-durations> )"},
    {32953, "(EditRetrograde {<from-time>} <thru-time> <use-event-filter> )"},
    {32913, "(EditVelocityScale {<from-time>} <thru-time> <use-event-filter> <initial-value> <end-value> <units-percent> )"},
    {32917, "(GotoSearch){}"},
    {32918, "(GotoSearchNext){}"},
    {32919, "(TrackName {<name>} <track-number> )"},
    {32920, "(TrackLoop {<repeats>} <track-number> )"},
    {32921, "(TrackActive {<active-state>} <track-number> )"},
    {32922, "(TrackArchive {<archive-state>} <track-number> )"},
    {32923, "(TrackKey+ {<transpose-amount>} <track-number> )"},
    {32924, "(TrackVel+ {<velocity-amount>} <track-number> )"},
    {32925, "(TrackTime+ {<time-shift-amount>} <track-number> )"},
    {32926, "(TrackPort {<MIDI-port-number>} <track-number> )"},
    {32927, "(TrackChan {<MIDI-channel>} <track-number> )"},
    {32928, "(TrackBank {<bank-number>} <track-number> )"},
    {32929, "(TrackPatch {<patch-number>} <track-number> )"},
    {32930, "(TrackVolume {<track-volume>} <track-number> )"},
    {32931, "(TrackPan {<track-pan>} <track-number> )"},
    {32932, "(TrackSelect {<select-state>} <track-number> )"},
    {32933, "(SettingsMetronome {<on-play>} <on-record> <accent> <count-in> <MIDI-port> <MIDI-channel> <MIDI-note> <note-velocity> <note-duration> <speaker-beep> )"},
    {32934, "(SettingsMidiIn {<channel1>} <channel2> <channel3> <channel4> <channel5> <channel6> <channel7> <channel8> <channel9> <channel10> <channel11> <channel12> <channel13> <channel14> <channel15> <channel16> )"},
    {32954, "(SettingsMidiThru {<mode>} <MIDI-port> <MIDI-channel> <MIDI-note> <note-velocity> <local-on-port> )"},
    {32935, "(SettingsMidiOut {<transmit-start/stop/continue>} <send-continue> <send-SPP> <SPP-delay> <zero-controllers> <chase-controllers> )"},
    {32936, "(SettingsRecordFilter {<filter-notes>} <filter-key-aftertouch> <filter-controllers> <filter-patch-changes> <filter-channel-aftertouch> <filter-pitch-wheel> )"},
    {32937, "(SettingsChannelTable {<switch-on>} <channel1> <channel2> <channel3> <channel4> <channel5> <channel6> <channel7> <channel8> <channel9> <channel10> <channel11> <channel12> <channel13> <channel14> <channel15> <channel16> )"},
    {32820, "(include {<filename>} )"},
    {32874, "(sendMIDI {<MIDI-port>} <MIDI-channel> NOTE <key> <velocity> <duration> )"},
    {32875, "(sendMIDI {<MIDI-port>} <MIDI-channel> CONTROL <controller-number> <value> )"},
    {32873, "(sendMIDI {<MIDI-port>} <MIDI-channel> PATCH <patch-number> <bank-number> )"},
    {32876, "(sendMIDI {<MIDI-port>} <MIDI-channel> CHANAFT <amount> )"},
    {32877, "(sendMIDI {<MIDI-port>} <MIDI-channel> KEYAFT <key> <amount> )"},
    {32878, "(sendMIDI {<MIDI-port>} <MIDI-channel> SYSX <data-bytes> )"},
    {32821, "(DLL {<library-name>} <procedure-name> <argument(s)> )"},
    {32823, "(delay {<time-in-milliseconds>} )"},
    {32991, "(GetCurrentTrack){}"},
    {32992, "(SetCurrentTrack {<track-number>})"},
    {32824, "; {insert you comment(s) here}"},
    {32938, "NIL{}"},
};

struct Setting {
    bool autoIndent;
    int level;
    int tabs;              // that a block template puts before its inner and closing lines
    int levelAfterBlock;   // one deeper, up to 8; one-line templates leave the level alone
};

const Setting kSettings[] = {
    {true, 0, 0, 1},
    {true, 1, 1, 2},
    {true, 7, 7, 8},
    {true, 8, 8, 8},     // at 8 or above the level stays
    {true, 12, 12, 12},  // and the lines still get the full level
    {false, 0, 0, 0},    // automatic indentation off: no tabs, the level kept
    {false, 3, 0, 3},
};

std::string settingName(const Setting& s)
{
    return std::string(s.autoIndent ? "Auto Indent " : "Auto Indent Off, level ") + std::to_string(s.level);
}

struct Pasted {
    std::string text;
    int selStart;
    int selEnd;
};

// Resolves the markers of an expected row for an indentation.
Pasted resolve(std::string_view marked, const std::string& indent)
{
    Pasted p{{}, -1, -1};
    for (char c : marked) {
        if (c == '{')
            p.selStart = static_cast<int>(p.text.size());
        else if (c == '}')
            p.selEnd = static_cast<int>(p.text.size());
        else if (c == '\n')
            p.text += "\r\n" + indent;
        else
            p.text += c;
    }
    return p;
}

// Around the selection that each template replaces stand all placeholders,
// before and after, so that a search in the wrong direction or from the wrong
// place selects the wrong occurrence.
std::string allPlaceholders()
{
    std::string text;
    for (const TemplateCommand& command : templateCommands())
        if (command.selectPlaceholder)
            text += std::string(command.placeholder) + " ";
    return text;
}

// The state after one Insert command.
struct Outcome {
    std::string text;
    Selection sel;
    int level = 0;
};

// Runs Insert command id on text with sel selected and the indent state given.
using Runner = std::function<Outcome(UserPrompts& prompts, const std::string& text, Selection sel,
                                     const Setting& setting, int id)>;

void expectEveryCommand(const Runner& run)
{
    ASSERT_EQ(std::size(kExpected), templateCommands().size());
    test::BeepCounter beeps;
    const std::string before = "; " + allPlaceholders() + "\r\n\t";
    const std::string after = "\r\n; " + allPlaceholders();
    for (const Setting& setting : kSettings) {
        for (const Expected& row : kExpected) {
            SCOPED_TRACE(settingName(setting) + ", command " + std::to_string(row.id));
            const TemplateCommand* command = findTemplateCommand(row.id);
            ASSERT_NE(command, nullptr);
            const bool block = command->kind != TemplateKind::OneLine;
            const Pasted pasted = resolve(row.marked, std::string(static_cast<std::size_t>(setting.tabs), '\t'));

            const int at = static_cast<int>(before.size());
            const Outcome outcome = run(beeps, before + "replaced" + after, {at, at + 8}, setting, row.id);

            EXPECT_EQ(outcome.text, before + pasted.text + after);
            EXPECT_EQ(outcome.sel, (Selection{at + pasted.selStart, at + pasted.selEnd}));
            EXPECT_EQ(outcome.level, block ? setting.levelAfterBlock : setting.level);
        }
    }
    EXPECT_EQ(beeps.beeps, 0);
}

TEST(TemplateInsertion, EveryCommandPastesItsTextAndSelectsItsPlaceholder)
{
    expectEveryCommand([](UserPrompts& prompts, const std::string& text, Selection sel, const Setting& setting,
                          int id) {
        TextBuffer buffer(text);
        buffer.setSel(sel.start, sel.end);
        int level = setting.level;
        EXPECT_TRUE(insertTemplateById(buffer, prompts, id, level, setting.autoIndent));
        return Outcome{buffer.text(), buffer.getSel(), level};
    });
}

TEST(TemplateView, EveryCommandPastesItsTextAndSelectsItsPlaceholder)
{
    kez::test::StandaloneView view;
    expectEveryCommand([&view](UserPrompts& prompts, const std::string& text, Selection sel, const Setting& setting,
                               int id) {
        view.services().prompts = &prompts;
        view.setBytes(text);
        view.setSel(sel.start, sel.end);
        view.SetAutoIndent(setting.autoIndent);
        view.SetIndentLevel(setting.level);
        EXPECT_TRUE(view.onCommand(id));
        return Outcome{view.bytes(), view.getSel(), view.GetIndentLevel()};
    });
}

TEST(TemplateInsertion, OtherCommandsAreNoTemplates)
{
    test::BeepCounter beeps;
    TextBuffer buffer("text");
    buffer.setSel(1, 3);
    int level = 3;
    // Commands of the view and the ids just outside the Insert commands' range.
    for (int id : {0, cmd::SyntaxCheck, cmd::DecreaseIndent, cmd::Undo, 32811, 32996})
        EXPECT_FALSE(insertTemplateById(buffer, beeps, id, level, true)) << id;
    EXPECT_EQ(buffer.text(), "text");
    EXPECT_EQ(buffer.getSel(), (Selection{1, 3}));
    EXPECT_EQ(level, 3);
}

TEST(TemplateInsertion, IfConditionAtLevelOneAfterATab)
{
    test::BeepCounter beeps;
    TextBuffer buffer("\t");
    buffer.setSel(1, 1);
    int level = 1;
    insertTemplateCommand(buffer, beeps, *findTemplateCommand(32870), level, true);
    EXPECT_EQ(buffer.text(), "\t(if <condition>\r\n\t\t<true-command(s)>\r\n\t\t<false-command(s)>\r\n\t)");
    EXPECT_EQ(buffer.selectedText(), "<condition>");
    EXPECT_EQ(buffer.getSel(), (Selection{5, 16}));
    EXPECT_EQ(level, 2);
}

TEST(TemplateInsertion, DoUnconditionalWithoutAutoIndent)
{
    test::BeepCounter beeps;
    TextBuffer buffer;
    int level = 2;
    insertTemplateCommand(buffer, beeps, *findTemplateCommand(32869), level, false);
    EXPECT_EQ(buffer.text(), "(do\r\n\t; insert your KEZ command(s) here\r\n)");
    EXPECT_EQ(buffer.selectedText(), "; insert your KEZ command(s) here");
    EXPECT_EQ(level, 2);
}

TEST(TemplateInsertion, PlaceholderIsMatchedWithCase)
{
    test::BeepCounter beeps;
    TextBuffer buffer("x");
    buffer.setSel(1, 1);
    InsertTemplate(buffer, beeps, " (f <Name> <name> )", true, "<Name>");
    EXPECT_EQ(buffer.getSel(), (Selection{5, 11}));  // not the nearer "<name>"
}

TEST(TemplateInsertion, MissingPlaceholderLeavesTheCaretAfterThePastedText)
{
    test::BeepCounter beeps;
    TextBuffer buffer("ab");
    buffer.setSel(1, 1);
    InsertTemplate(buffer, beeps, "(x)", true, "<absent>");
    EXPECT_EQ(beeps.beeps, 1);
    EXPECT_EQ(buffer.text(), "a(x)b");
    EXPECT_EQ(buffer.getSel(), (Selection{4, 4}));

    int level = 0;
    InsertBlockTemplate(buffer, beeps, level, true, "(do", "\tbody", ")", "<absent>");
    EXPECT_EQ(buffer.text(), "a(x)(do\r\n\tbody\r\n)b");
    EXPECT_EQ(buffer.getSel(), (Selection{17, 17}));
    EXPECT_EQ(level, 1);
    EXPECT_EQ(beeps.beeps, 2);
}

// Records the edit calls to show how many undo steps an insertion makes.
class RecordingEdit final : public test::ForwardingEditOperations {
public:
    RecordingEdit() : ForwardingEditOperations(buffer) {}

    TextBuffer buffer;
    std::vector<std::string> calls;
    int depth = 0;

    void setSel(int start, int end) override
    {
        calls.push_back("setSel");
        ForwardingEditOperations::setSel(start, end);
    }
    void replaceSel(std::string_view text, bool canUndo) override
    {
        calls.push_back(std::string(canUndo ? "replaceSel undoable" : "replaceSel") +
                        (depth > 0 ? " in step" : ""));
        ForwardingEditOperations::replaceSel(text, canUndo);
    }
    void clearSel() override
    {
        calls.push_back("clearSel");
        ForwardingEditOperations::clearSel();
    }
    bool findNext(std::string_view what, bool forward, bool matchCase) override
    {
        calls.push_back(std::string("findNext ") + (forward ? "forward" : "backward") +
                        (matchCase ? " case" : ""));
        return ForwardingEditOperations::findNext(what, forward, matchCase);
    }
    // A TextBuffer has no undo history: the calls show the steps.
    void beginCompoundEdit() override { calls.push_back("begin"); ++depth; }
    void endCompoundEdit() override { calls.push_back("end"); --depth; }
};

TEST(TemplateInsertion, EachInsertionIsOneUndoableChange)
{
    test::BeepCounter beeps;
    using Calls = std::vector<std::string>;
    const Calls withPlaceholder{"begin", "replaceSel undoable in step", "end", "findNext backward case"};
    const Calls withoutPlaceholder{"begin", "replaceSel undoable in step", "end"};
    for (const TemplateCommand& command : templateCommands()) {
        RecordingEdit edit;
        int level = 0;
        insertTemplateCommand(edit, beeps, command, level, true);
        EXPECT_EQ(edit.calls, command.selectPlaceholder ? withPlaceholder : withoutPlaceholder) << command.id;
    }
}

TEST(TemplateInsertion, OneLineTemplatesNeverBreakTheLine)
{
    test::BeepCounter beeps;
    for (const TemplateCommand& command : templateCommands()) {
        if (command.kind != TemplateKind::OneLine)
            continue;
        TextBuffer buffer;
        int level = 5;
        insertTemplateCommand(buffer, beeps, command, level, true);
        EXPECT_EQ(buffer.lineCount(), 1) << command.id;
        EXPECT_EQ(buffer.text().find('\t'), std::string::npos) << command.id;
        EXPECT_EQ(level, 5) << command.id;
    }
}

TEST(TemplateView, UndoRemovesAnInsertionAsOneStep)
{
    for (const TemplateCommand& command : templateCommands()) {
        SCOPED_TRACE(command.id);
        kez::test::StandaloneView view;
        view.setBytes("first\r\n\tsecond");
        view.setSel(3, 12);  // "st\r\n\tseco" across the line break
        view.SetIndentLevel(2);
        ASSERT_TRUE(view.onCommand(command.id));
        const std::string pasted = view.bytes();
        EXPECT_TRUE(view.isModified());
        view.undoEdit();
        EXPECT_EQ(view.bytes(), "first\r\n\tsecond");
        EXPECT_FALSE(view.canUndo());
        view.redoEdit();
        EXPECT_EQ(view.bytes(), pasted);
    }
}

TEST(TemplateView, UndoTakesBackOnlyTheLastOfTwoInsertions)
{
    kez::test::StandaloneView view;
    view.setBytes("");
    ASSERT_TRUE(view.onCommand(32870));  // If condition
    ASSERT_TRUE(view.onCommand(32826));  // Addition, in place of "<condition>"
    EXPECT_EQ(view.bytes(), "(if (+ <operand1> <operand2> )\r\n\t<true-command(s)>\r\n\t<false-command(s)>\r\n)");
    view.undoEdit();
    EXPECT_EQ(view.bytes(), "(if <condition>\r\n\t<true-command(s)>\r\n\t<false-command(s)>\r\n)");
    view.undoEdit();
    EXPECT_EQ(view.bytes(), "");
}

TEST(TemplateView, WorkedExampleThenEnterIndentsByTheNewLevel)
{
    kez::test::StandaloneView view;
    view.setBytes("\t");
    view.setSel(1, 1);
    view.SetIndentLevel(1);
    QSignalSpy changed(&view, &CKEZEditorView::indentStateChanged);
    ASSERT_TRUE(view.onCommand(32870));
    EXPECT_EQ(view.bytes(), "\t(if <condition>\r\n\t\t<true-command(s)>\r\n\t\t<false-command(s)>\r\n\t)");
    EXPECT_EQ(view.selectedText(), "<condition>");
    EXPECT_EQ(view.GetIndentLevel(), 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(view.GetAutoIndentIndicator(), QStringLiteral("Auto Indent 2"));

    view.setSel(view.textLength(), view.textLength());
    view.OnChar('\r');
    EXPECT_TRUE(view.bytes().ends_with("\t)\r\n\t\t"));
}

TEST(TemplateView, InsertCommandsAreEnabledInEveryView)
{
    kez::test::StandaloneView view;
    for (const TemplateCommand& command : templateCommands()) {
        CommandState state;
        state.enabled = false;
        EXPECT_TRUE(view.onUpdateCommand(command.id, state)) << command.id;
        EXPECT_TRUE(state.enabled) << command.id;
    }
    CommandState state;
    EXPECT_FALSE(view.onUpdateCommand(32811, state));
}

TEST(TemplateView, ViewOperationsTakeTheirConstants)
{
    kez::test::StandaloneView view;
    view.setBytes("");
    view.SetAutoIndent(false);
    view.SetIndentLevel(4);
    view.InsertBlockTemplate("(do", "\t; body", ")", "; body");
    EXPECT_EQ(view.bytes(), "(do\r\n\t; body\r\n)");
    EXPECT_EQ(view.selectedText(), "; body");
    EXPECT_EQ(view.GetIndentLevel(), 4);
    view.InsertTemplate("TRUE", false, {});
    EXPECT_EQ(view.bytes(), "(do\r\n\tTRUE\r\n)");
    EXPECT_EQ(view.getSel(), (Selection{10, 10}));
}

}  // namespace
}  // namespace kez
