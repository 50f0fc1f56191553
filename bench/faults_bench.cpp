// Faults as you type on the 1,000,000-line script of make_script, side by
// side: the same keystrokes in a shown script view with checking as you type
// on and off, rounds alternating, and the longest stretch the checking holds
// the GUI thread (taking the snapshot, handing the faults over, the marks,
// the Faults list and their repaint).
//
//   build/bench/faults_bench [ROUNDS]
//
// The script gets one faulty line every 1,000 lines (1,000 faults), so that
// every keystroke near its start moves a thousand marks and every run hands
// a thousand faults to the list. A keystroke is the key event with the
// repaint it causes (the view, the margin, the list). "during a run": the
// keys are typed while a check of the whole script runs on the worker.

#include "app/faults_panel.h"
#include "bench/median.h"
#include "bench/script_generator.h"
#include "bench/widget_bench.h"
#include "checker_ui/background_check.h"
#include "checker_ui/check_options.h"
#include "view/kez_editor_view.h"
#include "view/view_services.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr long long kLines = 1'000'000;
constexpr int kFaultEvery = 1000;
constexpr int kKeysPerRound = 40;

std::string faultyScript()
{
    const std::string plain = kez::bench::makeScript(kLines, 100);
    std::string out;
    out.reserve(plain.size() + plain.size() / 100);
    long long line = 0;
    std::size_t from = 0;
    while (from < plain.size()) {
        const std::size_t end = plain.find("\r\n", from);
        const std::size_t next = end == std::string::npos ? plain.size() : end + 2;
        out.append(plain, from, next - from);
        if (++line % kFaultEvery == 0)
            out += "(fooo 1)\r\n";
        from = next;
    }
    return out;
}

using kez::bench::median;

struct Bench {
    kez::ViewServices services;
    kez::CheckOptions checking;
    CKEZEditorView view{services};
    kez::BackgroundCheck* check = nullptr;
    kez::FaultsPanel panel;
    std::vector<double> handOvers;
    std::vector<double> handOverSlices;

    // The event loop until the check is idle with the text's faults shown;
    // the longest single pass through the loop, in ms.
    double waitForCheck()
    {
        double longest = 0;
        QElapsedTimer total;
        total.start();
        while (!(check->isIdle() && check->shownRevision() == view.editor().document().revision())
               && total.elapsed() < 30000) {
            const long long shown = check->shownRevision();
            QElapsedTimer t;
            t.start();
            QApplication::processEvents(QEventLoop::AllEvents);
            const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
            longest = std::max(longest, ms);
            // The pass that took the faults over, with the repaints it asked for.
            if (check->shownRevision() != shown) {
                QElapsedTimer paint;
                paint.start();
                QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
                QApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
                handOverSlices.push_back(ms + static_cast<double>(paint.nsecsElapsed()) / 1e6);
            }
        }
        handOvers.push_back(check->lastHandOverUs());
        return longest;
    }

    // One key with the repaint it causes, in µs.
    double key(int code, const QString& text)
    {
        QElapsedTimer t;
        t.start();
        kez::bench::sendKey(view, code, Qt::NoModifier, text);
        view.viewport()->repaint();
        // The margin and the list repaint in the same pass of the loop.
        QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        return static_cast<double>(t.nsecsElapsed()) / 1e3;
    }

    // kKeysPerRound keys at the script's start ("x" typed, or Enter and
    // Backspace in turn), µs each.
    void keys(bool enter, std::vector<double>& out)
    {
        view.setSel(0, 0);
        for (int i = 0; i < kKeysPerRound; ++i) {
            if (enter)
                out.push_back(i % 2 == 0 ? key(Qt::Key_Return, QStringLiteral("\r"))
                                         : key(Qt::Key_Backspace, QStringLiteral("\b")));
            else
                out.push_back(key(Qt::Key_X, QStringLiteral("x")));
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    kez::bench::useOffscreenUnlessNamed();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    Bench b;
    b.view.resize(1000, 700);
    b.view.show();
    b.view.setBytes(faultyScript());
    b.check = new kez::BackgroundCheck(b.view, b.checking);
    b.panel.resize(600, 300);
    b.panel.show();
    b.panel.setMarks(&b.check->marks());
    QApplication::processEvents();
    b.waitForCheck();
    std::printf("script: %d lines, %d bytes, %d faults; %d rounds of %d keys, alternating\n", b.view.lineCount(),
                b.view.textLength(), b.check->marks().count(), rounds, kKeysPerRound);

    std::vector<double> typedOn, typedOff, typedDuringRun, enterOn, enterOff, slices, snapshots, runs;
    for (int r = 0; r < rounds; ++r) {
        // On: the faults shown, typing faster than the pause.
        b.checking.setCheckAsYouType(true);
        slices.push_back(b.waitForCheck());
        b.keys(false, typedOn);
        b.keys(true, enterOn);
        slices.push_back(b.waitForCheck());
        // On, with a run of the whole script under way on the worker.
        QElapsedTimer run;
        run.start();
        QElapsedTimer snapshot;
        snapshot.start();
        b.check->checkNow();
        snapshots.push_back(static_cast<double>(snapshot.nsecsElapsed()) / 1e3);
        b.keys(false, typedDuringRun);
        slices.push_back(b.waitForCheck());
        runs.push_back(static_cast<double>(run.elapsed()));
        // Off.
        b.checking.setCheckAsYouType(false);
        QApplication::processEvents();
        b.keys(false, typedOff);
        b.keys(true, enterOff);
    }

    const double on = median(typedOn), off = median(typedOff), during = median(typedDuringRun);
    const double enterOnM = median(enterOn), enterOffM = median(enterOff);
    std::printf("%-34s %10s %10s %7s\n", "keystroke at the start (median)", "on us", "off us", "on/off");
    std::printf("%-34s %10.1f %10.1f %7.2f\n", "\"x\" typed", on, off, on / off);
    std::printf("%-34s %10.1f %10.1f %7.2f\n", "Enter / Backspace", enterOnM, enterOffM, enterOnM / enterOffM);
    std::printf("%-34s %10.1f %10.1f %7.2f\n", "\"x\" typed during a run", during, off, during / off);
    std::printf("longest pass of the event loop while waiting for a check (keys' repaints pending included): %.2f ms (median of rounds %.2f ms)\n",
                *std::max_element(slices.begin(), slices.end()), median(slices));
    std::printf("the pass of the event loop that takes the faults over, repaints included: median %.2f ms, longest %.2f ms\n",
                median(b.handOverSlices), *std::max_element(b.handOverSlices.begin(), b.handOverSlices.end()));
    std::printf("handing the faults over (marks and list, without painting): median %.0f us, longest %.0f us\n",
                median(b.handOvers), *std::max_element(b.handOvers.begin(), b.handOvers.end()));
    std::printf("taking the snapshot and starting a run: median %.1f us, longest %.1f us\n", median(snapshots),
                *std::max_element(snapshots.begin(), snapshots.end()));
    std::printf("a run from start to faults shown: median %.0f ms\n", median(runs));
    return 0;
}
