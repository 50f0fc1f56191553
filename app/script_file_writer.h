#pragma once
// Writing a script file so that it stays the file it was: same owner, group
// and mode, a symbolic link still a link to it, a second hard link still
// sharing its bytes. No Qt: plain POSIX calls, so that it also runs in a
// child process that has dropped its rights (the tests).
//
// The usual way is a temporary file beside the script, written, synced, given
// the old file's owner, group and mode, then renamed over it: a crash or a
// full disk leaves the old bytes. Where a rename would give the name a new
// file (more than one hard link, an owner or group the process cannot give)
// or cannot be done (the folder takes no new files), the file is written in
// place instead: its old bytes are first copied to a backup in backupFolder,
// then the new bytes are written and synced; a failed write puts the old
// bytes back, and the backup goes once the file holds either whole.

#include <string>
#include <string_view>

namespace kez {

struct ScriptWriteResult {
    bool ok = false;
    bool inPlace = false;  // written in place rather than renamed over
    std::string reason;    // the system's reason when !ok
};

// Writes bytes to the file at path (the target of a symbolic link). Our own
// temporary files that an earlier, ended run left beside it are removed
// first.
ScriptWriteResult writeScriptFile(const std::string& path, std::string_view bytes, const std::string& backupFolder);

// The prefix of the temporary files made beside the file named fileName.
std::string temporaryPrefix(const std::string& fileName);

}  // namespace kez
