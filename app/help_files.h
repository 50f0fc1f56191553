#pragma once
// The help files "KEZ Editor Help.chm" and "KEZ Reference.chm" are not part of
// the program. They are looked up only in the program's own folders: beside
// the program, in its installed data folder (<prefix>/share/kez-editor) and in
// the application data folders (QStandardPaths::AppDataLocation); never in the
// current folder, so that a file planted there is never opened. A file found
// is handed to the desktop's viewer; a missing one does nothing visible.

#include <QString>
#include <QStringList>

#include <functional>

namespace kez {

inline constexpr const char* kEditorHelpFile = "KEZ Editor Help.chm";
inline constexpr const char* kReferenceHelpFile = "KEZ Reference.chm";

// The folders searched, in order (absolute paths).
QStringList helpFolders();
// The full path of fileName in the first folder that holds it, or empty.
QString findHelpFile(const QString& fileName);
// Shows the help file at path; false when it could not be shown.
using HelpViewer = std::function<bool(const QString& path)>;

// Opens fileName with viewer, or with the desktop's viewer when viewer is
// empty; false when it was not found.
bool openHelpFile(const QString& fileName, const HelpViewer& viewer = {});

}  // namespace kez
