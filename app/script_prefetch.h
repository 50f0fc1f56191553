#pragma once
// The script named on the command line, read and indexed on a thread of its
// own while the program builds its windows, so that opening a large script
// at start-up costs little more than starting without one.
//
// The prefetched text is used only when the file is still the one that was
// read: the same path, size and modification time as when it was read.

#include <QDateTime>
#include <QString>

#include "textcore/text_snapshot.h"

#include <optional>

namespace kez {

// Starts reading path (called once, first thing in main()).
void prefetchScript(const QString& path);
// The text read for path, when the file's size and modification time are
// still those it had when it was read; waits for the read to end. Each
// prefetched text is handed out once.
std::optional<TextSnapshot> takePrefetchedScript(const QString& path, qint64 size, const QDateTime& modified);

}  // namespace kez
