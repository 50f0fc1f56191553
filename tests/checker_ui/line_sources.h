#pragma once
// The line sources a check run is tested on.

#include "textcore/edit_operations.h"

#include <QWidget>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class CKEZEditorView;

namespace kez::test {

// A script view filling a shown window of 640 x 360, so that scrolling is real.
class ShownView {
public:
    ShownView();
    CKEZEditorView* view() const { return m_view; }
    QWidget* window() { return &m_window; }
    // Whether the window was exposed within the wait.
    bool exposed() const { return m_exposed; }

private:
    QWidget m_window;
    CKEZEditorView* m_view;
    bool m_exposed;
};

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
