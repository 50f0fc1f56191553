#include "view/replace_dialog.h"

namespace kez {

namespace {

using Kind = DialogControl::Kind;
namespace id = search_control;

constexpr unsigned kDisabled = DialogControl::Disabled;

// "Replace", 267 x 92 dialog units. "Close" is Cancel; the
// three command buttons close it with their own ids.
constexpr DialogControl kReplaceLayout[] = {
    {id::FindNext, Kind::DefaultButton, "Find Next", 210, 7, 50, 14, kDisabled},
    {id::Replace, Kind::Button, "Replace", 210, 24, 50, 14, kDisabled},
    {id::ReplaceAll, Kind::Button, "Replace All", 210, 42, 50, 14, kDisabled},
    {id::FindText, Kind::Edit, "", 55, 7, 146, 14},
    {id::ReplaceText, Kind::Edit, "", 55, 23, 146, 14},
    {id::Up, Kind::Radio, "Up", 150, 57, 25, 10},
    {id::Down, Kind::Radio, "Down", 150, 71, 35, 10},
    {id::MatchCase, Kind::CheckBox, "Match case", 14, 71, 53, 10},
    {id::Close, Kind::Button, "Close", 210, 60, 50, 14},
    {id::None, Kind::GroupBox, "Search Direction", 136, 44, 65, 41},
    {id::None, Kind::Label, "Text to find :", 7, 8, 40, 8},
    {id::None, Kind::Label, "Replace with :", 7, 24, 46, 8},
};

constexpr DialogTemplate kReplaceTemplate{153, "Replace", 267, 92, kReplaceLayout};

}  // namespace

ReplaceDialog::ReplaceDialog(QWidget* parent) : SearchDialogBase(parent, kReplaceTemplate)
{
    bindCommand(id::FindNext, search_result::FindNext);
    bindCommand(id::Replace, search_result::Replace);
    bindCommand(id::ReplaceAll, search_result::ReplaceAll);
    setValues({});  // the dialog's initial data: empty texts, down, without case
}

std::span<const DialogControl> ReplaceDialog::layout()
{
    return kReplaceLayout;
}

void ReplaceDialog::updateButtons()
{
    const bool haveFind = !findText().isEmpty();
    const bool haveBoth = haveFind && !replaceText().isEmpty();
    enable(id::FindNext, haveFind);
    enable(id::Replace, haveBoth);
    enable(id::ReplaceAll, haveBoth);
}

}  // namespace kez
