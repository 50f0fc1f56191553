// The text core side by side with the plain ways of doing the same on a
// std::string: opening the 1,000,000-line script (file read included) against
// read(2) into a string, Replace All of 100,000 occurrences against one pass
// over a string, saving against write(2) and fsync, and the line and position
// queries and edits of the editor at the start, middle and end.
//
//   textcore_bench [--benchmark_filter=...]   (writes its scripts to $TMPDIR)

#include "bench/replace_workload.h"
#include "bench/script_generator.h"
#include "textcore/document_editor.h"
#include "textcore/text_document.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using kez::DocumentEditor;
using kez::TextDocument;

std::string tempPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

const std::string& scriptBytes()
{
    static const std::string text = kez::bench::makeScript(1'000'000, 8);
    return text;
}

const std::string& scriptPath()
{
    static const std::string path = [] {
        std::string p = tempPath("kez_textcore_bench_1m.kez");
        writeFile(p, scriptBytes());
        return p;
    }();
    return path;
}

const std::string& longLinePath()
{
    static const std::string path = [] {
        std::string p = tempPath("kez_textcore_bench_line.kez");
        writeFile(p, std::string(50'000'000, 'x') + "\r\n");
        return p;
    }();
    return path;
}

std::size_t heapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::string readWithRead(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    ::fstat(fd, &st);
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return bytes;
}

// ---------------------------------------------------------------- opening

void Open_Document(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        TextDocument doc;
        if (!doc.loadFile(path).ok())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc.lineCount());
        state.PauseTiming();
        // The memory the open took, against the file's size.
        state.counters["memory_per_byte"] =
            static_cast<double>(heapInUse() - before) / static_cast<double>(doc.size());
        state.counters["lines"] = doc.lineCount();
        state.ResumeTiming();
    }
}

void Open_ReadIntoString(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        std::string bytes = readWithRead(path);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_Open_Script_Document(benchmark::State& state) { Open_Document(state, scriptPath()); }
void BM_Open_Script_ReadIntoString(benchmark::State& state) { Open_ReadIntoString(state, scriptPath()); }
void BM_Open_50MBLine_Document(benchmark::State& state) { Open_Document(state, longLinePath()); }
void BM_Open_50MBLine_ReadIntoString(benchmark::State& state) { Open_ReadIntoString(state, longLinePath()); }

// ------------------------------------------------------------ Replace All

using kez::bench::kReplaceFind;
using kez::bench::kReplaceWith;

const std::string& replaceScript()
{
    static const std::string text = kez::bench::makeReplaceScript();
    return text;
}

void BM_ReplaceAll_Document(benchmark::State& state)
{
    DocumentEditor editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.setBytes(std::string_view(replaceScript()));
        state.ResumeTiming();
        const int count = editor.replaceAll(kReplaceFind, kReplaceWith, true);
        benchmark::DoNotOptimize(count);
        state.counters["replaced"] = count;
    }
}

void BM_ReplaceAll_OnePassOverString(benchmark::State& state)
{
    const std::string& text = replaceScript();
    for (auto _ : state) {
        std::string out;
        const int count = kez::bench::replaceInString(text, kReplaceFind, kReplaceWith, out);
        benchmark::DoNotOptimize(out.data());
        state.counters["replaced"] = count;
    }
}

// -------------------------------------------------------------------- save

// The script, edited here and there, so that it is held in more pieces.
void loadEdited(TextDocument& doc)
{
    doc.loadFile(scriptPath());
    for (int i = 0; i < 1000; ++i)
        doc.replace(i * 17'000, 0, "(x)", TextDocument::EditKind::Step);
}

void BM_Save_Document(benchmark::State& state)
{
    TextDocument doc;
    loadEdited(doc);
    const std::string path = tempPath("kez_textcore_bench_save.kez");
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (!doc.save(fd))
            state.SkipWithError("save failed");
        ::close(fd);
    }
    ::unlink(path.c_str());
}

void BM_Save_WriteAndFsync(benchmark::State& state)
{
    TextDocument doc;
    loadEdited(doc);
    const std::string bytes = doc.bytes();
    const std::string path = tempPath("kez_textcore_bench_save.kez");
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ::fsync(fd);
        ::close(fd);
    }
    ::unlink(path.c_str());
}

// ------------------------------------------------- queries and keystrokes

DocumentEditor& loadedEditor()
{
    static DocumentEditor* editor = [] {
        auto* e = new DocumentEditor;
        e->loadFile(scriptPath());
        return e;
    }();
    return *editor;
}

// Where in the text: 0 start, 1 middle, 2 end.
int placeOf(const DocumentEditor& e, int where)
{
    return where == 0 ? 0 : where == 1 ? e.textLength() / 2 : e.textLength();
}

void BM_Query_LineFromChar(benchmark::State& state)
{
    DocumentEditor& e = loadedEditor();
    const int pos = placeOf(e, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(e.lineFromChar(pos));
}

void BM_Query_LineIndex(benchmark::State& state)
{
    DocumentEditor& e = loadedEditor();
    const int line = e.lineFromChar(placeOf(e, static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(e.lineIndex(line));
}

void BM_Query_LineLength(benchmark::State& state)
{
    DocumentEditor& e = loadedEditor();
    const int pos = placeOf(e, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(e.lineLength(pos));
}

void BM_Query_SetSelGetSel(benchmark::State& state)
{
    DocumentEditor& e = loadedEditor();
    const int pos = placeOf(e, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        e.setSel(pos, pos);
        benchmark::DoNotOptimize(e.getSel());
        e.setSel(0, 0);
    }
}

// A typed character and its undo, at the start, middle or end.
void BM_Edit_KeystrokeAndUndo(benchmark::State& state)
{
    DocumentEditor& e = loadedEditor();
    const int pos = placeOf(e, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        e.setSel(pos, pos);
        e.typeText("x");
        e.undo();
    }
}

// The snapshot a checker thread takes of the text.
void BM_Snapshot(benchmark::State& state)
{
    DocumentEditor& e = loadedEditor();
    for (auto _ : state)
        benchmark::DoNotOptimize(e.snapshot());
}

// A keystroke at the end of a 50 MB line.
void BM_Edit_KeystrokeAtTheEndOf50MBLine(benchmark::State& state)
{
    DocumentEditor e;
    e.loadFile(longLinePath());
    const int pos = e.lineLength(0);
    for (auto _ : state) {
        e.setSel(pos, pos);
        e.typeText("x");
        benchmark::DoNotOptimize(e.lineLength(pos));
        e.undo();
    }
}

}  // namespace

// The pairs side by side, each the core first, then the plain way.
BENCHMARK(BM_Open_Script_Document)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_Script_ReadIntoString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_50MBLine_Document)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_50MBLine_ReadIntoString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll_Document)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll_OnePassOverString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_Document)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_WriteAndFsync)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query_LineFromChar)->DenseRange(0, 2);
BENCHMARK(BM_Query_LineIndex)->DenseRange(0, 2);
BENCHMARK(BM_Query_LineLength)->DenseRange(0, 2);
BENCHMARK(BM_Query_SetSelGetSel)->DenseRange(0, 2);
BENCHMARK(BM_Edit_KeystrokeAndUndo)->DenseRange(0, 2);
BENCHMARK(BM_Edit_KeystrokeAtTheEndOf50MBLine);
BENCHMARK(BM_Snapshot);

BENCHMARK_MAIN();
