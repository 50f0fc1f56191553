// Replace All of 100,000 occurrences in a 40 MB, 1,000,000-line script:
// the script view's Replace All (with the repaint that follows it) side by
// side with one pass over a std::string of the same bytes (goal: at most
// 2 times).

#include "view/find_replace.h"
#include "view/kez_editor_view.h"
#include "view/view_services.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

constexpr int kLines = 1'000'000;
constexpr const char* kFind = "tally";
constexpr const char* kReplace = "total";

// 40-byte lines (CR LF included); every tenth holds the search word once.
std::string benchScript()
{
    std::string text;
    text.reserve(static_cast<std::size_t>(kLines) * 40);
    for (int i = 0; i < kLines; ++i) {
        if (i % 10 == 0)
            text += "\t(++ tally) ; counts the notes seen\r\n";
        else
            text += "\t(insert 0 1 NOTE 60 100 96 ) ; a note\r\n";
    }
    return text;
}

// The yardstick: one pass over a std::string of the same bytes, building
// the replaced text (the least any Replace All can do).
void String_SinglePass(benchmark::State& state)
{
    const std::string script = benchScript();
    const std::string_view what = kFind;
    const std::string_view with = kReplace;
    for (auto _ : state) {
        std::string out;
        out.reserve(script.size());
        int count = 0;
        std::size_t from = 0;
        for (std::size_t at = script.find(what); at != std::string::npos; at = script.find(what, from)) {
            out.append(script, from, at - from);
            out += with;
            from = at + what.size();
            ++count;
        }
        out.append(script, from, std::string::npos);
        benchmark::DoNotOptimize(out.data());
        state.counters["replaced"] = count;
    }
}

// The script view's Replace All, as the Replace dialog's button runs it.
void ScriptView_ReplaceAll(benchmark::State& state)
{
    kez::ViewServices services;
    CKEZEditorView view(services);
    view.resize(800, 600);
    view.show();
    const std::string script = benchScript();
    for (auto _ : state) {
        state.PauseTiming();
        view.setBytes(script);
        QApplication::processEvents();
        state.ResumeTiming();
        const int count = kez::replaceAll(view, services, kFind, kReplace, true);
        view.viewport()->repaint();
        state.counters["replaced"] = count;
    }
}

}  // namespace

BENCHMARK(ScriptView_ReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(String_SinglePass)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
