#include "checker/vocabulary_data.h"

namespace kez {

// Function word list, in index order. The order matters only where one name
// begins with another (FileSave, FileSaveAs): the longest name that stands at
// a position wins.
const std::array<std::string_view, kFunctionCount> kFunctionNames = {
    // 0: variable declarations
    "int", "word", "long", "dword", "string",
    // 1
    "undef",
    // 2
    "forEachEvent",
    // 3: relational
    "<=", ">=", "<", ">", "==", "!=",
    // 4: assignment
    "=", "+=", "-=", "*=", "/=", "%=",
    // 5: maths
    "++", "--", "+", "-", "*", "/", "%", "random",
    // 6: boolean
    "&&", "||",
    // 7
    "index", "delete",
    // 8
    "insert",
    // 9: musical time
    "meas", "beat", "tick", "makeTime",
    // 10: input
    "getInt", "getWord", "getTime",
    // 11: output
    "message", "pause", "format",
    // 12, 13: control flow
    "do",
    "if", "while", "switch",
    // 14: file menu
    "FileNew", "FileOpen", "FileMerge", "FileSave", "FileSaveAs", "FileExtract",
    // 15: edit and process menu
    "EditCut40", "EditCut", "EditCopy40", "EditCopy", "EditPasteToTrack", "EditPaste40", "EditPaste",
    "EditQuantise40", "EditQuantise", "EditGrooveQuantise40", "EditGrooveQuantise", "EditSlide40",
    "EditSlide", "EditTranspose40", "EditTranspose", "EditLength40", "EditLength", "EditRetrograde40",
    "EditRetrograde", "EditControlFill", "EditVelocityScale40", "EditVelocityScale", "EditFitImprov",
    "EditFitToTime", "EditInterpolate", "ResetFilter", "SetFilterKind", "SetFilterRange",
    // 16: goto menu
    "GotoSearchNext", "GotoSearch",
    // 17: track menu
    "TrackName", "TrackActive", "TrackArchive", "TrackKey+", "TrackVel+", "TrackTime+", "TrackPort",
    "TrackChan", "TrackBank", "TrackPatch", "TrackVolume", "TrackPan", "TrackSelect",
    // 18: settings menu
    "SettingsMetronome", "SettingsMidiIn", "SettingsMidiThru", "SettingsMidiOut", "SettingsRecordFilter",
    "SettingsChannelTable",
    // 19: special
    "include", "sendMIDI", "DLL", "delay",
    // 20
    "GetCurrentTrack",
    // 21
    "SetCurrentTrack",
};

const std::array<FunctionCategory, 22> kFunctionCategories = {{
    {0, CallRule::Declaration, "Missing space after (%s) variable declaration"},
    {5, CallRule::Undefine, "Missing space after (%s) variable function"},
    {6, CallRule::BlockOpening, "Missing space after (%s) event processing function"},
    {7, CallRule::MissingSpace, "Missing space after (%s) relational function"},
    {13, CallRule::Assignment, "Missing space after (%s) assignment function"},
    {19, CallRule::MissingSpace, "Missing space after (%s) maths function"},
    {27, CallRule::MissingSpace, "Missing space after (%s) boolean function"},
    {29, CallRule::None, {}},
    {31, CallRule::MissingSpace, "Missing space after (%s) buffer function"},
    {32, CallRule::MissingSpace, "Missing space after (%s) musical time function"},
    {36, CallRule::Input, "Missing space after (%s) input function"},
    {39, CallRule::MissingSpace, "Missing space after (%s) output function"},
    {42, CallRule::BlockOpening, "Missing space after (%s) control flow function"},
    {43, CallRule::MissingSpace, "Missing space after (%s) control flow function"},
    {46, CallRule::MissingSpace, "Missing space after (%s) file menu function"},
    {52, CallRule::MissingSpace, "Missing space after (%s) edit and process menu function"},
    {80, CallRule::MissingSpace, "Missing space after (%s) goto menu function"},
    {82, CallRule::MissingSpace, "Missing space after (%s) track menu function"},
    {95, CallRule::MissingSpace, "Missing space after (%s) settings menu function"},
    {101, CallRule::MissingSpace, "Missing space after (%s) special function"},
    {105, CallRule::None, {}},
    {106, CallRule::MissingSpace, "Missing space after (%s) special function"},
}};

// Reserved word list, fixed part, in index order.
const std::array<std::string_view, kFixedReservedCount> kReservedWords = {
    // 0-13: event constants
    "NOTE", "CONTROL", "PATCH", "KEYAFT", "CHANAFT", "WHEEL", "RPN", "NRPN", "SYSX", "SYSXDATA", "TEXT",
    "LYRIC", "WAVE", "MCI",
    // 14-27: event variables
    "Event.Kind", "Event.Time", "Event.Chan", "Note.Key", "Note.Vel", "Note.Dur", "Patch.Num",
    "Patch.Bank", "Control.Num", "Control.Val", "KeyAft.Key", "KeyAft.Val", "ChanAft.Val", "Wheel.Val",
    // 28-31: marker variables
    "Now", "From", "Thru", "End",
    // 32: placeholder
    "NIL",
    // 33-36: constants
    "TIMEBASE", "VERSION", "TRUE", "FALSE",
};

const std::array<ReservedClass, 5> kReservedClasses = {{
    {0, WordClass::EventConstant,
     "You cannot use the event constant name %s as a variable name",
     "You cannot undefine the event constant %s",
     "You cannot assign a value to the event constant %s",
     "You cannot use the event constant %s as a (%s) input function variable"},
    {14, WordClass::EventVariable,
     "You cannot use the event variable name %s as a variable name",
     "You cannot undefine the event variable %s",
     {}, {}},
    {28, WordClass::MarkerVariable,
     "You cannot use the marker variable name %s as a variable name",
     "You cannot undefine the marker variable %s",
     {}, {}},
    {32, WordClass::Placeholder,
     "You cannot use the placeholder %s as a variable name",
     "You cannot undefine the placeholder %s",
     "You cannot assign a value to the placeholder %s",
     "You cannot use the placeholder %s as a (%s) input function variable"},
    {33, WordClass::Constant,
     "You cannot use the constant %s as a variable name",
     "You cannot undefine the constant %s",
     "You cannot assign a value to the constant %s",
     "You cannot use the %s constant as a (%s) input function variable"},
}};

int functionCategory(int functionIndex)
{
    static const auto table = [] {
        std::array<std::uint8_t, kFunctionCount> t{};
        for (std::size_t c = 0; c < kFunctionCategories.size(); ++c)
            for (int i = kFunctionCategories[c].firstIndex; i < kFunctionCount; ++i)
                t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c);
        return t;
    }();
    return table[static_cast<std::size_t>(functionIndex)];
}

WordClass wordClass(long long reservedIndex)
{
    if (reservedIndex >= kFixedReservedCount)
        return WordClass::Declared;
    WordClass result = WordClass::EventConstant;
    for (const ReservedClass& c : kReservedClasses)
        if (c.firstIndex <= reservedIndex)
            result = c.wordClass;
    return result;
}

const ReservedClass& reservedClass(WordClass wordClass)
{
    return kReservedClasses[static_cast<std::size_t>(wordClass)];
}

}  // namespace kez
