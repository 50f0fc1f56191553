// The writing help's completion list on the 1,000,000-line script: opened
// on an empty word and narrowed one typed character at a time, with the
// script's declared names from one check.

#include "analysis.h"
#include "completion.h"
#include "script_generator.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_CompletionNarrowing(benchmark::State& state)
{
    const std::string script = kez::bench::makeScript(1000000, state.range(0));
    const kez::DeclaredNames names(kez::analyse(script).declarations);
    const std::string typed = "count1";
    const auto prefixLength = static_cast<std::size_t>(state.range(1));
    const std::string prefix = typed.substr(0, prefixLength);
    std::size_t items = 0;
    for (auto _ : state) {
        const auto list = kez::completionItems(prefix, kez::CompletionPlace::Operand, names, 500000,
                                               kez::PromptLanguage::UsEnglish);
        items = list.items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = static_cast<double>(items);
}
// Declared names 8 and 100,000; the typed word "", "c", "co", ... "count1".
BENCHMARK(BM_CompletionNarrowing)->ArgsProduct({{8, 100000}, {0, 1, 2, 3, 6}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
