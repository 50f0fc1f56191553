// kez-lsp on the paths a client takes: the diagnostics of a 10,000-line
// script once the quiet time after the last change has passed, and
// completion requests on the 1,000,000-line script. Every request goes
// through the message layer as the client's bytes would, and the answer is
// framed as it would be written.

#include "bench/script_generator.h"
#include "lsp/connection.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using kez::lsp::Clock;
using kez::lsp::Json;

const std::string kUri = "file:///bench.kez";

struct Session {
    std::string out;
    kez::lsp::Connection connection{[this](std::string_view b) { out += b; }, {std::chrono::milliseconds(200), 20000}};
    Clock::time_point now{};
    int id = 0;

    void send(const Json& message) { connection.feed(kez::lsp::frame(message.dump()), now); }
    void open(const std::string& bytes)
    {
        send({{"jsonrpc", "2.0"}, {"id", ++id}, {"method", "initialize"}, {"params", {{"capabilities",
              {{"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", true}}}}}}}}}}}});
        // The script's bytes are ASCII: its text for the client is the same.
        send({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
              {"params", {{"textDocument", {{"uri", kUri}, {"languageId", "kez"}, {"version", 1}, {"text", bytes}}}}}});
        out.clear();
    }
    void change(long long line, long long character, const std::string& text, int version)
    {
        const Json at = {{"line", line}, {"character", character}};
        send({{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
              {"params", {{"textDocument", {{"uri", kUri}, {"version", version}}},
                          {"contentChanges", {{{"range", {{"start", at}, {"end", at}}}, {"text", text}}}}}}});
    }
    void complete(long long line, long long character)
    {
        send({{"jsonrpc", "2.0"}, {"id", ++id}, {"method", "textDocument/completion"},
              {"params", {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", line}, {"character", character}}}}}});
    }
};

// Typing on a middle line, then the diagnostics when the quiet time is up:
// the time from the end of the quiet time to the framed publishDiagnostics.
void diagnosticsAfterDebounce(benchmark::State& state, const std::string& script)
{
    Session s;
    s.open(script);
    const long long line = state.range(0) / 2;
    int version = 1;
    std::size_t diagnostics = 0;
    for (auto _ : state) {
        s.change(line, 0, " ", ++version);
        s.now += std::chrono::milliseconds(200);
        const auto start = std::chrono::steady_clock::now();
        s.connection.server().publishDue(s.now);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        diagnostics = s.out.size();
        s.out.clear();
    }
    state.counters["bytes_out"] = static_cast<double>(diagnostics);
}

void BM_DiagnosticsAfterDebounce(benchmark::State& state)
{
    diagnosticsAfterDebounce(state, kez::bench::makeScript(state.range(0), 8));
}
BENCHMARK(BM_DiagnosticsAfterDebounce)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same script with a fault on most lines ("Note.Vel" misspelt).
void BM_DiagnosticsAfterDebounceManyFaults(benchmark::State& state)
{
    std::string script = kez::bench::makeScript(state.range(0), 8);
    for (std::size_t at = script.find("Note.Vel"); at != std::string::npos; at = script.find("Note.Vel", at))
        script.replace(at, 8, "NoteVelo");
    for (std::size_t at = script.find("Now"); at != std::string::npos; at = script.find("Now", at))
        script.replace(at, 3, "Nov");
    diagnosticsAfterDebounce(state, script);
}
BENCHMARK(BM_DiagnosticsAfterDebounceManyFaults)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A completion request in the middle of the 1,000,000-line script with
// range(0) declared names: an operand prefix after a typed "(= ".
void BM_CompletionOn1MLines(benchmark::State& state)
{
    Session s;
    s.open(kez::bench::makeScript(1000000, state.range(0)));
    const long long line = 500000;
    s.change(line, 0, "(= co", 2);
    s.complete(line, 5);  // the first request checks the script once
    s.out.clear();
    std::size_t answer = 0;
    for (auto _ : state) {
        s.complete(line, 5);
        answer = s.out.size();
        s.out.clear();
    }
    state.counters["bytes_out"] = static_cast<double>(answer);
}
BENCHMARK(BM_CompletionOn1MLines)->Arg(8)->Arg(100000)->Unit(benchmark::kMillisecond);

// A keystroke and the completion request that follows it, after "(":
// the change (line index and all) and the answer.
void BM_TypeAndCompleteOn1MLines(benchmark::State& state)
{
    Session s;
    s.open(kez::bench::makeScript(1000000, 8));
    const long long line = 500000;
    s.change(line, 0, "(", 2);
    s.complete(line, 1);
    int version = 2;
    long long column = 1;
    const std::string word = "insert";
    for (auto _ : state) {
        s.change(line, column, std::string(1, word[static_cast<std::size_t>(column - 1) % word.size()]), ++version);
        ++column;
        s.complete(line, column);
        s.out.clear();
        if (column > 6) {
            state.PauseTiming();
            const Json from = {{"line", line}, {"character", 1}};
            const Json to = {{"line", line}, {"character", column}};
            s.send({{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
                    {"params", {{"textDocument", {{"uri", kUri}, {"version", ++version}}},
                                {"contentChanges", {{{"range", {{"start", from}, {"end", to}}}, {"text", ""}}}}}}});
            column = 1;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TypeAndCompleteOn1MLines)->Unit(benchmark::kMillisecond);

// The semantic tokens of the whole 1,000,000-line script, as a client asks
// for them when it opens the script.
void BM_SemanticTokensOn1MLines(benchmark::State& state)
{
    Session s;
    s.open(kez::bench::makeScript(1000000, 8));
    std::size_t answer = 0;
    for (auto _ : state) {
        s.send({{"jsonrpc", "2.0"}, {"id", ++s.id}, {"method", "textDocument/semanticTokens/full"},
                {"params", {{"textDocument", {{"uri", kUri}}}}}});
        answer = s.out.size();
        s.out.clear();
    }
    state.counters["bytes_out"] = static_cast<double>(answer);
}
BENCHMARK(BM_SemanticTokensOn1MLines)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
