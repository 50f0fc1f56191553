// The checker engine on generated scripts: throughput, the cost of many
// declared names, and growth with the text.

#include "bench/script_generator.h"
#include "checker/analysis.h"
#include "checker/checker.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void checkScript(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        kez::CheckResult result = kez::checkText(text);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["ns_per_byte"] = benchmark::Counter(
        static_cast<double>(text.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A realistic script of range(0) lines with 8 declared names.
void BM_RealisticScript(benchmark::State& state)
{
    const std::string text = kez::bench::makeScript(state.range(0), 8);
    checkScript(state, text);
}
BENCHMARK(BM_RealisticScript)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// 1,000,000 lines whose operands use range(0) declared names: the time per
// byte must not grow with the number of names.
void BM_DeclaredNames(benchmark::State& state)
{
    const std::string text = kez::bench::makeScript(1000000, state.range(0));
    checkScript(state, text);
    state.counters["names"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_DeclaredNames)->Arg(10)->Arg(1000)->Arg(100000)->Arg(150000)->Unit(benchmark::kMillisecond);

// The same script with line reports built for every line (Syntax Debug, --lines).
void BM_WithLineReports(benchmark::State& state)
{
    const std::string text = kez::bench::makeScript(state.range(0), 8);
    for (auto _ : state) {
        std::size_t total = 0;
        kez::CheckResult result = kez::checkText(text, [&](long long, const std::string& r) { total += r.size(); });
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_WithLineReports)->Arg(250000)->Unit(benchmark::kMillisecond);

// A script that is all faults: every word undefined, so the reports grow
// with the text.
void BM_AllFaults(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "(foo bar baz) (= x y)\r\n";
    checkScript(state, text);
}
BENCHMARK(BM_AllFaults)->Unit(benchmark::kMillisecond);

// analyse(): the same run, keeping the declared names for the tokens of
// any range of lines.
void BM_Analyse(benchmark::State& state)
{
    const std::string text = kez::bench::makeScript(1000000, state.range(0));
    for (auto _ : state) {
        kez::Analysis analysis = kez::analyse(text);
        benchmark::DoNotOptimize(analysis);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["names"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Analyse)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond);

// The tokens of one screen page (60 lines) near the end of the 1,000,000-line
// script, as a view asks for them: where the page starts is known (At), or
// found by a pass over the text.
void BM_TokensOfAPage(benchmark::State& state)
{
    const std::string text = kez::bench::makeScript(1000000, state.range(0));
    const kez::Analysis analysis = kez::analyse(text);
    const long long first = 999000;
    const bool known = state.range(1) != 0;
    const std::size_t start = kez::lineStartOffset(text, first);
    for (auto _ : state) {
        std::vector<kez::Token> tokens = known
            ? kez::tokensOfLinesAt(std::string_view(text).substr(start), analysis, first, 60)
            : kez::tokensOfLines(text, analysis, first, first + 60);
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["names"] = static_cast<double>(state.range(0));
}
// The same page read again and again through one reader, as repaints do.
void BM_TokensOfAPageAgain(benchmark::State& state)
{
    const std::string text = kez::bench::makeScript(1000000, state.range(0));
    const kez::Analysis analysis = kez::analyse(text);
    const long long first = 999000;
    const std::string_view page = std::string_view(text).substr(kez::lineStartOffset(text, first));
    kez::TokenReader reader(analysis);
    for (auto _ : state) {
        std::vector<kez::Token> tokens = reader.tokensAt(page, first, 60);
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["names"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_TokensOfAPageAgain)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_TokensOfAPage)
    ->Args({10, 1})
    ->Args({100000, 1})
    ->Args({10, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
