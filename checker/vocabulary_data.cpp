#include "checker/vocabulary_data.h"

namespace kez {

namespace {

// The function categories: how the calls of each function are examined, and
// the message for a missing space after its name (%s: the function name).
constexpr FunctionCategory kDeclaration{CallRule::Declaration, "Missing space after (%s) variable declaration"};
constexpr FunctionCategory kUndefine{CallRule::Undefine, "Missing space after (%s) variable function"};
constexpr FunctionCategory kEventProcessing{CallRule::BlockOpening, "Missing space after (%s) event processing function"};
constexpr FunctionCategory kRelational{CallRule::MissingSpace, "Missing space after (%s) relational function"};
constexpr FunctionCategory kAssignment{CallRule::Assignment, "Missing space after (%s) assignment function"};
constexpr FunctionCategory kMaths{CallRule::MissingSpace, "Missing space after (%s) maths function"};
constexpr FunctionCategory kBoolean{CallRule::MissingSpace, "Missing space after (%s) boolean function"};
constexpr FunctionCategory kEveryCallAccepted{CallRule::None, {}};
constexpr FunctionCategory kBuffer{CallRule::MissingSpace, "Missing space after (%s) buffer function"};
constexpr FunctionCategory kMusicalTime{CallRule::MissingSpace, "Missing space after (%s) musical time function"};
constexpr FunctionCategory kInput{CallRule::Input, "Missing space after (%s) input function"};
constexpr FunctionCategory kOutput{CallRule::MissingSpace, "Missing space after (%s) output function"};
constexpr FunctionCategory kControlFlowBlock{CallRule::BlockOpening, "Missing space after (%s) control flow function"};
constexpr FunctionCategory kControlFlow{CallRule::MissingSpace, "Missing space after (%s) control flow function"};
constexpr FunctionCategory kFileMenu{CallRule::MissingSpace, "Missing space after (%s) file menu function"};
constexpr FunctionCategory kEditMenu{CallRule::MissingSpace, "Missing space after (%s) edit and process menu function"};
constexpr FunctionCategory kGotoMenu{CallRule::MissingSpace, "Missing space after (%s) goto menu function"};
constexpr FunctionCategory kTrackMenu{CallRule::MissingSpace, "Missing space after (%s) track menu function"};
constexpr FunctionCategory kSettingsMenu{CallRule::MissingSpace, "Missing space after (%s) settings menu function"};
constexpr FunctionCategory kSpecial{CallRule::MissingSpace, "Missing space after (%s) special function"};

struct FunctionWord {
    std::string_view name;
    const FunctionCategory* category;
};

// The function words, in index order, each with its category. The order
// matters only where one name begins with another (FileSave, FileSaveAs): the
// longest name that stands at a position wins.
constexpr std::array<FunctionWord, kFunctionCount> kFunctionWords = {{
    {"int", &kDeclaration}, {"word", &kDeclaration}, {"long", &kDeclaration}, {"dword", &kDeclaration},
    {"string", &kDeclaration},
    {"undef", &kUndefine},
    {"forEachEvent", &kEventProcessing},
    {"<=", &kRelational}, {">=", &kRelational}, {"<", &kRelational}, {">", &kRelational}, {"==", &kRelational},
    {"!=", &kRelational},
    {"=", &kAssignment}, {"+=", &kAssignment}, {"-=", &kAssignment}, {"*=", &kAssignment}, {"/=", &kAssignment},
    {"%=", &kAssignment},
    {"++", &kMaths}, {"--", &kMaths}, {"+", &kMaths}, {"-", &kMaths}, {"*", &kMaths}, {"/", &kMaths},
    {"%", &kMaths}, {"random", &kMaths},
    {"&&", &kBoolean}, {"||", &kBoolean},
    {"index", &kEveryCallAccepted}, {"delete", &kEveryCallAccepted},
    {"insert", &kBuffer},
    {"meas", &kMusicalTime}, {"beat", &kMusicalTime}, {"tick", &kMusicalTime}, {"makeTime", &kMusicalTime},
    {"getInt", &kInput}, {"getWord", &kInput}, {"getTime", &kInput},
    {"message", &kOutput}, {"pause", &kOutput}, {"format", &kOutput},
    {"do", &kControlFlowBlock},
    {"if", &kControlFlow}, {"while", &kControlFlow}, {"switch", &kControlFlow},
    {"FileNew", &kFileMenu}, {"FileOpen", &kFileMenu}, {"FileMerge", &kFileMenu}, {"FileSave", &kFileMenu},
    {"FileSaveAs", &kFileMenu}, {"FileExtract", &kFileMenu},
    {"EditCut40", &kEditMenu}, {"EditCut", &kEditMenu}, {"EditCopy40", &kEditMenu}, {"EditCopy", &kEditMenu},
    {"EditPasteToTrack", &kEditMenu}, {"EditPaste40", &kEditMenu}, {"EditPaste", &kEditMenu},
    {"EditQuantise40", &kEditMenu}, {"EditQuantise", &kEditMenu}, {"EditGrooveQuantise40", &kEditMenu},
    {"EditGrooveQuantise", &kEditMenu}, {"EditSlide40", &kEditMenu}, {"EditSlide", &kEditMenu},
    {"EditTranspose40", &kEditMenu}, {"EditTranspose", &kEditMenu}, {"EditLength40", &kEditMenu},
    {"EditLength", &kEditMenu}, {"EditRetrograde40", &kEditMenu}, {"EditRetrograde", &kEditMenu},
    {"EditControlFill", &kEditMenu}, {"EditVelocityScale40", &kEditMenu}, {"EditVelocityScale", &kEditMenu},
    {"EditFitImprov", &kEditMenu}, {"EditFitToTime", &kEditMenu}, {"EditInterpolate", &kEditMenu},
    {"ResetFilter", &kEditMenu}, {"SetFilterKind", &kEditMenu}, {"SetFilterRange", &kEditMenu},
    {"GotoSearchNext", &kGotoMenu}, {"GotoSearch", &kGotoMenu},
    {"TrackName", &kTrackMenu}, {"TrackActive", &kTrackMenu}, {"TrackArchive", &kTrackMenu},
    {"TrackKey+", &kTrackMenu}, {"TrackVel+", &kTrackMenu}, {"TrackTime+", &kTrackMenu},
    {"TrackPort", &kTrackMenu}, {"TrackChan", &kTrackMenu}, {"TrackBank", &kTrackMenu},
    {"TrackPatch", &kTrackMenu}, {"TrackVolume", &kTrackMenu}, {"TrackPan", &kTrackMenu},
    {"TrackSelect", &kTrackMenu},
    {"SettingsMetronome", &kSettingsMenu}, {"SettingsMidiIn", &kSettingsMenu},
    {"SettingsMidiThru", &kSettingsMenu}, {"SettingsMidiOut", &kSettingsMenu},
    {"SettingsRecordFilter", &kSettingsMenu}, {"SettingsChannelTable", &kSettingsMenu},
    {"include", &kSpecial}, {"sendMIDI", &kSpecial}, {"DLL", &kSpecial}, {"delay", &kSpecial},
    {"GetCurrentTrack", &kEveryCallAccepted},
    {"SetCurrentTrack", &kSpecial},
}};

constexpr std::array<std::string_view, kFunctionCount> namesOf(const std::array<FunctionWord, kFunctionCount>& words)
{
    std::array<std::string_view, kFunctionCount> names{};
    for (std::size_t i = 0; i < words.size(); ++i)
        names[i] = words[i].name;
    return names;
}

}  // namespace

constinit const std::array<std::string_view, kFunctionCount> kFunctionNames = namesOf(kFunctionWords);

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

const FunctionCategory& functionCategory(int functionIndex)
{
    return *kFunctionWords[static_cast<std::size_t>(functionIndex)].category;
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
