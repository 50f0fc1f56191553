#pragma once
// How much more memory this process may take before the system, or a memory
// control group it runs in, has none left. A file's text is measured against
// it before it is read: with overcommit a reservation of any size succeeds,
// and running out shows only when the pages are first written, as the
// kernel's out-of-memory killer ending the process.

#include <optional>
#include <string_view>

namespace kez {

// MemAvailable and SwapFree of /proc/meminfo together, or less where a memory
// control group of this process, or one above it, leaves less room; none
// when none of it could be read.
std::optional<long long> availableMemory();

// How much memory is left to take (availableMemory(), or a test's figure;
// none given: not asked).
using MemoryProbe = std::optional<long long> (*)();

// Whether a text of bytes read from a file may be taken into memory now:
// one under 1 MiB always (without asking), a larger one when it fits in what
// available says is left.
bool roomForText(long long bytes, MemoryProbe available = &availableMemory);

// The parts, apart for tests.

// MemAvailable + SwapFree (a missing SwapFree counts as none) of a text in
// /proc/meminfo's form, in bytes; none without MemAvailable.
std::optional<long long> meminfoAvailable(std::string_view meminfo);
// A control group's room: its limit ("max" or a count of bytes, as in
// memory.max or memory.limit_in_bytes) less its usage (memory.current or
// memory.usage_in_bytes), of which the page cache that is not in use
// (total_inactive_file, or inactive_file, of memory.stat) can be given back;
// none for no limit or a text that is no number.
std::optional<long long> controlGroupRoom(std::string_view limit, std::string_view usage, std::string_view stat);
// Whether the text of a file of bytes, with its line index, fits in
// available; an unknown amount is taken to fit.
bool textFitsInMemory(long long bytes, std::optional<long long> available);

}  // namespace kez
