#pragma once
// The Editor Options: the on/off switches for what the editor adds to the
// way a script is written (the writing help and whatever comes after it),
// kept in one table so that each new switch is one row. The Preferences
// dialog opens them with its "Options..." button; each switch is a check box
// there, an integer 0 or 1 in the profile, and a flag the program reads.

#include "app/profile_store.h"

#include <QDialog>

#include <span>
#include <vector>

class QCheckBox;

namespace kez {

class AppServices;

struct EditorSwitch {
    ProfileEntry entry;  // an integer entry of the profile, 0 or 1
    const char* label;   // the check box's text
    // Where the program keeps the switch: among the services.
    bool (*get)(const AppServices& services);
    void (*set)(AppServices& services, bool on);
};

// The switches, in the order the dialog shows them.
std::span<const EditorSwitch> editorSwitches();

// The switches' values as the services hold them now, in table order.
std::vector<bool> currentEditorSwitches(const AppServices& services);
// Sets the services' switches from values (table order).
void applyEditorSwitches(AppServices& services, const std::vector<bool>& values);
// Reads every switch from the store into the services (start-up).
void readEditorSwitches(AppServices& services, const ProfileStore& store);
// Writes values (table order) to the store.
void writeEditorSwitches(ProfileStore& store, const std::vector<bool>& values);

// The "Editor Options" dialog: one check box per switch, OK and Cancel.
class EditorOptionsDialog final : public QDialog {
    Q_OBJECT

public:
    EditorOptionsDialog(const std::vector<bool>& values, QWidget* parent = nullptr);
    // The check boxes' states, in table order.
    std::vector<bool> values() const;
    QCheckBox* checkBox(std::size_t index) const { return m_boxes.at(index); }

private:
    std::vector<QCheckBox*> m_boxes;
};

}  // namespace kez
