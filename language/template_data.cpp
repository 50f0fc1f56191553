#include "language/template_data.h"

#include <algorithm>

namespace kez {

namespace {

// A row of the Insert popup's layout: a command, a separator, or the start or
// end of a submenu. The commands' rows are the one table of the templates.
struct Row {
    enum Kind { Command, Separator, SubmenuStart, SubmenuEnd };
    Kind kind = Command;
    TemplateCommand command;  // SubmenuStart: only the label is set

    constexpr Row withUkPrompt(std::string_view ukPrompt) const
    {
        Row r = *this;
        r.command.ukPrompt = ukPrompt;
        return r;
    }
};

constexpr Row submenu(std::string_view label)
{
    Row r{Row::SubmenuStart, {}};
    r.command.label = label;
    return r;
}

constexpr Row endSubmenu()
{
    return {Row::SubmenuEnd, {}};
}

constexpr Row separator()
{
    return {Row::Separator, {}};
}

constexpr Row command(int id, std::string_view label, TemplateKind kind, std::string_view text,
                      std::string_view placeholder, std::string_view prompt)
{
    Row r{Row::Command, {}};
    r.command.id = id;
    r.command.label = label;
    r.command.kind = kind;
    r.command.text = text;
    r.command.selectPlaceholder = !placeholder.empty();
    r.command.placeholder = placeholder;
    r.command.prompt = prompt;
    return r;
}

// A one-line template that selects its placeholder.
constexpr Row line(int id, std::string_view label, std::string_view text, std::string_view placeholder,
                   std::string_view prompt)
{
    return command(id, label, TemplateKind::OneLine, text, placeholder, prompt);
}

// A one-line template after which the caret stays behind the pasted text.
constexpr Row plain(int id, std::string_view label, std::string_view text, std::string_view prompt)
{
    return command(id, label, TemplateKind::OneLine, text, {}, prompt);
}

constexpr Row block(int id, std::string_view label, std::string_view opening, std::string_view body,
                    std::string_view closing, std::string_view placeholder, std::string_view prompt)
{
    Row r = command(id, label, TemplateKind::Block, opening, placeholder, prompt);
    r.command.body = body;
    r.command.closing = closing;
    return r;
}

constexpr Row twoBody(int id, std::string_view label, std::string_view opening, std::string_view body,
                      std::string_view secondBody, std::string_view closing, std::string_view placeholder,
                      std::string_view prompt)
{
    Row r = command(id, label, TemplateKind::TwoBody, opening, placeholder, prompt);
    r.command.body = body;
    r.command.secondBody = secondBody;
    r.command.closing = closing;
    return r;
}

// The main menu's Insert popup, top to bottom. The texts are pasted exactly
// as they stand, also where the checker's vocabulary spells a function
// differently ("EditQuantize40", "TrackLoop"): Syntax Check then reports the
// name, and neither side is to be adjusted to the other.
constexpr Row kRows[] = {
    submenu("Variable Declarations"),
    line(32812, "Integer", "(int <variable-name> [initial-value] )", "<variable-name>",
         "Insert an integer variable declaration"),
    line(32813, "Word", "(word <variable-name> [initial-value] )", "<variable-name>",
         "Insert a word variable declaration"),
    line(32814, "Long", "(long <variable-name> [initial-value] )", "<variable-name>",
         "Insert a long variable declaration"),
    line(32815, "Dword", "(dword <variable-name> [initial-value] )", "<variable-name>",
         "Insert a dword variable declaration"),
    line(32816, "String", "(string <variable-name> [initial-value] )", "<variable-name>",
         "Insert a string variable declaration"),
    separator(),
    line(32952, "Undefine", "(undef <variable-name>)", "<variable-name>",
         "Insert an undefine variable declaration"),
    endSubmenu(),

    submenu("Event Variables"),
    block(32819, "(forEachEvent)", "(forEachEvent", "\t; insert your KEZ command(s) here", ")", "; insert your KEZ command(s) here",
          "Insert a selected event handling function"),
    separator(),
    plain(32939, "Event Channel", "Event.Chan", "Insert an event channel variable"),
    plain(32940, "Event Time", "Event.Time", "Insert an event time variable"),
    plain(32941, "Event Kind", "Event.Kind", "Insert an event kind variable"),
    separator(),
    plain(32942, "Note Key", "Note.Key", "Insert a note event key variable"),
    plain(32990, "Note Velocity", "Note.Vel", "Insert a note event velocity variable").withUkPrompt(""),
    plain(32943, "Note Duration", "Note.Dur", "Insert a note event duration variable"),
    separator(),
    plain(32944, "Patch Number", "Patch.Num", "Insert a patch number event variable"),
    plain(32945, "Patch Bank", "Patch.Bank", "Insert a patch bank event variable"),
    separator(),
    plain(32946, "Controller Number", "Control.Num", "Insert a controller event number variable"),
    plain(32947, "Controller Value", "Control.Val", "Insert a controller event value variable"),
    separator(),
    plain(32948, "Key Aftertouch Key", "KeyAft.Key", "Insert a key aftertouch event key variable"),
    plain(32949, "Key Aftertouch Value", "KeyAft.Val", "Insert a key aftertouch event value variable"),
    separator(),
    plain(32950, "Channel Aftertouch Value", "ChanAft.Val", "Insert a channel aftertouch event value variable"),
    separator(),
    plain(32951, "Wheel Value", "Wheel.Val", "Insert a wheel event value variable"),
    endSubmenu(),

    submenu("Marker Variables"),
    plain(32914, "Now", "Now", "Insert the Now marker variable"),
    plain(32984, "From", "From", "Insert the From marker variable"),
    plain(32915, "Thru", "Thru", "Insert the Thru marker variable"),
    plain(32916, "End", "End", "Insert the End marker variable"),
    endSubmenu(),

    separator(),

    submenu("Maths Functions"),
    line(32826, "Addition", "(+ <operand1> <operand2> )", "<operand1>",
         "Insert an addition function"),
    line(32827, "Subtraction", "(- <operand1> <operand2> )", "<operand1>",
         "Insert a subtraction function"),
    line(32828, "Multiplication", "(* <operand1> <operand2> )", "<operand1>",
         "Insert a multiplication function"),
    line(32829, "Division", "(/ <operand1> <operand2> )", "<operand1>",
         "Insert a division function"),
    line(32830, "Modulo", "(% <operand1> <operand2> )", "<operand1>",
         "Insert a modulo function"),
    separator(),
    line(32831, "Increment variable", "(++ <variable-name> )", "<variable-name>",
         "Insert a variable increment function"),
    line(32832, "Decrement variable", "(-- <variable-name> )", "<variable-name>",
         "Insert a variable decrement function"),
    separator(),
    line(32839, "Random number", "(random <minimum-value> <maximum-value> )", "<minimum-value>",
         "Insert a random number function"),
    endSubmenu(),

    submenu("Relational Functions"),
    line(32833, "Less than", "(< <operand1> <operand2> )", "<operand1>",
         "Insert a less than relational function"),
    line(32834, "Greater than", "(> <operand1> <operand2> )", "<operand1>",
         "Insert a greater than relational function"),
    line(32835, "Less than or equal to", "(<= <operand1> <operand2> )", "<operand1>",
         "Insert a less than or equal to relational function"),
    line(32836, "Greater than or equal to", "(>= <operand1> <operand2> )", "<operand1>",
         "Insert a greater than or equal to relational function"),
    line(32837, "Equal to", "(== <operand1> <operand2> )", "<operand1>",
         "Insert an equal to relational function"),
    line(32838, "Not equal to", "(!= <operand1> <operand2> )", "<operand1>",
         "Insert a not equal to relational function"),
    endSubmenu(),

    submenu("Boolean Functions"),
    line(32840, "Logical AND", "(&& <operand1> <operand2> )", "<operand1>",
         "Insert a logical AND boolean function"),
    line(32841, "Logical OR", "(|| <operand1> <operand2> )", "<operand1>",
         "Insert a logical OR boolean function"),
    separator(),
    plain(32994, "True", "TRUE", "Insert a TRUE boolean constant"),
    plain(32995, "False", "FALSE", "Insert a FALSE boolean constant"),
    endSubmenu(),

    submenu("Assignment Functions"),
    line(32843, "Set value", "(= <variable-name> <value> )", "<variable-name>",
         "Insert an set value assignment function"),
    separator(),
    line(32844, "Add and set value", "(+= <variable-name> <value> )", "<variable-name>",
         "Insert an add value assignment function"),
    line(32845, "Subtract and set value", "(-= <variable-name> <value> )", "<variable-name>",
         "Insert a subtract value assignment function"),
    line(32846, "Multiply and set value", "(*= <variable-name> <value> )", "<variable-name>",
         "Insert a multiply value assignment function"),
    line(32847, "Divide and set value", "(/= <variable-name> <value> )", "<variable-name>",
         "Insert a divide value assignment function"),
    line(32848, "Modulo and set value", "(%= <variable-name> <value> )", "<variable-name>",
         "Insert a modulo assignment function"),
    endSubmenu(),

    submenu("Buffer Functions"),
    plain(32849, "Index of event", "(index)", "Insert an index buffer function"),
    plain(32850, "Delete event", "(delete)", "Insert a delete buffer function"),
    separator(),
    line(32852, "Insert NOTE event", "(insert <time> <MIDI-channel> NOTE <key> <velocity> <duration> )", "<time>",
         "Insert an insert MIDI note event buffer function").withUkPrompt("Insert an insert NOTE event buffer function"),
    line(32854, "Insert CONTROL event", "(insert <time> <MIDI-channel> CONTROL <controller-number> <value> )", "<time>",
         "Insert an insert MIDI controller event buffer function").withUkPrompt("Insert an insert CONTROL event buffer function"),
    line(32856, "Insert PATCH event", "(insert <time> <MIDI-channel> PATCH <patch-number> <bank-number> )", "<time>",
         "Insert an insert MIDI patch event buffer function").withUkPrompt("Insert an insert PATCH event buffer function"),
    line(32855, "Insert CHANAFT event", "(insert <time> <MIDI-channel> CHANAFT <amount> )", "<time>",
         "Insert an insert MIDI channel aftertouch event buffer function").withUkPrompt("Insert an insert CHANAFT event buffer function"),
    line(32853, "Insert KEYAFT event", "(insert <time> <MIDI-channel> KEYAFT <key> <amount> )", "<time>",
         "Insert an insert MIDI key aftertouch event buffer function").withUkPrompt("Insert an insert KEYAFT event buffer function"),
    line(32993, "Insert WHEEL event", "(insert <time> <MIDI-channel> WHEEL <value> )", "<time>",
         "Insert an insert MIDI pitch wheel event buffer function").withUkPrompt("Insert an insert WHEEL event buffer function"),
    endSubmenu(),

    submenu("Musical Time Functions"),
    line(32857, "Measure", "(meas <time> )", "<time>",
         "Insert an event measure function"),
    line(32858, "Beat", "(beat <time> )", "<time>",
         "Insert an event beat function"),
    line(32859, "Tick", "(tick <time> )", "<time>",
         "Insert an event tick function"),
    separator(),
    line(32860, "Time conversion", "(makeTime <measure> <beat> <tick> )", "<measure>",
         "Insert an event time conversion function"),
    separator(),
    plain(32861, "Timebase", "TIMEBASE", "Insert a KEZ timebase function"),
    endSubmenu(),

    submenu("Input Functions"),
    line(32865, "Get an integer value", "(getInt <integer-variable> <prompt> <minimum> <maximum> )", "<integer-variable>",
         "Insert an integer input function"),
    line(32866, "Get a word value", "(getWord <word-variable> <prompt> <minimum> <maximum> )", "<word-variable>",
         "Insert a word input function"),
    line(32867, "Get a dword value", "(getTime <dword-variable> <prompt> )", "<dword-variable>",
         "Insert a dword input function"),
    endSubmenu(),

    submenu("Output Functions"),
    line(32862, "Message", "(message <statusbar-text> )", "<statusbar-text>",
         "Insert a message output function"),
    line(32863, "Pause", "(pause <dialog-prompt> )", "<dialog-prompt>",
         "Insert a pause output function"),
    line(32864, "Format", "(format <text-and-variables> )", "<text-and-variables>",
         "Insert a format output function"),
    endSubmenu(),

    submenu("Control Flow Functions"),
    block(32869, "Do unconditional", "(do", "\t; insert your KEZ command(s) here", ")", "; insert your KEZ command(s) here",
          "Insert a do unconditional control flow function"),
    separator(),
    twoBody(32870, "If condition", "(if <condition>", "\t<true-command(s)>", "\t<false-command(s)>", ")", "<condition>",
            "Insert an if conditional control flow function"),
    block(32871, "While condition", "(while <condition>", "\t<command(s)>", ")", "<condition>",
          "Insert a while conditional control flow function"),
    separator(),
    twoBody(32872, "Switch by index", "(switch <index>", "\t<case1> <case1-command(s)>", "\t<case2> <case2-command(s)>", ")", "<index>",
            "Insert a switch by index control flow function"),
    endSubmenu(),

    separator(),

    submenu("File Menu Functions"),
    line(32879, "New file", "(FileNew <template-name> )", "<template-name>",
         "Insert a new file menu function"),
    line(32880, "Open file", "(FileOpen <filename> )", "<filename>",
         "Insert an open file menu function"),
    line(32881, "Merge file", "(FileMerge <filename> )", "<filename>",
         "Insert a merge file menu function"),
    line(32882, "Save as file", "(FileSaveAs <filename> )", "<filename>",
         "Insert a save as file menu function"),
    plain(32883, "Save file", "(FileSave)", "Insert a save file function"),
    line(32884, "Extract file", "(FileExtract <filename> )", "<filename>",
         "Insert an extract file menu function"),
    endSubmenu(),

    submenu("Edit && Process Menu Functions"),
    line(32885, "Copy 4.0", "(EditCopy40 <events> <tempos> <markers> )", "<events>",
         "Insert a copy edit menu function"),
    line(32886, "Cut 4.0", "(EditCut40 <events> <tempos> <markers> <delete-hole> )", "<events>",
         "Insert a cut edit menu function"),
    line(32887, "Paste 4.0", "(EditPaste40 <to-time> <track-number> <single-track> <repeats> <repeat-number> <new-clips> <events> <tempos> <meters> <markers> )", "<to-time>",
         "Insert a paste edit menu function"),
    line(32889, "Quantize 4.0", "(EditQuantize40 <resolution> <percentage> <change-start-times> <change-durations> <swing-percentage> <window> <offset> <note-lyrics-audio-only> )", "<resolution>",
         "Insert a quantize edit menu function"),
    line(32890, "Groove Quantize 4.0", "(EditGrooveQuantize40 <resolution> <window> <time-percentage> <duration-percentage> <velocity-percentage> <out-of-window-mode> <pattern-filename> <pattern-name> <note-lyrics-audio-only> )", "<resolution>",
         "Insert a groove quantize edit menu function"),
    line(32891, "Slide 4.0", "(EditSlide40 <slide-amount> <unit-ticks> )", "<slide-amount>",
         "Insert a slide edit menu function"),
    line(32892, "Transpose 4.0", "(EditTranspose40 <transpose-amount> <diatonic-mode> )", "<transpose-amount>",
         "Insert a transpose edit menu function"),
    line(32893, "Length 4.0", "(EditLength40 <length-percentage> <change-start-times> <change-durations> )", "<length-percentage>",
         "Insert a length edit menu function"),
    plain(32894, "Retrograde 4.0", "(EditRetrograde40)", "Insert a retrograde edit menu function"),
    line(32895, "Control Fill", "(EditControlFill <from-time> <thru-time> <controller-number> <MIDI-channel> <initial-value> <end-value> )", "<from-time>",
         "Insert a control fill edit menu function"),
    line(32896, "Velocity Scale 4.0", "(EditVelocityScale40 <initial-value> <end-value> <units-percent> )", "<initial-value>",
         "Insert a velocity scale edit menu function"),
    line(32897, "Fit Improv", "(EditFitImprov <reference-track> )", "<reference-track>",
         "Insert a fit improvisation edit menu function"),
    line(32898, "Fit To Time", "(EditFitToTime <from-time> <thru-time> <new-thru-time> <method> )", "<from-time>",
         "Insert a fit to time edit menu function"),
    plain(32899, "Interpolate", "(EditInterpolate)", "Insert an interpolate edit menu function"),
    line(32900, "Reset Filter", "(ResetFilter <filter-select> <everything> )", "<filter-select>",
         "Insert a reset filter edit menu function"),
    line(32901, "Set Filter Kind", "(SetFilterKind <filter-select> <event-kind> <include> )", "<filter-select>",
         "Insert a set filter kind edit menu function"),
    line(32902, "Filter Range", "(SetFilterRange <filter-select> <event-kind> <in-range> <minimum-value> <maximum-value> )", "<filter-select>",
         "Insert a filter range edit menu function"),
    separator(),
    line(32903, "Copy 3.0", "(EditCopy <from-time> <thru_time> <events> <use-event-filter> <tempos> <meters> <markers> )", "<from-time>",
         "Insert a copy edit menu function"),
    line(32904, "Cut 3.0", "(EditCut <from-time> <thru_time> <events> <use-event-filter> <tempos> <meters> <markers> <delete-hole> )", "<from-time>",
         "Insert a cut edit menu function"),
    line(32905, "Paste 3.0", "(EditPaste <to-time> <repeats> <hole-kind> <events> <tempos> <meters> <markers> )", "<to-time>",
         "Insert a paste edit menu function"),
    line(32906, "Paste To Track", "(EditPasteToTrack <to-time> <repeats> <hole-kind> <events> <tempos> <meters> <markers> <track-number> )", "<to-time>",
         "Insert a paste to track edit menu function"),
    line(32907, "Quantize 3.0", "(EditQuantize <from-time> <thru-time> <use-event-filter> <resolution> <percentage> <change-start-times> <duration> )", "<from-time>",
         "Insert a quantize edit menu function"),
    line(32908, "Groove Quantize 3.0", "(EditGrooveQuantize <from-time> <thru-time> <use-event-filter> <resolution> <window> <time-percentage> <duration-percentage> <velocity-percentage> <out-of-window-mode> <pattern-filename> )", "<from-time>",
         "Insert a groove quantize edit menu function"),
    line(32909, "Slide 3.0", "(EditSlide <from-time> <thru-time> <use-event-filter> <slide-amount> <unit-ticks> )", "<from-time>",
         "Insert a slide edit menu function"),
    line(32910, "Transpose 3.0", "(EditTranspose <from-time> <thru-time> <use-event-filter> <transpose-amount> <diatonic-mode> )", "<from-time>",
         "Insert a transpose edit menu function"),
    line(32911, "Length 3.0", "(EditLength <from-time> <thru-time> <use-event-filter> <length-percentage> <change-start-times> <change-durations> )", "<from-time>",
         "Insert a length edit menu function"),
    line(32953, "Retrograde 3.0", "(EditRetrograde <from-time> <thru-time> <use-event-filter> )", "<from-time>",
         "Insert a retrograde edit menu function"),
    line(32913, "Velocity Scale 3.0", "(EditVelocityScale <from-time> <thru-time> <use-event-filter> <initial-value> <end-value> <units-percent> )", "<from-time>",
         "Insert a velocity scale edit menu function"),
    endSubmenu(),

    submenu("Go To Menu Functions"),
    plain(32917, "Go To Search", "(GotoSearch)", "Insert a go to search menu function"),
    plain(32918, "Go To Search Next", "(GotoSearchNext)", "Insert a go to search next menu function"),
    endSubmenu(),

    submenu("Track Menu Functions"),
    line(32919, "Track Name", "(TrackName <name> <track-number> )", "<name>",
         "Insert a track name menu function"),
    line(32920, "Track Loop", "(TrackLoop <repeats> <track-number> )", "<repeats>",
         "Insert a track loop menu function"),
    line(32921, "Track Active", "(TrackActive <active-state> <track-number> )", "<active-state>",
         "Insert a track active menu function"),
    line(32922, "Track Archive", "(TrackArchive <archive-state> <track-number> )", "<archive-state>",
         "Insert a track archive menu function"),
    line(32923, "Track Key+", "(TrackKey+ <transpose-amount> <track-number> )", "<transpose-amount>",
         "Insert a track key transpose menu function"),
    line(32924, "Track Vel+", "(TrackVel+ <velocity-amount> <track-number> )", "<velocity-amount>",
         "Insert a track velocity menu function"),
    line(32925, "Track Time+", "(TrackTime+ <time-shift-amount> <track-number> )", "<time-shift-amount>",
         "Insert a track time shift menu function"),
    line(32926, "Track Port", "(TrackPort <MIDI-port-number> <track-number> )", "<MIDI-port-number>",
         "Insert a track MIDI port selection menu function"),
    line(32927, "Track Chan", "(TrackChan <MIDI-channel> <track-number> )", "<MIDI-channel>",
         "Insert a track MIDI channel selection menu function"),
    line(32928, "Track Bank", "(TrackBank <bank-number> <track-number> )", "<bank-number>",
         "Insert a track MIDI bank number selection menu function"),
    line(32929, "Track Patch", "(TrackPatch <patch-number> <track-number> )", "<patch-number>",
         "Insert a track MIDI patch selection menu function"),
    line(32930, "Track Volume", "(TrackVolume <track-volume> <track-number> )", "<track-volume>",
         "Insert a track MIDI volume menu function"),
    line(32931, "Track Pan", "(TrackPan <track-pan> <track-number> )", "<track-pan>",
         "Insert a track MIDI pan menu function"),
    line(32932, "Track Select", "(TrackSelect <select-state> <track-number> )", "<select-state>",
         "Insert a track select menu function"),
    endSubmenu(),

    submenu("Settings Menu Functions"),
    line(32933, "Metronome", "(SettingsMetronome <on-play> <on-record> <accent> <count-in> <MIDI-port> <MIDI-channel> <MIDI-note> <note-velocity> <note-duration> <speaker-beep> )", "<on-play>",
         "Insert a metronome settings menu function"),
    line(32934, "MIDI In", "(SettingsMidiIn <channel1> <channel2> <channel3> <channel4> <channel5> <channel6> <channel7> <channel8> <channel9> <channel10> <channel11> <channel12> <channel13> <channel14> <channel15> <channel16> )", "<channel1>",
         "Insert a MIDI input settings menu function"),
    line(32954, "MIDI Thru", "(SettingsMidiThru <mode> <MIDI-port> <MIDI-channel> <MIDI-note> <note-velocity> <local-on-port> )", "<mode>",
         "Insert MIDI thru settings menu function"),
    line(32935, "MIDI Out", "(SettingsMidiOut <transmit-start/stop/continue> <send-continue> <send-SPP> <SPP-delay> <zero-controllers> <chase-controllers> )", "<transmit-start/stop/continue>",
         "Insert a MIDI output settings menu function"),
    line(32936, "Record Filter", "(SettingsRecordFilter <filter-notes> <filter-key-aftertouch> <filter-controllers> <filter-patch-changes> <filter-channel-aftertouch> <filter-pitch-wheel> )", "<filter-notes>",
         "Insert a MIDI record filter settings menu function"),
    line(32937, "Channel Table", "(SettingsChannelTable <switch-on> <channel1> <channel2> <channel3> <channel4> <channel5> <channel6> <channel7> <channel8> <channel9> <channel10> <channel11> <channel12> <channel13> <channel14> <channel15> <channel16> )", "<switch-on>",
         "Insert a MIDI channel table settings menu function"),
    endSubmenu(),

    separator(),

    submenu("Special Functions"),
    line(32820, "(include)", "(include <filename> )", "<filename>",
         "Insert an include file function"),
    submenu("(sendMIDI)"),
        line(32874, "Send MIDI NOTE", "(sendMIDI <MIDI-port> <MIDI-channel> NOTE <key> <velocity> <duration> )", "<MIDI-port>",
             "Insert a send MIDI note function"),
        line(32875, "Send MIDI CONTROL", "(sendMIDI <MIDI-port> <MIDI-channel> CONTROL <controller-number> <value> )", "<MIDI-port>",
             "Insert a send MIDI controller function"),
        line(32873, "Send MIDI PATCH", "(sendMIDI <MIDI-port> <MIDI-channel> PATCH <patch-number> <bank-number> )", "<MIDI-port>",
             "Insert a send MIDI patch function"),
        line(32876, "Send MIDI CHANAFT", "(sendMIDI <MIDI-port> <MIDI-channel> CHANAFT <amount> )", "<MIDI-port>",
             "Insert a send MIDI channel aftertouch function"),
        line(32877, "Send MIDI KEYAFT", "(sendMIDI <MIDI-port> <MIDI-channel> KEYAFT <key> <amount> )", "<MIDI-port>",
             "Insert a send MIDI key aftertouch function"),
        line(32878, "Send MIDI SYSX", "(sendMIDI <MIDI-port> <MIDI-channel> SYSX <data-bytes> )", "<MIDI-port>",
             "Insert a send MIDI system exclusive data function"),
    endSubmenu(),
    line(32821, "(DLL)", "(DLL <library-name> <procedure-name> <argument(s)> )", "<library-name>",
         "Insert a DLL function"),
    line(32823, "(delay)", "(delay <time-in-milliseconds> )", "<time-in-milliseconds>",
         "Insert a delay function"),
    plain(32991, "(GetCurrentTrack)", "(GetCurrentTrack)", "Insert a GetCurrentTrack function"),
    line(32992, "(SetCurrentTrack)", "(SetCurrentTrack <track-number>)", "<track-number>",
         "Insert a SetCurrentTrack function"),
    endSubmenu(),

    separator(),

    submenu("Miscellaneous Functions"),
    line(32824, "; Comment", "; insert you comment(s) here", "insert you comment(s) here",
         "Insert a comment"),
    plain(32938, "NIL", "NIL", "Insert a NIL placeholder"),
    endSubmenu(),
};

// The right-button menu's Insert popup is the main menu's with these changes.
constexpr int kNotInContextMenu[] = {32990};

struct Relabel {
    int id;
    std::string_view label;
};
constexpr Relabel kContextMenuLabels[] = {
    {32897, "Fit Improv 4.0"},
};

struct MoveBefore {
    int id;
    int before;  // the command it stands in front of
};
constexpr MoveBefore kContextMenuMoves[] = {
    {32938, 32824},  // "NIL" before "; Comment"
};

std::vector<TemplateCommand> collectCommands()
{
    std::vector<TemplateCommand> commands;
    for (const Row& row : kRows)
        if (row.kind == Row::Command)
            commands.push_back(row.command);
    return commands;
}

const std::vector<TemplateCommand>& commandList()
{
    static const std::vector<TemplateCommand> commands = collectCommands();
    return commands;
}

InsertMenuItem buildMainMenu()
{
    InsertMenuItem root{InsertMenuItem::Popup, 0, "&Insert", {}};
    std::vector<InsertMenuItem*> open{&root};
    for (const Row& row : kRows) {
        auto& items = open.back()->items;
        switch (row.kind) {
        case Row::Command:
            items.push_back({InsertMenuItem::Command, row.command.id, row.command.label, {}});
            break;
        case Row::Separator:
            items.push_back({});
            break;
        case Row::SubmenuStart:
            items.push_back({InsertMenuItem::Popup, 0, row.command.label, {}});
            open.push_back(&items.back());
            break;
        case Row::SubmenuEnd:
            open.pop_back();
            break;
        }
    }
    return root;
}

// Applies the right-button menu's changes to every popup of the tree.
void adaptForContextMenu(InsertMenuItem& popup)
{
    auto& items = popup.items;
    std::erase_if(items, [](const InsertMenuItem& item) {
        return item.kind == InsertMenuItem::Command && std::ranges::find(kNotInContextMenu, item.id) != std::end(kNotInContextMenu);
    });
    for (InsertMenuItem& item : items) {
        if (item.kind == InsertMenuItem::Popup)
            adaptForContextMenu(item);
        for (const Relabel& relabel : kContextMenuLabels)
            if (item.kind == InsertMenuItem::Command && item.id == relabel.id)
                item.label = relabel.label;
    }
    const auto command = [&items](int id) {
        return std::ranges::find_if(items, [id](const InsertMenuItem& item) {
            return item.kind == InsertMenuItem::Command && item.id == id;
        });
    };
    for (const MoveBefore& move : kContextMenuMoves) {
        auto from = command(move.id);
        if (from == items.end() || command(move.before) == items.end())
            continue;
        InsertMenuItem moved = std::move(*from);
        items.erase(from);
        items.insert(command(move.before), std::move(moved));
    }
}

InsertMenuItem buildContextMenu()
{
    InsertMenuItem root = buildMainMenu();
    adaptForContextMenu(root);
    return root;
}

}  // namespace

std::span<const TemplateCommand> templateCommands()
{
    return commandList();
}

const TemplateCommand* findTemplateCommand(int id)
{
    const auto& commands = commandList();
    const auto it = std::ranges::find(commands, id, &TemplateCommand::id);
    return it == commands.end() ? nullptr : &*it;
}

PromptLanguage promptLanguageForLocale(std::string_view localeName)
{
    const auto end = localeName.find_first_of(".@");
    const std::string_view name = localeName.substr(0, end);
    return name == "en_GB" || name == "en-GB" ? PromptLanguage::UkEnglish : PromptLanguage::UsEnglish;
}

std::string_view templatePrompt(int id, PromptLanguage language)
{
    const TemplateCommand* command = findTemplateCommand(id);
    if (!command)
        return {};
    if (language == PromptLanguage::UkEnglish && command->ukPrompt)
        return *command->ukPrompt;
    return command->prompt;
}

const InsertMenuItem& insertMenu(InsertMenuVariant variant)
{
    static const InsertMenuItem mainMenu = buildMainMenu();
    static const InsertMenuItem contextMenu = buildContextMenu();
    return variant == InsertMenuVariant::MainMenu ? mainMenu : contextMenu;
}

}  // namespace kez
