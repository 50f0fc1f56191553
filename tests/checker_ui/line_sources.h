#pragma once
// The line sources a check run is tested on.

#include "textcore/edit_operations.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kez::test {

class LineSource {
public:
    virtual ~LineSource() = default;
    virtual EditOperations& ops() = 0;
    // Replaces the text, as opening a file with these bytes would.
    virtual void load(const std::string& bytes) = 0;
};

struct SourceFactory {
    const char* name;
    std::unique_ptr<LineSource> (*make)();
};

inline void PrintTo(const SourceFactory& f, std::ostream* os) { *os << f.name; }

std::vector<SourceFactory> lineSources();

}  // namespace kez::test
