#pragma once
// The Insert menu's templates: per command its menu label, the text it
// pastes and the placeholder it selects, its status-line prompts, and the
// layout of the Insert popup in the main menu and in the right-button menu.
// Everything here is constant data; the texts are 8-bit script text. No Qt:
// the editor, kez-check and kez-lsp share it.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kez {

enum class TemplateKind {
    OneLine,  // a text pasted at the caret, on the caret's line
    Block,    // opening line, one body line, closing line
    TwoBody,  // opening line, two body lines, closing line
};

struct TemplateCommand {
    int id = 0;
    std::string_view label;        // menu text as in the resources ("&&" shows as "&")
    TemplateKind kind = TemplateKind::OneLine;
    std::string_view text;         // one-line: the whole text; blocks: the opening line
    std::string_view body;         // blocks: the (first) body line, its leading tab included
    std::string_view secondBody;   // two-body blocks: the second body line
    std::string_view closing;      // blocks: the closing line
    bool selectPlaceholder = false;
    std::string_view placeholder;  // found backwards from the caret and selected; empty without the flag
    std::string_view prompt;       // status-line prompt of the US English string table
    // Set where the UK English string table words the prompt differently; an
    // empty text means that table has no prompt for the command.
    std::optional<std::string_view> ukPrompt;
};

// All the Insert commands, in the order of the main menu's Insert popup.
std::span<const TemplateCommand> templateCommands();
// The Insert command with this id, or nullptr.
const TemplateCommand* findTemplateCommand(int id);

// The string table whose status-line prompts the program shows.
enum class PromptLanguage { UsEnglish, UkEnglish };
// UK English for the locale name "en_GB" (as QLocale::name() gives it, with or
// without a ".codeset" or "@modifier" tail), US English for every other.
PromptLanguage promptLanguageForLocale(std::string_view localeName);
// The status-line prompt of an Insert command; empty for an unknown id or
// where the table has no prompt.
std::string_view templatePrompt(int id, PromptLanguage language);

// One entry of an Insert popup. Labels are menu texts as in the resources:
// "&&" stands for a shown "&", so a QMenu built from them shows a single "&".
struct InsertMenuItem {
    enum Kind { Command, Separator, Popup };
    Kind kind = Separator;
    int id = 0;                         // Command: the Insert command's id
    std::string_view label;             // Command and Popup
    std::vector<InsertMenuItem> items;  // Popup: its entries in order
};

enum class InsertMenuVariant {
    MainMenu,     // the "&Insert" popup of the main menu bar
    ContextMenu,  // the "&Insert" popup of the script view's right-button menu
};

// The "&Insert" popup (kind Popup) of the given menu, built once.
const InsertMenuItem& insertMenu(InsertMenuVariant variant);

}  // namespace kez
