// The Insert popups against the menu resources: labels, order, separators,
// nesting and status-line prompts; the UK English prompts; lookup by id.

#include "resources/command_ids.h"
#include "view/template_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kez {
namespace {

// One line per entry, nested entries indented by two spaces; a popup's line
// ends in " >", a separator is "---", a command is "id label | US prompt".
void outline(const InsertMenuItem& popup, int depth, std::string& out)
{
    for (const InsertMenuItem& item : popup.items) {
        out += std::string(2 * static_cast<std::size_t>(depth), ' ');
        switch (item.kind) {
        case InsertMenuItem::Separator:
            out += "---\n";
            break;
        case InsertMenuItem::Popup:
            out += std::string(item.label) + " >\n";
            outline(item, depth + 1, out);
            break;
        case InsertMenuItem::Command:
            out += std::to_string(item.id) + " " + std::string(item.label) + " | " +
                   std::string(templatePrompt(item.id, PromptLanguage::UsEnglish)) + "\n";
            break;
        }
    }
}

std::string outline(InsertMenuVariant variant)
{
    std::string out;
    outline(insertMenu(variant), 0, out);
    return out;
}

const std::string kMainMenu = R"(Variable Declarations >
  32812 Integer | Insert an integer variable declaration
  32813 Word | Insert a word variable declaration
  32814 Long | Insert a long variable declaration
  32815 Dword | Insert a dword variable declaration
  32816 String | Insert a string variable declaration
  ---
  32952 Undefine | Insert an undefine variable declaration
Event Variables >
  32819 (forEachEvent) | Insert a selected event handling function
  ---
  32939 Event Channel | Insert an event channel variable
  32940 Event Time | Insert an event time variable
  32941 Event Kind | Insert an event kind variable
  ---
  32942 Note Key | Insert a note event key variable
  32990 Note Velocity | Insert a note event velocity variable
  32943 Note Duration | Insert a note event duration variable
  ---
  32944 Patch Number | Insert a patch number event variable
  32945 Patch Bank | Insert a patch bank event variable
  ---
  32946 Controller Number | Insert a controller event number variable
  32947 Controller Value | Insert a controller event value variable
  ---
  32948 Key Aftertouch Key | Insert a key aftertouch event key variable
  32949 Key Aftertouch Value | Insert a key aftertouch event value variable
  ---
  32950 Channel Aftertouch Value | Insert a channel aftertouch event value variable
  ---
  32951 Wheel Value | Insert a wheel event value variable
Marker Variables >
  32914 Now | Insert the Now marker variable
  32984 From | Insert the From marker variable
  32915 Thru | Insert the Thru marker variable
  32916 End | Insert the End marker variable
---
Maths Functions >
  32826 Addition | Insert an addition function
  32827 Subtraction | Insert a subtraction function
  32828 Multiplication | Insert a multiplication function
  32829 Division | Insert a division function
  32830 Modulo | Insert a modulo function
  ---
  32831 Increment variable | Insert a variable increment function
  32832 Decrement variable | Insert a variable decrement function
  ---
  32839 Random number | Insert a random number function
Relational Functions >
  32833 Less than | Insert a less than relational function
  32834 Greater than | Insert a greater than relational function
  32835 Less than or equal to | Insert a less than or equal to relational function
  32836 Greater than or equal to | Insert a greater than or equal to relational function
  32837 Equal to | Insert an equal to relational function
  32838 Not equal to | Insert a not equal to relational function
Boolean Functions >
  32840 Logical AND | Insert a logical AND boolean function
  32841 Logical OR | Insert a logical OR boolean function
  ---
  32994 True | Insert a TRUE boolean constant
  32995 False | Insert a FALSE boolean constant
Assignment Functions >
  32843 Set value | Insert an set value assignment function
  ---
  32844 Add and set value | Insert an add value assignment function
  32845 Subtract and set value | Insert a subtract value assignment function
  32846 Multiply and set value | Insert a multiply value assignment function
  32847 Divide and set value | Insert a divide value assignment function
  32848 Modulo and set value | Insert a modulo assignment function
Buffer Functions >
  32849 Index of event | Insert an index buffer function
  32850 Delete event | Insert a delete buffer function
  ---
  32852 Insert NOTE event | Insert an insert MIDI note event buffer function
  32854 Insert CONTROL event | Insert an insert MIDI controller event buffer function
  32856 Insert PATCH event | Insert an insert MIDI patch event buffer function
  32855 Insert CHANAFT event | Insert an insert MIDI channel aftertouch event buffer function
  32853 Insert KEYAFT event | Insert an insert MIDI key aftertouch event buffer function
  32993 Insert WHEEL event | Insert an insert MIDI pitch wheel event buffer function
Musical Time Functions >
  32857 Measure | Insert an event measure function
  32858 Beat | Insert an event beat function
  32859 Tick | Insert an event tick function
  ---
  32860 Time conversion | Insert an event time conversion function
  ---
  32861 Timebase | Insert a KEZ timebase function
Input Functions >
  32865 Get an integer value | Insert an integer input function
  32866 Get a word value | Insert a word input function
  32867 Get a dword value | Insert a dword input function
Output Functions >
  32862 Message | Insert a message output function
  32863 Pause | Insert a pause output function
  32864 Format | Insert a format output function
Control Flow Functions >
  32869 Do unconditional | Insert a do unconditional control flow function
  ---
  32870 If condition | Insert an if conditional control flow function
  32871 While condition | Insert a while conditional control flow function
  ---
  32872 Switch by index | Insert a switch by index control flow function
---
File Menu Functions >
  32879 New file | Insert a new file menu function
  32880 Open file | Insert an open file menu function
  32881 Merge file | Insert a merge file menu function
  32882 Save as file | Insert a save as file menu function
  32883 Save file | Insert a save file function
  32884 Extract file | Insert an extract file menu function
Edit && Process Menu Functions >
  32885 Copy 4.0 | Insert a copy edit menu function
  32886 Cut 4.0 | Insert a cut edit menu function
  32887 Paste 4.0 | Insert a paste edit menu function
  32889 Quantize 4.0 | Insert a quantize edit menu function
  32890 Groove Quantize 4.0 | Insert a groove quantize edit menu function
  32891 Slide 4.0 | Insert a slide edit menu function
  32892 Transpose 4.0 | Insert a transpose edit menu function
  32893 Length 4.0 | Insert a length edit menu function
  32894 Retrograde 4.0 | Insert a retrograde edit menu function
  32895 Control Fill | Insert a control fill edit menu function
  32896 Velocity Scale 4.0 | Insert a velocity scale edit menu function
  32897 Fit Improv | Insert a fit improvisation edit menu function
  32898 Fit To Time | Insert a fit to time edit menu function
  32899 Interpolate | Insert an interpolate edit menu function
  32900 Reset Filter | Insert a reset filter edit menu function
  32901 Set Filter Kind | Insert a set filter kind edit menu function
  32902 Filter Range | Insert a filter range edit menu function
  ---
  32903 Copy 3.0 | Insert a copy edit menu function
  32904 Cut 3.0 | Insert a cut edit menu function
  32905 Paste 3.0 | Insert a paste edit menu function
  32906 Paste To Track | Insert a paste to track edit menu function
  32907 Quantize 3.0 | Insert a quantize edit menu function
  32908 Groove Quantize 3.0 | Insert a groove quantize edit menu function
  32909 Slide 3.0 | Insert a slide edit menu function
  32910 Transpose 3.0 | Insert a transpose edit menu function
  32911 Length 3.0 | Insert a length edit menu function
  32953 Retrograde 3.0 | Insert a retrograde edit menu function
  32913 Velocity Scale 3.0 | Insert a velocity scale edit menu function
Go To Menu Functions >
  32917 Go To Search | Insert a go to search menu function
  32918 Go To Search Next | Insert a go to search next menu function
Track Menu Functions >
  32919 Track Name | Insert a track name menu function
  32920 Track Loop | Insert a track loop menu function
  32921 Track Active | Insert a track active menu function
  32922 Track Archive | Insert a track archive menu function
  32923 Track Key+ | Insert a track key transpose menu function
  32924 Track Vel+ | Insert a track velocity menu function
  32925 Track Time+ | Insert a track time shift menu function
  32926 Track Port | Insert a track MIDI port selection menu function
  32927 Track Chan | Insert a track MIDI channel selection menu function
  32928 Track Bank | Insert a track MIDI bank number selection menu function
  32929 Track Patch | Insert a track MIDI patch selection menu function
  32930 Track Volume | Insert a track MIDI volume menu function
  32931 Track Pan | Insert a track MIDI pan menu function
  32932 Track Select | Insert a track select menu function
Settings Menu Functions >
  32933 Metronome | Insert a metronome settings menu function
  32934 MIDI In | Insert a MIDI input settings menu function
  32954 MIDI Thru | Insert MIDI thru settings menu function
  32935 MIDI Out | Insert a MIDI output settings menu function
  32936 Record Filter | Insert a MIDI record filter settings menu function
  32937 Channel Table | Insert a MIDI channel table settings menu function
---
Special Functions >
  32820 (include) | Insert an include file function
  (sendMIDI) >
    32874 Send MIDI NOTE | Insert a send MIDI note function
    32875 Send MIDI CONTROL | Insert a send MIDI controller function
    32873 Send MIDI PATCH | Insert a send MIDI patch function
    32876 Send MIDI CHANAFT | Insert a send MIDI channel aftertouch function
    32877 Send MIDI KEYAFT | Insert a send MIDI key aftertouch function
    32878 Send MIDI SYSX | Insert a send MIDI system exclusive data function
  32821 (DLL) | Insert a DLL function
  32823 (delay) | Insert a delay function
  32991 (GetCurrentTrack) | Insert a GetCurrentTrack function
  32992 (SetCurrentTrack) | Insert a SetCurrentTrack function
---
Miscellaneous Functions >
  32824 ; Comment | Insert a comment
  32938 NIL | Insert a NIL placeholder
)";

void replaceOnce(std::string& text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST(TemplateMenu, MainMenuInsertPopup)
{
    const InsertMenuItem& root = insertMenu(InsertMenuVariant::MainMenu);
    EXPECT_EQ(root.kind, InsertMenuItem::Popup);
    EXPECT_EQ(root.label, "&Insert");
    EXPECT_EQ(outline(InsertMenuVariant::MainMenu), kMainMenu);
}

TEST(TemplateMenu, ContextMenuInsertPopupDiffersInThreePlaces)
{
    std::string expected = kMainMenu;
    replaceOnce(expected, "  32990 Note Velocity | Insert a note event velocity variable\n", "");
    replaceOnce(expected, "32897 Fit Improv |", "32897 Fit Improv 4.0 |");
    replaceOnce(expected, "  32824 ; Comment | Insert a comment\n  32938 NIL | Insert a NIL placeholder\n",
                "  32938 NIL | Insert a NIL placeholder\n  32824 ; Comment | Insert a comment\n");
    EXPECT_EQ(insertMenu(InsertMenuVariant::ContextMenu).label, "&Insert");
    EXPECT_EQ(outline(InsertMenuVariant::ContextMenu), expected);
}

TEST(TemplateMenu, MenuTextsShowTheirAmpersandOnce)
{
    const auto& popups = insertMenu(InsertMenuVariant::MainMenu).items;
    const auto edit = std::find_if(popups.begin(), popups.end(), [](const InsertMenuItem& item) {
        return item.label.starts_with("Edit");
    });
    ASSERT_NE(edit, popups.end());
    EXPECT_EQ(edit->label, "Edit && Process Menu Functions");
    // Logical AND's text holds "&&" as script text; its label has no "&" at all.
    EXPECT_EQ(findTemplateCommand(32840)->text, "(&& <operand1> <operand2> )");
    EXPECT_EQ(findTemplateCommand(32840)->label, "Logical AND");
}

TEST(TemplateTable, HoldsEveryCommandOnceInMenuOrder)
{
    const auto commands = templateCommands();
    ASSERT_EQ(commands.size(), 141u);
    std::set<int> ids;
    std::string order;
    for (const TemplateCommand& command : commands) {
        EXPECT_TRUE(ids.insert(command.id).second) << command.id;
        EXPECT_EQ(findTemplateCommand(command.id), &command);
        EXPECT_EQ(command.selectPlaceholder, !command.placeholder.empty()) << command.id;
        order += std::to_string(command.id) + " ";
    }
    std::string menuOrder;
    const auto collect = [&menuOrder](const InsertMenuItem& popup, auto& self) -> void {
        for (const InsertMenuItem& item : popup.items) {
            if (item.kind == InsertMenuItem::Popup)
                self(item, self);
            else if (item.kind == InsertMenuItem::Command)
                menuOrder += std::to_string(item.id) + " ";
        }
    };
    collect(insertMenu(InsertMenuVariant::MainMenu), collect);
    EXPECT_EQ(order, menuOrder);
    EXPECT_EQ(findTemplateCommand(0), nullptr);
    EXPECT_EQ(findTemplateCommand(cmd::SyntaxCheck), nullptr);
}

TEST(TemplateTable, KindsOfTheBlockTemplates)
{
    struct Case {
        int id;
        TemplateKind kind;
    };
    const Case blocks[] = {
        {32819, TemplateKind::Block},   {32869, TemplateKind::Block},   {32870, TemplateKind::TwoBody},
        {32871, TemplateKind::Block},   {32872, TemplateKind::TwoBody},
    };
    int oneLine = 0;
    for (const TemplateCommand& command : templateCommands())
        oneLine += command.kind == TemplateKind::OneLine;
    EXPECT_EQ(oneLine, 136);
    for (const Case& c : blocks)
        EXPECT_EQ(findTemplateCommand(c.id)->kind, c.kind) << c.id;
}

TEST(TemplatePrompts, UkEnglishTableDiffersInSevenPrompts)
{
    struct Case {
        int id;
        std::string_view uk;
    };
    const Case differences[] = {
        {32852, "Insert an insert NOTE event buffer function"},
        {32853, "Insert an insert KEYAFT event buffer function"},
        {32854, "Insert an insert CONTROL event buffer function"},
        {32855, "Insert an insert CHANAFT event buffer function"},
        {32856, "Insert an insert PATCH event buffer function"},
        {32993, "Insert an insert WHEEL event buffer function"},
        {32990, ""},  // no prompt at all
    };
    std::set<int> differing;
    for (const Case& c : differences) {
        EXPECT_EQ(templatePrompt(c.id, PromptLanguage::UkEnglish), c.uk) << c.id;
        differing.insert(c.id);
    }
    EXPECT_EQ(templatePrompt(32852, PromptLanguage::UsEnglish),
              "Insert an insert MIDI note event buffer function");
    EXPECT_EQ(templatePrompt(32990, PromptLanguage::UsEnglish), "Insert a note event velocity variable");
    for (const TemplateCommand& command : templateCommands()) {
        EXPECT_FALSE(templatePrompt(command.id, PromptLanguage::UsEnglish).empty()) << command.id;
        if (!differing.contains(command.id)) {
            EXPECT_EQ(templatePrompt(command.id, PromptLanguage::UkEnglish), command.prompt) << command.id;
        }
    }
    EXPECT_EQ(templatePrompt(12345, PromptLanguage::UsEnglish), "");
}

TEST(TemplatePrompts, LanguageFollowsTheLocaleName)
{
    struct Case {
        std::string_view locale;
        PromptLanguage language;
    };
    const Case cases[] = {
        {"en_GB", PromptLanguage::UkEnglish},       {"en_GB.UTF-8", PromptLanguage::UkEnglish},
        {"en_GB@euro", PromptLanguage::UkEnglish},  {"en_US", PromptLanguage::UsEnglish},
        {"en_AU", PromptLanguage::UsEnglish},       {"de_DE", PromptLanguage::UsEnglish},
        {"C", PromptLanguage::UsEnglish},           {"", PromptLanguage::UsEnglish},
    };
    for (const Case& c : cases)
        EXPECT_EQ(promptLanguageForLocale(c.locale), c.language) << c.locale;
}

}  // namespace
}  // namespace kez
