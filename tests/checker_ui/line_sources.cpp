#include "line_sources.h"
#include "standalone_view.h"

#include "kezeditorview.h"
#include "text_buffer.h"

#include <QTest>

namespace kez::test {

namespace {

class BufferSource final : public LineSource {
public:
    EditOperations& ops() override { return m_buffer; }
    void load(const std::string& bytes) override { m_buffer.setText(bytes); }

private:
    TextBuffer m_buffer;
};

// A script view in a shown window, so that scrolling is real.
class ViewSource final : public LineSource {
public:
    ViewSource()
    {
        m_window.resize(640, 360);
        m_view = new kez::test::StandaloneView(&m_window);
        m_view->setGeometry(m_window.rect());
        m_window.show();
        (void)QTest::qWaitForWindowExposed(&m_window);
    }
    EditOperations& ops() override { return *m_view; }
    void load(const std::string& bytes) override { m_view->setBytes(bytes); }

private:
    QWidget m_window;
    CKEZEditorView* m_view;
};

}  // namespace

std::vector<SourceFactory> lineSources()
{
    return {
        {"TextBuffer", [] { return std::unique_ptr<LineSource>(new BufferSource); }},
        {"ScriptView", [] { return std::unique_ptr<LineSource>(new ViewSource); }},
    };
}

}  // namespace kez::test
