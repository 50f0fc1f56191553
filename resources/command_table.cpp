#include "resources/command_table.h"

#include "resources/command_ids.h"

#include <algorithm>
#include <array>

namespace kez {

namespace {

using namespace kez::cmd;

// The standard commands (Close, Undo, Cut, the window commands and the like)
// carry their usual US English prompts.
constexpr std::array kCommands{
    // File
    CommandInfo{New, "&New\tCtrl+N", "Create a new document\nNew", "Ctrl+N"},
    CommandInfo{Open, "&Open...\tCtrl+O", "Open an existing document\nOpen", "Ctrl+O"},
    CommandInfo{Close, "&Close", "Close the active document\nClose", ""},
    CommandInfo{CloseAll, "Close A&ll", "Close all open files\nClose All", ""},
    CommandInfo{Save, "&Save\tCtrl+S", "Save the active document\nSave", "Ctrl+S", false, state_source::Modified},
    CommandInfo{SaveAs, "Save &As...", "Save the active document with a new name\nSave As", ""},
    CommandInfo{SaveAll, "Save All", "Saves all modified files\nSave All", ""},
    CommandInfo{RecentFileFirst, "Recent File", "Open this document", ""},
    CommandInfo{RecentFileFirst + 1, "", "Open this document", ""},
    CommandInfo{RecentFileFirst + 2, "", "Open this document", ""},
    CommandInfo{RecentFileFirst + 3, "", "Open this document", ""},
    CommandInfo{RecentFileFirst + 4, "", "Open this document", ""},
    CommandInfo{RecentFileFirst + 5, "", "Open this document", ""},
    CommandInfo{RecentFileFirst + 6, "", "Open this document", ""},
    CommandInfo{RecentFileFirst + 7, "", "Open this document", ""},
    CommandInfo{Exit, "E&xit", "Quit the application; prompts to save documents\nExit", ""},
    // Edit
    CommandInfo{Undo, "&Undo\tCtrl+Z", "Undo the last action\nUndo", "Ctrl+Z; Alt+Backspace", false, state_source::Undo},
    CommandInfo{Redo, "&Redo\tCtrl+Y", "Redo the previously undone action\nRedo", "Ctrl+Y; Ctrl+Shift+Z", false, state_source::Undo},
    CommandInfo{Cut, "Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard\nCut", "Ctrl+X; Shift+Del", false, state_source::Selection},
    CommandInfo{Copy, "&Copy\tCtrl+C", "Copy the selection and put it on the Clipboard\nCopy", "Ctrl+C; Ctrl+Ins", false, state_source::Selection},
    CommandInfo{Paste, "&Paste\tCtrl+V", "Insert Clipboard contents\nPaste", "Ctrl+V; Shift+Ins", false, state_source::Clipboard},
    CommandInfo{Delete, "&Delete\tDel", "Erase the selection\nErase", "", false, state_source::Selection},
    CommandInfo{SelectAll, "Select A&ll\tCtrl+A", "Select the entire document\nSelect All", "Ctrl+A", false, state_source::Text},
    CommandInfo{Find, "&Find\tCtrl+F", "Find the specified text\nFind", "Ctrl+F"},
    CommandInfo{FindNext, "Find &Next\tF3", "Finds the next occurence of the specified text\nFind Next", "F3", false, state_source::FindText},
    CommandInfo{Replace, "R&eplace\tCtrl+H", "Replace specific text with different text\nReplace", "Ctrl+H"},
    CommandInfo{GoToLine, "&Go To Line...\tCtrl+G", "Move to a line of the script by its number\nGo To Line", "Ctrl+G"},
    CommandInfo{SyntaxCheck, "Synta&x Check\tF5", "Check KEZ script for syntax errors\nSyntax Check", "F5"},
    CommandInfo{SyntaxDebug, "Syntax De&bug\tF7", "Step through line by line to debug script syntax\nSyntax Debug", "F7"},
    CommandInfo{NextFault, "Next F&ault\tF8", "Go to the next fault found in the script\nNext Fault", "F8", false, state_source::Faults},
    CommandInfo{PreviousFault, "Pre&vious Fault\tShift+F8", "Go to the previous fault found in the script\nPrevious Fault",
                "Shift+F8", false, state_source::Faults},
    // View
    CommandInfo{ViewToolbar, "&Toolbar", "Show or hide the toolbar\nToggle ToolBar", "", true, state_source::Bars},
    CommandInfo{ViewStatusBar, "&Status Bar", "Show or hide the status bar\nToggle StatusBar", "", true, state_source::Bars},
    CommandInfo{ViewLineNumbers, "&Line Numbers", "Show or hide the numbers of the lines beside the script\nLine Numbers",
                "", true, state_source::Options},
    CommandInfo{ViewFaults, "&Faults", "Show or hide the list of the faults found in the script\nFaults", "", true, state_source::Bars},
    // Format
    CommandInfo{DecreaseIndent, "&Decrease Indent\tShift+Tab", "Decreases the indentation of text\nDecrease Indent", "Shift+Tab"},
    CommandInfo{IncreaseIndent, "&Increase Indent\tTab", "Increases the indentation of text\nIncrease Indent", "Tab"},
    CommandInfo{AutoIndent, "Auto Indent", "Enable/disable automatic indentation\nAuto Indent Enable/Disable", "", true, state_source::Indent},
    CommandInfo{ResetIndent, "&Reset\tShift+Enter", "Resets the amount of automatic indentation\nReset Auto Indent", "Shift+Return; Shift+Enter"},
    CommandInfo{ReindentSelection, "Re-indent &Selection", "Indents the selected lines (the whole script when nothing is selected) by their open parentheses\nRe-indent Selection", ""},
    // Options
    CommandInfo{Preferences, "&Preferences", "Open Preferences dialog", ""},
    // Window
    CommandInfo{WindowCascade, "&Cascade", "Arrange windows so they overlap\nCascade Windows", ""},
    CommandInfo{WindowTile, "&Tile", "Arrange windows as non-overlapping tiles\nTile Windows", ""},
    CommandInfo{WindowArrange, "&Arrange Icons", "Arrange icons at the bottom of the window\nArrange Icons", ""},
    // Help
    CommandInfo{HelpContents, "&Contents", "Show the contents of the KEZ Editor help\nHelp Contents", ""},
    CommandInfo{HelpIndex, "&Index", "List Help topics\nHelp Index", ""},
    CommandInfo{HelpReference, "KEZ &Reference", "Show the KEZ language reference\nKEZ Reference", ""},
    CommandInfo{About, "&About KEZ Editor...", "Display program information, version number and copyright\nAbout", ""},
};

}  // namespace

std::span<const CommandInfo> commandTable()
{
    return kCommands;
}

const CommandInfo* findCommand(int id)
{
    const auto it = std::find_if(kCommands.begin(), kCommands.end(),
                                 [id](const CommandInfo& c) { return c.id == id; });
    return it == kCommands.end() ? nullptr : &*it;
}

std::string_view statusPrompt(std::string_view prompt)
{
    return prompt.substr(0, prompt.find('\n'));
}

std::string_view tooltipPrompt(std::string_view prompt)
{
    const auto nl = prompt.find('\n');
    return nl == std::string_view::npos ? std::string_view() : prompt.substr(nl + 1);
}

std::string_view menuTextWithoutShortcut(std::string_view menuText)
{
    return menuText.substr(0, menuText.find('\t'));
}

}  // namespace kez
