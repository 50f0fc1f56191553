#include "tests/checker_ui/line_sources.h"

#include "tests/support/standalone_view.h"
#include "textcore/text_buffer.h"
#include "view/kez_editor_view.h"

#include <QTest>

namespace kez::test {

ShownView::ShownView()
{
    m_window.resize(640, 360);
    m_view = new StandaloneView(&m_window);
    m_view->setGeometry(m_window.rect());
    m_window.show();
    m_exposed = QTest::qWaitForWindowExposed(&m_window);
}

namespace {

class BufferSource final : public LineSource {
public:
    EditOperations& ops() override { return m_buffer; }
    void load(const std::string& bytes) override { m_buffer.setText(bytes); }

private:
    TextBuffer m_buffer;
};

class ViewSource final : public LineSource {
public:
    EditOperations& ops() override { return *m_shown.view(); }
    void load(const std::string& bytes) override { m_shown.view()->setBytes(bytes); }

private:
    ShownView m_shown;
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
