#pragma once
// Pasting an Insert template at the caret: the selection is replaced by the
// template (one undo step) and its placeholder, found backwards from the caret
// with case, is selected so that typing replaces it (a beep through prompts if it is missing). Block templates indent
// their inner and closing lines by the view's indent level and deepen it.
// Runs on any EditOperations: the script view, or a TextBuffer in tests.

#include "textcore/edit_operations.h"

#include <string_view>

namespace kez {

struct TemplateCommand;
class UserPrompts;

// Block templates raise the indent level only while it is below this.
inline constexpr int kMaxBlockIndentLevel = 8;

// A one-line template: no line break and no indentation are added, and the
// indent level is not touched.
void InsertTemplate(EditOperations& edit, UserPrompts& prompts, std::string_view text,
                    bool selectPlaceholder, std::string_view placeholder);

// opening CR LF T body CR LF T closing, where T is indentLevel tabs while
// autoIndent is set and nothing otherwise. The opening line goes where the
// caret is; nothing follows the closing line.
void InsertBlockTemplate(EditOperations& edit, UserPrompts& prompts, int& indentLevel, bool autoIndent,
                         std::string_view opening, std::string_view body, std::string_view closing,
                         std::string_view placeholder);

// As InsertBlockTemplate, with two body lines.
void InsertTwoBodyTemplate(EditOperations& edit, UserPrompts& prompts, int& indentLevel, bool autoIndent,
                           std::string_view opening, std::string_view firstBody, std::string_view secondBody,
                           std::string_view closing, std::string_view placeholder);

// Pastes the template of an Insert command through the operation of its kind.
void insertTemplateCommand(EditOperations& edit, UserPrompts& prompts, const TemplateCommand& command,
                           int& indentLevel, bool autoIndent);

// The command handler of all Insert commands: pastes the template of the
// Insert command id and returns true, or returns false for any other id.
bool insertTemplateById(EditOperations& edit, UserPrompts& prompts, int id, int& indentLevel, bool autoIndent);

}  // namespace kez
