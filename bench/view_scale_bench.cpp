// The script view at scale, driven by the keys a user presses: the
// 1,000,000-line script of make_script (about 17 MB) in a shown view, and a
// script that is one line of 50 MB.
//
//   build/bench/view_scale_bench           timings (Google Benchmark)
//   build/bench/view_scale_bench --memory  resident memory after opening,
//                                          against a one-line script
//
// Each key benchmark reports two times per key press: "handled_us", the key
// event alone, and "painted_us", the key with the repaint of the viewport
// that follows it (goals: under 1 ms handled, within one 16 ms frame painted).
// The keys are pressed at the start, in the middle and at the end of the
// script, each benchmark from a freshly placed caret.

#include "app/app_services.h"
#include "app/kez_editor_doc.h"
#include "bench/script_generator.h"
#include "bench/widget_bench.h"
#include "resources/command_ids.h"
#include "view/kez_editor_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr long long kLines = 1'000'000;
constexpr std::size_t kLongLine = 50u << 20;

const std::string& script()
{
    static const std::string s = kez::bench::makeScript(kLines, 100);
    return s;
}

const std::string& longLine()
{
    static const std::string s = [] {
        std::string line;
        line.reserve(kLongLine);
        while (line.size() < kLongLine)
            line += "(insert 0 1 NOTE 60 100 96 )\t; ";
        line.resize(kLongLine);
        return line;
    }();
    return s;
}

void settle()
{
    QApplication::processEvents();
}

CKEZEditorView& shownView()
{
    static kez::ViewServices services;
    static CKEZEditorView* view = [] {
        auto* v = new CKEZEditorView(services);
        v->resize(1000, 700);
        v->show();
        settle();
        return v;
    }();
    return *view;
}

CKEZEditorView& loadedView(const std::string& bytes)
{
    CKEZEditorView& view = shownView();
    if (view.textLength() != static_cast<int>(bytes.size()) || view.isModified()) {
        view.setBytes(bytes);
        settle();
    }
    return view;
}

struct Key {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    const char* text;
};

const Key kKeys[] = {
    {"CtrlEnd", Qt::Key_End, Qt::ControlModifier, ""},
    {"CtrlHome", Qt::Key_Home, Qt::ControlModifier, ""},
    {"ShiftCtrlEnd", Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, ""},
    {"CtrlA", Qt::Key_A, Qt::ControlModifier, "\x01"},
    {"CtrlC", Qt::Key_C, Qt::ControlModifier, "\x03"},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier, ""},
    {"Keystroke", Qt::Key_X, Qt::NoModifier, "x"},
    {"Enter", Qt::Key_Return, Qt::NoModifier, "\r"},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b"},
};

enum Where { Start, Middle, End };
const char* const kWhere[] = {"start", "middle", "end"};

void placeCaret(CKEZEditorView& view, Where where, const Key& key)
{
    int pos = 0;
    switch (where) {
    case Start: pos = 0; break;
    case Middle: pos = view.lineIndex(view.lineCount() / 2) + 10; break;
    case End: pos = view.textLength(); break;
    }
    // Ctrl+C copies the selection: select the line the caret is on, and at
    // the end all of the text (the heaviest copy).
    if (std::string(key.name) == "CtrlC") {
        if (where == End)
            view.setSel(0, -1);
        else
            view.setSel(pos, view.lineIndex(view.lineFromChar(pos) + 1));
    } else {
        view.setSel(pos, pos);
    }
    view.scrollCaret();
    settle();
}

void pressKey(QWidget& w, const Key& key)
{
    kez::bench::sendKey(w, key.key, key.mods, QString::fromLatin1(key.text));
}

void BM_Key(benchmark::State& state, const std::string* bytes, const Key& key, Where where)
{
    CKEZEditorView& view = loadedView(*bytes);
    double handled = 0;
    double painted = 0;
    long long n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        placeCaret(view, where, key);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        pressKey(view, key);
        const qint64 keyNs = t.nsecsElapsed();
        view.viewport()->repaint();
        const qint64 allNs = t.nsecsElapsed();
        handled += static_cast<double>(keyNs) / 1000.0;
        painted += static_cast<double>(allNs) / 1000.0;
        ++n;
    }
    state.counters["handled_us"] = handled / static_cast<double>(n);
    state.counters["painted_us"] = painted / static_cast<double>(n);
    // Edits made here never pile up: the next benchmark loads afresh.
    view.setModified(true);
}

void registerKeys()
{
    static const std::string* lines = &script();
    for (const Key& key : kKeys)
        for (const Where where : {Start, Middle, End})
            benchmark::RegisterBenchmark((std::string("Lines1M/") + key.name + "/" + kWhere[where]).c_str(),
                                         [&key, where](benchmark::State& s) { BM_Key(s, lines, key, where); })
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(20);
    // The single 50 MB line: its end is 50 MB of cells away from its start.
    static const std::string* one = &longLine();
    for (const Key& key : kKeys)
        for (const Where where : {Start, End})
            benchmark::RegisterBenchmark((std::string("Line50MB/") + key.name + "/" + kWhere[where]).c_str(),
                                         [&key, where](benchmark::State& s) { BM_Key(s, one, key, where); })
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(10);
}

// Loading the bytes into a shown view, to its first paint.
void BM_LoadToPaint(benchmark::State& state, const std::string* bytes)
{
    CKEZEditorView& view = shownView();
    for (auto _ : state) {
        state.PauseTiming();
        view.clearText();
        settle();
        std::string copy = *bytes;
        state.ResumeTiming();
        view.setBytes(std::move(copy));
        view.viewport()->repaint();
    }
    state.counters["MB"] = static_cast<double>(bytes->size()) / 1e6;
}

void BM_Save(benchmark::State& state)
{
    CKEZEditorView& view = loadedView(script());
    kez::AppServices services;
    CKEZEditorDoc doc(services);
    doc.AttachView(&view);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.kez"));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.OnSaveDocument(path));
}

// Scrolling the 50 MB line sideways, a screen at a time, far from its start.
void BM_ScrollLongLine(benchmark::State& state)
{
    CKEZEditorView& view = loadedView(longLine());
    QScrollBar* h = view.horizontalScrollBar();
    h->setValue(h->maximum() / 2);
    settle();
    for (auto _ : state) {
        h->setValue(h->value() + h->pageStep());
        view.viewport()->repaint();
    }
}

// ---------------------------------------------------------------- memory

long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == field) {
            status >> value;
            return value;
        }
    }
    return -1;
}

// Opens a file in a shown view in a fresh process; prints the resident size in kB.
int openForMemory(const char* path)
{
    kez::AppServices services;
    CKEZEditorView view(services);
    view.resize(1000, 700);
    view.show();
    CKEZEditorDoc doc(services);
    doc.AttachView(&view);
    if (!doc.OnOpenDocument(QString::fromLocal8Bit(path)))
        return 1;
    view.viewport()->repaint();
    settle();
    std::printf("%ld\n", statusKb("VmRSS:"));
    return 0;
}

int compareMemory(const char* self)
{
    QTemporaryDir dir;
    const std::string big = dir.filePath(QStringLiteral("big.kez")).toStdString();
    const std::string small = dir.filePath(QStringLiteral("small.kez")).toStdString();
    std::ofstream(big, std::ios::binary) << script();
    std::ofstream(small, std::ios::binary) << "(int n)";
    long rss[2] = {0, 0};
    const std::string* paths[2] = {&small, &big};
    for (int i = 0; i < 2; ++i) {
        const std::string command = std::string(self) + " --open " + *paths[i];
        FILE* out = popen(command.c_str(), "r");
        if (!out || std::fscanf(out, "%ld", &rss[i]) != 1)
            return 1;
        pclose(out);
    }
    const double mb = static_cast<double>(script().size()) / (1024.0 * 1024.0);
    const double above = (rss[1] - rss[0]) / 1024.0;
    std::printf("resident after opening: one-line script %.1f MB, %lld lines (%.1f MB) %.1f MB: %.1f MB above, "
                "%.2f times the file\n",
                rss[0] / 1024.0, kLines, mb, rss[1] / 1024.0, above, above / mb);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    kez::bench::useOffscreenUnlessNamed();
    if (argc > 1 && std::string(argv[1]) == "--memory")
        return compareMemory(argv[0]);
    QApplication app(argc, argv);
    if (argc > 2 && std::string(argv[1]) == "--open")
        return openForMemory(argv[2]);
    static const std::string* lines = &script();
    static const std::string* one = &longLine();
    benchmark::RegisterBenchmark("Lines1M/LoadToPaint", [](benchmark::State& s) { BM_LoadToPaint(s, lines); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("Line50MB/LoadToPaint", [](benchmark::State& s) { BM_LoadToPaint(s, one); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("Lines1M/Save", BM_Save)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("Line50MB/ScrollSideways", BM_ScrollLongLine)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(50);
    registerKeys();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
