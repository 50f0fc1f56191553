// Replace All of 100,000 occurrences in a 40 MB, 1,000,000-line script:
// the script view's Replace All (with the repaint that follows it) side by
// side with one pass over a std::string of the same bytes (goal: at most
// 2 times).

#include "bench/replace_workload.h"
#include "bench/widget_bench.h"
#include "view/find_replace.h"
#include "view/kez_editor_view.h"
#include "view/view_services.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using kez::bench::kReplaceFind;
using kez::bench::kReplaceWith;

// The yardstick: one pass over a std::string of the same bytes, building
// the replaced text (the least any Replace All can do).
void String_SinglePass(benchmark::State& state)
{
    const std::string script = kez::bench::makeReplaceScript();
    for (auto _ : state) {
        std::string out;
        const int count = kez::bench::replaceInString(script, kReplaceFind, kReplaceWith, out);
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
    const std::string script = kez::bench::makeReplaceScript();
    for (auto _ : state) {
        state.PauseTiming();
        view.setBytes(script);
        QApplication::processEvents();
        state.ResumeTiming();
        const int count = kez::replaceAll(view, services, kReplaceFind, kReplaceWith, true);
        view.viewport()->repaint();
        state.counters["replaced"] = count;
    }
}

}  // namespace

BENCHMARK(ScriptView_ReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(String_SinglePass)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    kez::bench::useOffscreenUnlessNamed();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
