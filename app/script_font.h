#pragma once
// The script views' font as the profile keeps it: the family and size chosen
// in the Preferences, and the zoom of Ctrl+Plus, Ctrl+Minus and Ctrl+0.

#include <QFont>

class CKEZEditorView;

namespace kez {

class AppServices;
class ProfileStore;

// The font of the profile (a size outside 4-72 points is taken as the default).
QFont scriptFontFromProfile(const ProfileStore& store);
// Gives a view the profile's font and zoom.
void applyScriptFont(CKEZEditorView& view, const ProfileStore& store);
// Writes the view's zoom to the services' profile whenever the user zooms it.
void keepZoomInProfile(CKEZEditorView& view, AppServices& services);

}  // namespace kez
