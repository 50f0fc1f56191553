#pragma once
// Command and status-pane ids of the program. The Insert commands' ids live in
// the template table (view/template_table.cpp).

namespace kez::cmd {

// File
inline constexpr int New = 57600;
inline constexpr int Open = 57601;
inline constexpr int Close = 57602;
inline constexpr int Save = 57603;
inline constexpr int SaveAs = 57604;
inline constexpr int CloseAll = 32985;
inline constexpr int SaveAll = 32986;
// The recent-file list holds this many files, one command each from
// RecentFileFirst on; its menu and the profile hold as many.
inline constexpr int RecentFileCount = 8;
inline constexpr int RecentFileFirst = 57616;
inline constexpr int Exit = 57665;

// Edit
inline constexpr int Undo = 57643;
inline constexpr int Redo = 57644;
inline constexpr int Cut = 57635;
inline constexpr int Copy = 57634;
inline constexpr int Paste = 57637;
inline constexpr int Delete = 57632;
inline constexpr int SelectAll = 57642;
inline constexpr int Find = 57636;
inline constexpr int FindNext = 151;
inline constexpr int Replace = 57641;
inline constexpr int SyntaxCheck = 32960;
inline constexpr int SyntaxDebug = 32988;
inline constexpr int GoToLine = 33120;
inline constexpr int NextFault = 33140;
inline constexpr int PreviousFault = 33141;

// View
inline constexpr int ViewToolbar = 59392;
inline constexpr int ViewStatusBar = 59393;
inline constexpr int ViewFaults = 33142;
inline constexpr int ViewLineNumbers = 33143;

// Format
inline constexpr int DecreaseIndent = 32977;
inline constexpr int IncreaseIndent = 32978;
inline constexpr int AutoIndent = 32989;
inline constexpr int ResetIndent = 32982;
inline constexpr int ReindentSelection = 33121;

// Options
inline constexpr int Preferences = 32970;

// Window
inline constexpr int WindowArrange = 57649;
inline constexpr int WindowCascade = 57650;
inline constexpr int WindowTile = 57651;

// Help
inline constexpr int HelpContents = 274;
inline constexpr int HelpIndex = 57666;
inline constexpr int HelpReference = 273;
inline constexpr int About = 57664;

// Status-bar panes whose text update handlers fill. The message pane shows
// "Ready" unless its handler gives a text.
inline constexpr int PaneMessage = 100;
inline constexpr int PaneLine = 101;
inline constexpr int PaneAutoIndent = 102;
inline constexpr int PaneCaps = 59137;
inline constexpr int PaneNum = 59138;
inline constexpr int PaneScroll = 59139;

}  // namespace kez::cmd
