// The script view at scale: a script of 1,000,000 lines (about 40 MB) in a
// shown view, side by side with a bare QPlainTextEdit doing the same.
//
//   build/bench/view_scale                 timings (Google Benchmark)
//   build/bench/view_scale --memory        peak memory of loading, view vs bare
//
// Goals: load <= 1.5x the bare setPlainText, memory <= 1.2x, save < 1 s,
// a keystroke or an Enter in the middle (with its repaint) < 16 ms, position
// conversions logarithmic.

#include "command_ids.h"
#include "kezeditordoc.h"
#include "kezeditorview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr int kLines = 1'000'000;

std::string makeScript(int lines)
{
    std::string s;
    s.reserve(static_cast<std::size_t>(lines) * 42);
    for (int i = 0; i < lines; ++i) {
        s += "\t(insert ";
        s += std::to_string(i % 9600);
        s += " 1 NOTE 60 100 96 ) ; bar ";
        s += std::to_string(i % 1000);
        s += "\r\n";
    }
    return s;
}

const std::string& script()
{
    static const std::string s = makeScript(kLines);
    return s;
}

void settle()
{
    QApplication::processEvents();
}

// ------------------------------------------------------------------ load

void BM_LoadBareSetPlainText(benchmark::State& state)
{
    const QString text = QString::fromLatin1(script().data(), static_cast<qsizetype>(script().size()));
    for (auto _ : state) {
        QPlainTextEdit edit;
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.resize(800, 600);
        edit.show();
        settle();
        edit.setPlainText(text);
        settle();
        state.PauseTiming();
        edit.hide();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(script().size()) / 1e6;
}
BENCHMARK(BM_LoadBareSetPlainText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadView(benchmark::State& state)
{
    for (auto _ : state) {
        CKEZEditorView view;
        view.resize(800, 600);
        view.show();
        settle();
        view.setBytes(script());
        settle();
    }
}
BENCHMARK(BM_LoadView)->Unit(benchmark::kMillisecond)->Iterations(3);

// ------------------------------------------------------ the loaded view

CKEZEditorView& loadedView()
{
    static CKEZEditorView* view = [] {
        auto* v = new CKEZEditorView;
        v->resize(800, 600);
        v->show();
        v->setBytes(script());
        settle();
        return v;
    }();
    return *view;
}

void BM_Save(benchmark::State& state)
{
    CKEZEditorView& view = loadedView();
    CKEZEditorDoc doc;
    doc.attachView(&view);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.kez"));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.onSaveDocument(path));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(5);

// Column 10 of a line in the middle. Each benchmark takes its own line: Qt's
// plain-text layout measures every block again when the widest line of the
// script shrinks or is split, so a line an earlier benchmark made the widest
// would measure that instead (the same in the bare widget, see Backspace).
void middleCaret(CKEZEditorView& view, int offset = 0)
{
    const int middle = view.lineIndex(kLines / 2 + offset) + 10;
    view.setSel(middle, middle);
    view.scrollCaret();
    settle();
}

void sendKey(QWidget& w, int key, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(&w, &release);
}

void BM_KeystrokeMiddle(benchmark::State& state)
{
    CKEZEditorView& view = loadedView();
    middleCaret(view);
    for (auto _ : state) {
        sendKey(view, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        settle();  // the repaint
    }
}
BENCHMARK(BM_KeystrokeMiddle)->Unit(benchmark::kMicrosecond)->Iterations(200);

// Backspace from column 10 of the middle line: the first ten stay in the
// line; the rest also join lines, which makes the joined line the widest of
// the script, and every later shrinking of the widest line makes Qt's plain
// text layout measure all blocks again (about 25 ms at 1,000,000 lines, the
// same in the bare widget).
void BM_BackspaceMiddle(benchmark::State& state)
{
    CKEZEditorView& view = loadedView();
    middleCaret(view, 10000);
    for (auto _ : state) {
        sendKey(view, Qt::Key_Backspace, Qt::NoModifier, QString());
        settle();
    }
}
BENCHMARK(BM_BackspaceMiddle)->Unit(benchmark::kMicrosecond)->Iterations(10);
BENCHMARK(BM_BackspaceMiddle)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The same on the bare widget.
void BM_BackspaceMiddleBare(benchmark::State& state)
{
    static QPlainTextEdit* edit = [] {
        auto* e = new QPlainTextEdit;
        e->setLineWrapMode(QPlainTextEdit::NoWrap);
        e->resize(800, 600);
        e->show();
        e->setPlainText(QString::fromLatin1(script().data(), static_cast<qsizetype>(script().size())));
        settle();
        return e;
    }();
    QTextCursor c(edit->document()->findBlockByNumber(kLines / 2 + 10000));
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 10);
    edit->setTextCursor(c);
    settle();
    for (auto _ : state) {
        sendKey(*edit, Qt::Key_Backspace, Qt::NoModifier, QString());
        settle();
    }
}
BENCHMARK(BM_BackspaceMiddleBare)->Unit(benchmark::kMicrosecond)->Iterations(10);
BENCHMARK(BM_BackspaceMiddleBare)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_EnterMiddle(benchmark::State& state)
{
    CKEZEditorView& view = loadedView();
    middleCaret(view, 5000);
    view.setIndentLevel(3);
    for (auto _ : state) {
        sendKey(view, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
    }
}
BENCHMARK(BM_EnterMiddle)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_IndentSelectionMiddle(benchmark::State& state)
{
    CKEZEditorView& view = loadedView();
    const int from = view.lineIndex(kLines / 2 + 20000);
    for (auto _ : state) {
        view.setSel(from, view.lineIndex(kLines / 2 + 20020));
        view.onCommand(kez::cmd::IncreaseIndent);
        settle();
    }
}
BENCHMARK(BM_IndentSelectionMiddle)->Unit(benchmark::kMicrosecond)->Iterations(100);

// ------------------------------------------------------------ positions

// Byte position to widget position and back, and the line operations, on
// scripts of growing size: the time per call grows with log n.
void BM_PositionConversions(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    CKEZEditorView view;
    view.setBytes(makeScript(lines));
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> pos(0, view.textLength());
    std::uniform_int_distribution<int> line(0, lines - 1);
    for (auto _ : state) {
        const int p = pos(rng);
        benchmark::DoNotOptimize(view.toBytePos(view.toWidgetPos(p)));
        benchmark::DoNotOptimize(view.lineFromChar(p));
        benchmark::DoNotOptimize(view.lineIndex(line(rng)));
    }
}
BENCHMARK(BM_PositionConversions)->RangeMultiplier(10)->Range(1000, kLines)->Unit(benchmark::kMicrosecond);

// --------------------------------------------------------------- memory

long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    std::string unit;
    while (status >> key) {
        if (key == field) {
            status >> value;
            return value;
        }
    }
    return -1;
}

// One load in a fresh process; prints the peak resident size in kB.
int loadForMemory(bool bare)
{
    const std::string& bytes = script();
    if (bare) {
        QPlainTextEdit edit;
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.resize(800, 600);
        edit.show();
        {
            const QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
            edit.setPlainText(text);
        }
        settle();
    } else {
        CKEZEditorView view;
        view.resize(800, 600);
        view.show();
        view.setBytes(bytes);
        settle();
    }
    std::printf("%ld\n", statusKb("VmHWM:"));
    return 0;
}

int compareMemory(const char* self)
{
    long peak[2] = {0, 0};
    for (int bare = 0; bare < 2; ++bare) {
        const std::string command = std::string(self) + (bare ? " --load-bare" : " --load-view");
        FILE* out = popen(command.c_str(), "r");
        if (!out || std::fscanf(out, "%ld", &peak[bare]) != 1)
            return 1;
        pclose(out);
    }
    std::printf("peak RSS, %d lines: view %.0f MB, bare QPlainTextEdit %.0f MB, ratio %.3f\n", kLines,
                peak[0] / 1024.0, peak[1] / 1024.0, static_cast<double>(peak[0]) / static_cast<double>(peak[1]));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    if (argc > 1 && std::string(argv[1]) == "--memory")
        return compareMemory(argv[0]);
    QApplication app(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--load-bare")
        return loadForMemory(true);
    if (argc > 1 && std::string(argv[1]) == "--load-view")
        return loadForMemory(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
