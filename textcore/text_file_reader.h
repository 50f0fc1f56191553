#pragma once
// Reading a script file whole into a text: the bytes go once into memory
// taken for the file's size before anything is read, and the line index is
// made from them in one pass that also notes LFs alone
// (TextSnapshot::hasBareLineFeeds).

#include "textcore/available_memory.h"
#include "textcore/text_snapshot.h"

#include <string>

namespace kez {

enum class TextLoadStatus {
    Loaded,
    TooLarge,     // above TextSnapshot::kMaxTextSize: "The file is too large ..."
    OutOfMemory,  // the memory for it could not be had
    ReadError,    // error holds errno
};

struct TextLoad {
    TextLoadStatus status = TextLoadStatus::Loaded;
    int error = 0;
    TextSnapshot text;  // the bytes read, when loaded
    bool ok() const { return status == TextLoadStatus::Loaded; }
};

// Reads from fd's current offset to its end (a regular file, a pipe, a
// device). Never throws: running out of memory is OutOfMemory, and so is a
// text without room (roomForText), rather than the kernel ending the process
// as the pages are written.
TextLoad readTextFrom(int fd, MemoryProbe available = &availableMemory);
// The same for the file at path.
TextLoad readTextFile(const std::string& path, MemoryProbe available = &availableMemory);

}  // namespace kez
