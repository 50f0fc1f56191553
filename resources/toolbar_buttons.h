#pragma once
// The toolbar's buttons in their order, 0 for a gap: the toolbar, its bitmap
// (one picture per button, gaps not counted) and the menus' pictures all
// follow this one list.

#include "resources/command_ids.h"

#include <array>

namespace kez {

inline constexpr std::array kToolbarButtons{
    cmd::New, cmd::Open, cmd::Save, cmd::SaveAll, 0,
    cmd::Undo, 0,
    cmd::Cut, cmd::Copy, cmd::Paste, cmd::Delete, 0,
    cmd::Find, cmd::FindNext, cmd::Replace, 0,
    cmd::DecreaseIndent, cmd::IncreaseIndent, cmd::ResetIndent, 0,
    cmd::SyntaxCheck, cmd::SyntaxDebug, 0,
    cmd::About,
};

}  // namespace kez
