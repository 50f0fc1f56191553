// The completion list on the 1,000,000-line script of make_script, in a
// shown script view, driven by the keys a user presses in the middle of it:
// "(" that opens the list by itself, Ctrl+Space after a typed word, and the
// keystrokes that narrow an open list ("i", "n", "s" after "(").
//
//   build/bench/completion_bench
//
// Each benchmark reports per key "handled_us" (the key event, the list
// filled and placed) and "painted_us" (with the repaint of the view and the
// list that follows); the goal is one 16 ms frame painted. The script's
// declared names come from an analysis on a worker thread, started when the
// list opens after a change; it runs beside the measured keys, as it does
// for a user, and its time is not in the figures.

#include "bench/script_generator.h"
#include "bench/widget_bench.h"
#include "view/completion_popup.h"
#include "view/kez_editor_view.h"
#include "view/view_services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr long long kLines = 1'000'000;

void settle()
{
    QApplication::processEvents();
}

CKEZEditorView& view()
{
    static kez::ViewServices services;
    static CKEZEditorView* v = [] {
        auto* created = new CKEZEditorView(services);
        created->resize(1000, 700);
        created->show();
        created->setBytes(kez::bench::makeScript(kLines, 100));
        settle();
        return created;
    }();
    return *v;
}

kez::CompletionPopup& popup()
{
    return *view().findChild<kez::CompletionPopup*>();
}

void press(int key, Qt::KeyboardModifiers mods, const QString& text)
{
    kez::bench::sendKey(view(), key, mods, text);
}

void placeInTheMiddle()
{
    CKEZEditorView& v = view();
    const int pos = v.lineIndex(v.lineCount() / 2);
    v.setSel(pos, pos);
    v.scrollCaret();
    settle();
}

// Puts the text back as it was: the list closed, the typing undone.
void restore()
{
    press(Qt::Key_Escape, Qt::NoModifier, QString());
    while (view().isModified() && view().canUndo())
        view().undoEdit();
    settle();
}

struct Timed {
    double handled = 0;
    double painted = 0;
    long long keys = 0;

    void key(int k, Qt::KeyboardModifiers mods, const QString& text)
    {
        QElapsedTimer t;
        t.start();
        press(k, mods, text);
        const qint64 handledNs = t.nsecsElapsed();
        view().viewport()->repaint();
        if (popup().isOpen())
            popup().popup()->repaint();
        handled += static_cast<double>(handledNs) / 1000.0;
        painted += static_cast<double>(t.nsecsElapsed()) / 1000.0;
        ++keys;
    }
    void report(benchmark::State& state) const
    {
        state.counters["handled_us"] = handled / static_cast<double>(keys);
        state.counters["painted_us"] = painted / static_cast<double>(keys);
    }
};

// Times the key that opens the list, after prepare typed what comes before it.
void timeOpening(benchmark::State& state, void (*prepare)(), int key, Qt::KeyboardModifiers mods, const QString& text)
{
    Timed timed;
    for (auto _ : state) {
        state.PauseTiming();
        placeInTheMiddle();
        prepare();
        settle();
        state.ResumeTiming();
        timed.key(key, mods, text);
        state.PauseTiming();
        if (!popup().isOpen())
            state.SkipWithError("the list did not open");
        restore();
        state.ResumeTiming();
    }
    timed.report(state);
}

void BM_OpenAfterParenthesis(benchmark::State& state)
{
    timeOpening(state, [] {}, Qt::Key_ParenLeft, Qt::ShiftModifier, QStringLiteral("("));
}

void BM_OpenWithCtrlSpace(benchmark::State& state)
{
    timeOpening(
        state,
        [] {
            press(Qt::Key_E, Qt::ShiftModifier, QStringLiteral("E"));
            press(Qt::Key_V, Qt::NoModifier, QStringLiteral("v"));
        },
        Qt::Key_Space, Qt::ControlModifier, QString());
}

void BM_NarrowingKeystrokes(benchmark::State& state)
{
    Timed timed;
    for (auto _ : state) {
        state.PauseTiming();
        placeInTheMiddle();
        press(Qt::Key_ParenLeft, Qt::ShiftModifier, QStringLiteral("("));
        settle();
        state.ResumeTiming();
        for (const char c : std::string("ins"))
            timed.key(Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QLatin1Char(c)));
        state.PauseTiming();
        if (!popup().isOpen() || popup().items().empty())
            state.SkipWithError("the list closed");
        restore();
        state.ResumeTiming();
    }
    timed.report(state);
}

}  // namespace

int main(int argc, char** argv)
{
    kez::bench::useOffscreenUnlessNamed();
    QApplication app(argc, argv);
    view();
    benchmark::RegisterBenchmark("Lines1M/OpenAfterParenthesis", BM_OpenAfterParenthesis)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(30);
    benchmark::RegisterBenchmark("Lines1M/OpenWithCtrlSpace", BM_OpenWithCtrlSpace)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(30);
    benchmark::RegisterBenchmark("Lines1M/NarrowingKeystroke", BM_NarrowingKeystrokes)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
