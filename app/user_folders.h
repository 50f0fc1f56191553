#pragma once
// The user's base folders of the XDG layout (the cache for save backups, the
// state for crash recovery), from their environment variables: Qt 6.4 knows
// no state folder, and its test mode moves the cache.

#include <QString>

namespace kez {

// $XDG_CACHE_HOME/kez-editor, by default ~/.cache/kez-editor.
QString userCacheFolder();
// $XDG_STATE_HOME/kez-editor, by default ~/.local/state/kez-editor.
QString userStateFolder();

}  // namespace kez
