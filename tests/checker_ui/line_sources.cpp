#include "line_sources.h"

#include "text_buffer.h"

namespace kez::test {

namespace {

class BufferSource final : public LineSource {
public:
    EditOperations& ops() override { return m_buffer; }
    void load(const std::string& bytes) override { m_buffer.setText(bytes); }

private:
    TextBuffer m_buffer;
};

}  // namespace

std::vector<SourceFactory> lineSources()
{
    return {
        {"TextBuffer", [] { return std::unique_ptr<LineSource>(new BufferSource); }},
    };
}

}  // namespace kez::test
