#pragma once
// The command table: every command of the program (except the 141 Insert
// commands, which live in the template table) with its menu text, its
// status-line prompt and its accelerator keys. Menus, the toolbar, the
// context menu, tooltips and status prompts are all built from this one table.
//
// Menu texts carry "&" before the mnemonic and "\t" before the shortcut text.
// A prompt holds the status-bar text, then "\n" and the tooltip text.

#include <span>
#include <string_view>

namespace kez {

struct CommandInfo {
    int id = 0;
    std::string_view menuText;  // as in the menu bars
    std::string_view prompt;    // "status text\ntooltip"; the tooltip part may be missing
    std::string_view keys;      // accelerators in QKeySequence portable text, "; " between several
    bool checkable = false;     // an on/off command whose menu item carries a check mark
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
