#pragma once
// The command table: every command of the program (except the Insert
// commands, which live in the template table) with its menu text, its
// status-line prompt and its accelerator keys. Menus, the toolbar, the
// context menu, tooltips and status prompts are all built from this one table.
//
// Menu texts carry "&" before the mnemonic and "\t" before the shortcut text.
// A prompt holds the status-bar text, then "\n" and the tooltip text.

#include <span>
#include <string_view>

namespace kez {

// What a command's enabled and checked state follows besides which script
// window is active (every state follows that). The main window brings a
// command's actions up to date when one of its sources signals a change.
namespace state_source {
inline constexpr unsigned Modified = 1U << 0;    // the active script's modified flag
inline constexpr unsigned Undo = 1U << 1;        // whether there is something to undo or redo
inline constexpr unsigned Selection = 1U << 2;   // whether the active view has a selection
inline constexpr unsigned Clipboard = 1U << 3;   // what the clipboard holds
inline constexpr unsigned Text = 1U << 4;        // the active script's text (empty or not)
inline constexpr unsigned FindText = 1U << 5;    // the active view's text to find again
inline constexpr unsigned Faults = 1U << 6;      // the faults found as you type
inline constexpr unsigned Indent = 1U << 7;      // the active view's Auto Indent switch
inline constexpr unsigned Bars = 1U << 8;        // which bars and panels are shown
inline constexpr unsigned Options = 1U << 9;     // the program's option switches
}  // namespace state_source

struct CommandInfo {
    int id = 0;
    std::string_view menuText;  // as in the menu bars
    std::string_view prompt;    // "status text\ntooltip"; the tooltip part may be missing
    std::string_view keys;      // accelerators in QKeySequence portable text, "; " between several
    bool checkable = false;     // an on/off command whose menu item carries a check mark
    unsigned updatedBy = 0;     // state_source bits
};

std::span<const CommandInfo> commandTable();
// The row of id, or nullptr.
const CommandInfo* findCommand(int id);

// The parts of a prompt: the status-bar text before the line break and the
// tooltip after it (empty when the prompt has no line break).
std::string_view statusPrompt(std::string_view prompt);
std::string_view tooltipPrompt(std::string_view prompt);
// A menu text without its "\t" shortcut part.
std::string_view menuTextWithoutShortcut(std::string_view menuText);

}  // namespace kez
