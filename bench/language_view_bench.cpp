// The language in the script view on the 1,000,000-line script of
// make_script (100 declared names), side by side in one run:
//
//   build/bench/language_view_bench [rounds]
//
// Keystroke: "x" then Backspace in the middle of the script, each with the
// paint of what it made out of date (the events that follow it), in set-ups
// taken in turn, round after round: "plain" (the view without the language:
// no colours, no caret line, no gutter), "off" (colouring, line numbers and
// checking as you type switched off), each of the three alone, and "on" (all
// three on: the declared names and the faults of a whole analysis, made by
// the check as you type, with faults on the page). A set-up that checks waits
// for its first run to end before it is timed, so that a round times the
// keystrokes alone (typing never pauses long enough for another run).
// Page: one repaint of a full page of coloured lines at a fresh place each
// time (the tokens read anew), and of the same page again.
// Medians of the rounds; the goal is at most 1.2 times plain for a
// keystroke with both on, and a page within one 16 ms frame.

#include "bench/median.h"
#include "bench/script_generator.h"
#include "bench/widget_bench.h"
#include "checker/analysis.h"
#include "checker_ui/background_check.h"
#include "checker_ui/check_options.h"
#include "view/kez_editor_view.h"
#include "view/line_number_gutter.h"
#include "view/token_painter.h"
#include "view/view_services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr long long kLines = 1'000'000;
constexpr int kKeysPerRound = 100;

enum Mode { Plain, Off, Numbers, Colours, Faults, On };
constexpr int kModeCount = 6;
const char* const kModes[] = {"plain", "off", "numbers only", "colours only", "faults only", "on"};

// The script with a faulty line after every fifth line around its middle,
// so that the page typed on has fault marks and underlines.
std::string withFaults(const std::string& script)
{
    std::string out;
    out.reserve(script.size() + 1000);
    long long line = 0;
    std::size_t from = 0;
    while (from < script.size()) {
        std::size_t end = script.find("\r\n", from);
        end = end == std::string::npos ? script.size() : end + 2;
        out.append(script, from, end - from);
        if (line > kLines / 2 - 30 && line < kLines / 2 + 30 && line % 5 == 0)
            out += "(frob" + std::to_string(line) + " 5)\r\n";
        from = end;
        ++line;
    }
    return out;
}

struct Bench {
    kez::ViewServices services;
    kez::CheckOptions checking;
    CKEZEditorView view{services};
    kez::TokenPainter* painter = nullptr;
    kez::LineNumberGutter* gutter = nullptr;
    kez::BackgroundCheck* check = nullptr;

    void setMode(Mode mode)
    {
        services.options.setColouring(mode == On || mode == Colours);
        services.options.setLineNumbers(mode == On || mode == Numbers);
        // As the application does: runs after a pause for the colours' names
        // even while checking is off.
        checking.setAnalysisWanted(services.options.colouring());
        checking.setCheckAsYouType(mode == On || mode == Faults);
        view.setLineFormatter(painter, mode == Plain ? nullptr : painter);
        // The first run of the set-up ends before it is timed.
        QElapsedTimer wait;
        wait.start();
        while (!check->isIdle() && wait.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
    }

    void press(int key, const char* text)
    {
        kez::bench::sendKey(view, key, Qt::NoModifier, QString::fromLatin1(text));
        // What the key made out of date is painted, as in the next frame.
        QApplication::processEvents();
    }

    // Microseconds per keystroke, over kKeysPerRound of them.
    double keystrokes()
    {
        const int pos = view.lineIndex(view.lineCount() / 2) + 10;
        view.setSel(pos, pos);
        view.scrollCaret();
        QApplication::processEvents();
        // A few keystrokes first, untimed: a set-up that waited for its check
        // starts from a thread that has slept, the others do not.
        for (int i = 0; i < kKeysPerRound / 10; ++i) {
            press(Qt::Key_X, "x");
            press(Qt::Key_Backspace, "\b");
        }
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kKeysPerRound / 2; ++i) {
            press(Qt::Key_X, "x");
            press(Qt::Key_Backspace, "\b");
        }
        return static_cast<double>(t.nsecsElapsed()) / 1e3 / kKeysPerRound;
    }

    // Microseconds for one repaint of a page: at a new place, and again.
    std::pair<double, double> page(int round)
    {
        QScrollBar* v = view.verticalScrollBar();
        v->setValue(static_cast<int>((round * 7919LL + 1000) % (kLines - 100)));
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        view.viewport()->repaint();
        const double fresh = static_cast<double>(t.nsecsElapsed()) / 1e3;
        t.restart();
        view.viewport()->repaint();
        return {fresh, static_cast<double>(t.nsecsElapsed()) / 1e3};
    }
};

using kez::bench::median;

}  // namespace

int main(int argc, char** argv)
{
    kez::bench::useOffscreenUnlessNamed();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    // A second argument: only that set-up (for a profiler).
    const int only = argc > 2 ? std::atoi(argv[2]) : -1;

    const std::string script = withFaults(kez::bench::makeScript(kLines, 100));
    Bench b;
    b.view.resize(1000, 700);
    b.view.show();
    b.view.setBytes(script);
    b.painter = new kez::TokenPainter(b.view);
    b.gutter = new kez::LineNumberGutter(b.view);
    b.painter->setAnalysis(std::make_shared<kez::Analysis>(kez::analyse(script)));
    b.check = new kez::BackgroundCheck(b.view, b.checking);
    QObject::connect(b.check, &kez::BackgroundCheck::analysed, b.painter, &kez::TokenPainter::setAnalysis);
    QApplication::processEvents();
    const int pageLines = b.view.viewport()->height() / b.view.lineHeight();

    std::vector<double> keys[kModeCount], fresh, again;
    for (int r = 0; r < rounds; ++r) {
        // The order turns each round, so that none is always first.
        for (int k = 0; k < kModeCount; ++k) {
            const Mode mode = static_cast<Mode>((r + k) % kModeCount);
            if (only >= 0 && mode != only)
                continue;
            b.setMode(mode);
            keys[mode].push_back(b.keystrokes());
        }
        b.setMode(On);
        const auto [f, a] = b.page(r);
        fresh.push_back(f);
        again.push_back(a);
    }
    b.setMode(On);
    int faultsOnPage = 0;
    {
        const int line = b.view.lineCount() / 2;
        for (const kez::FaultMark& m : b.check->marks().marks())
            faultsOnPage += m.line >= line - pageLines && m.line <= line + pageLines;
    }
    std::printf("1,000,000 lines (%.1f MB, 100 names), %d rounds of %d keystrokes, window 1000x700 (%d lines), "
                "%d faults around the keystrokes\n",
                static_cast<double>(script.size()) / 1e6, rounds, kKeysPerRound, pageLines, faultsOnPage);
    for (const Mode m : {Plain, Off, Numbers, Colours, Faults, On})
        if (!keys[m].empty())
            std::printf("keystroke %-12s  %8.1f us  (%.2f x plain)\n", kModes[m], median(keys[m]),
                        keys[Plain].empty() ? 0.0 : median(keys[m]) / median(keys[Plain]));
    {
        // The tokens of a page alone, as a paint asks for them.
        b.setMode(On);
        QImage image(100, 100, QImage::Format_ARGB32);
        QPainter p(&image);
        const int first = b.view.firstVisibleLine();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 200; ++i)
            b.painter->beginPaint(p, first, first + pageLines, 130);
        std::printf("tokens of a page: %.1f us\n", static_cast<double>(t.nsecsElapsed()) / 1e3 / 200);
    }
    std::printf("page of coloured lines: %.1f us at a new place, %.1f us again\n", median(fresh), median(again));
    return 0;
}
