#pragma once
// The script views' font as the profile keeps it: the family and size chosen
// in the Preferences, and the zoom of Ctrl+Plus, Ctrl+Minus and Ctrl+0.

#include <QFont>

class CKEZEditorView;

namespace kez {

// The font of the profile (a size outside 4-72 points is taken as the default).
QFont scriptFontFromProfile();
// Gives a view the profile's font and zoom.
void applyScriptFont(CKEZEditorView& view);
// Writes the view's zoom to the profile whenever the user zooms it.
void keepZoomInProfile(CKEZEditorView& view);

}  // namespace kez
