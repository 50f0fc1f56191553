#include "view/template_insertion.h"

#include "view/template_table.h"
#include "view/user_prompts.h"

#include <initializer_list>
#include <string>

namespace kez {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// The placeholder lies inside the text just pasted before the caret, so the
// backward search finds it there first.
void findPlaceholder(EditOperations& edit, UserPrompts& prompts, std::string_view placeholder)
{
    if (!edit.findNext(placeholder, false, true))
        prompts.beep();
}

// Pastes the lines of a block: the first where the caret is, every further
// one on a new line behind the indentation.
void insertBlock(EditOperations& edit, UserPrompts& prompts, int& indentLevel, bool autoIndent,
                 std::initializer_list<std::string_view> lines, std::string_view placeholder)
{
    const std::string indent(autoIndent && indentLevel > 0 ? static_cast<std::size_t>(indentLevel) : 0, '\t');
    std::string text;
    bool first = true;
    for (std::string_view line : lines) {
        if (!first) {
            text += kLineBreak;
            text += indent;
        }
        text += line;
        first = false;
    }
    {
        CompoundEdit step(edit);
        edit.replaceSel(text, true);
    }
    if (autoIndent && indentLevel < kMaxBlockIndentLevel)
        ++indentLevel;
    findPlaceholder(edit, prompts, placeholder);
}

}  // namespace

void InsertTemplate(EditOperations& edit, UserPrompts& prompts, std::string_view text,
                    bool selectPlaceholder, std::string_view placeholder)
{
    {
        CompoundEdit step(edit);
        edit.replaceSel(text, true);
    }
    if (selectPlaceholder)
        findPlaceholder(edit, prompts, placeholder);
}

void InsertBlockTemplate(EditOperations& edit, UserPrompts& prompts, int& indentLevel, bool autoIndent,
                         std::string_view opening, std::string_view body, std::string_view closing,
                         std::string_view placeholder)
{
    insertBlock(edit, prompts, indentLevel, autoIndent, {opening, body, closing}, placeholder);
}

void InsertTwoBodyTemplate(EditOperations& edit, UserPrompts& prompts, int& indentLevel, bool autoIndent,
                           std::string_view opening, std::string_view firstBody, std::string_view secondBody,
                           std::string_view closing, std::string_view placeholder)
{
    insertBlock(edit, prompts, indentLevel, autoIndent, {opening, firstBody, secondBody, closing}, placeholder);
}

void insertTemplateCommand(EditOperations& edit, UserPrompts& prompts, const TemplateCommand& command,
                           int& indentLevel, bool autoIndent)
{
    switch (command.kind) {
    case TemplateKind::OneLine:
        InsertTemplate(edit, prompts, command.text, command.selectPlaceholder, command.placeholder);
        break;
    case TemplateKind::Block:
        InsertBlockTemplate(edit, prompts, indentLevel, autoIndent, command.text, command.body, command.closing,
                            command.placeholder);
        break;
    case TemplateKind::TwoBody:
        InsertTwoBodyTemplate(edit, prompts, indentLevel, autoIndent, command.text, command.body, command.secondBody,
                              command.closing, command.placeholder);
        break;
    }
}

bool insertTemplateById(EditOperations& edit, UserPrompts& prompts, int id, int& indentLevel, bool autoIndent)
{
    const TemplateCommand* command = findTemplateCommand(id);
    if (!command)
        return false;
    insertTemplateCommand(edit, prompts, *command, indentLevel, autoIndent);
    return true;
}

}  // namespace kez
