#pragma once
// AppServices: what the editor's parts reach outside themselves for, made
// once by the application object and handed down to its frames, documents,
// views and dialogs: the views' services (message boxes, dialogs, menus,
// drags, the views' switches), the switches of checking as you type and the
// application's own. Each service starts as the real one; a
// test makes its own AppServices and points the services it answers itself
// at its fakes, so that nothing a test installs outlives it or reaches
// another test.

#include "app/help_files.h"
#include "app/window_placement.h"
#include "checker_ui/check_options.h"
#include "view/view_services.h"

#include <memory>

namespace kez {

class ProfileStore;
class ToolsMenuEntry;

class AppServices : public ViewServices {
public:
    AppServices();
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The per-user profile: the user's own, opened when first used, unless
    // useProfile gave another (not owned).
    ProfileStore& profile();
    void useProfile(ProfileStore& store) { m_profile = &store; }

    // The sequencer's Tools-menu entry the Preferences write: the
    // system-wide one unless useToolsMenuEntry gave another (not owned).
    ToolsMenuEntry& toolsMenuEntry();
    void useToolsMenuEntry(ToolsMenuEntry& entry) { m_toolsMenuEntry = &entry; }

    // Shows a help file found; empty: the desktop's viewer.
    HelpViewer helpViewer;

    // Checking as you type, for every script view.
    CheckOptions checking;

    // The switches of the documents and their windows.
    bool watchFiles = true;      // tell when another program changes an open script's file
    bool lineEndNotice = true;   // offer to convert a script's LF line ends to CR LF
    bool modifiedMarker = true;  // "*" after the title of a script with changes not saved
    // The show mode of a newly shown script window, shared by all of them
    // (show_mode::Normal or show_mode::Maximized; see CChildFrame).
    int childWindowState = show_mode::Maximized;

private:
    ProfileStore* m_profile = nullptr;
    ToolsMenuEntry* m_toolsMenuEntry = nullptr;
    std::unique_ptr<ProfileStore> m_userProfile;
    std::unique_ptr<ToolsMenuEntry> m_systemToolsMenuEntry;
};

}  // namespace kez
