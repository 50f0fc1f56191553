// Syntax Check in the editor against kez-check, side by side on one script.
//
// The editor's figure is the time from the command to its Check Report
// dialog standing on screen, on a script view holding the script in a shown
// window; kez-check's is the whole process, started on the same file. Each
// is the median of several runs. The goal: the editor within twice
// kez-check's time.
//
//   check_command_bench [SCRIPT [RUNS]]
//
// Without a script it checks the benchmark script of 1,000,000 generated
// lines (make_script 1000000), written to a temporary file.

#include "bench/median.h"
#include "bench/script_generator.h"
#include "bench/widget_bench.h"
#include "checker_ui/check_command.h"
#include "view/dialog_runner.h"
#include "view/kez_editor_view.h"
#include "view/user_prompts.h"
#include "view/view_services.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using kez::bench::median;

// Shows the report dialog and lets it paint, then closes it: the time to
// the report is taken once it is on screen.
class TimedReport final : public kez::DialogRunner {
public:
    QElapsedTimer clock;
    double shownAfterMs = 0;

    int run(QDialog& dialog) override
    {
        dialog.show();
        (void)QTest::qWaitForWindowExposed(&dialog);
        QApplication::processEvents();
        shownAfterMs = clock.nsecsElapsed() / 1e6;
        dialog.hide();
        return answer;
    }

    int answer = QDialog::Accepted;  // for a Debug dialog: Next Line, Rejected: Exit Debug
};

// "Yes" to the start-line question.
class StartAtCaret final : public kez::UserPrompts {
public:
    Answer messageBox(const QString&, Buttons, Icon) override { return Answer::Yes; }
    QString saveFileName(const FileDialog&) override { return {}; }
    QStringList openFileNames(const FileDialog&, bool) override { return {}; }
    QString existingFolder(const QString&, const QString&) override { return {}; }
    void beep() override {}
};

}  // namespace

int main(int argc, char** argv)
{
    kez::bench::useOffscreenUnlessNamed();
    QApplication app(argc, argv);
    QTemporaryDir work;
    QString script;
    if (argc > 1) {
        script = QString::fromLocal8Bit(argv[1]);
    } else {
        script = work.filePath(QStringLiteral("bench.kez"));
        QFile out(script);
        const std::string text = kez::bench::makeScript(1000000, 8);
        if (!out.open(QIODevice::WriteOnly) || out.write(text.data(), static_cast<qint64>(text.size())) < 0) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(script), qPrintable(out.errorString()));
            return 2;
        }
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QFile file(script);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(script), qPrintable(file.errorString()));
        return 2;
    }
    const QByteArray bytes = file.readAll();

    std::vector<double> cli;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral(KEZ_CHECK_PATH), {script});
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit) {
            std::fprintf(stderr, "kez-check did not run: %s\n", qPrintable(p.errorString()));
            return 2;
        }
        cli.push_back(t.nsecsElapsed() / 1e6);
    }

    QWidget window;
    window.resize(1000, 700);
    kez::ViewServices services;
    auto* view = new CKEZEditorView(services, &window);
    view->setGeometry(window.rect());
    QElapsedTimer loadClock;
    loadClock.start();
    view->setBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    const double loadMs = loadClock.nsecsElapsed() / 1e6;
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QApplication::processEvents();

    TimedReport report;
    services.dialogs = &report;
    std::vector<double> editor;
    std::vector<double> whole;
    for (int i = 0; i < runs; ++i) {
        report.clock.start();
        kez::runSyntaxCheckCommand(*view, services, false);
        QApplication::processEvents();
        editor.push_back(report.shownAfterMs);
        whole.push_back(report.clock.nsecsElapsed() / 1e6);
    }

    // Syntax Debug from the last line: every line before it is examined
    // first; the time to its Debug dialog, answered with Exit Debug.
    StartAtCaret yes;
    services.prompts = &yes;
    report.answer = QDialog::Rejected;
    std::vector<double> debug;
    for (int i = 0; i < runs; ++i) {
        const int last = view->lineIndex(view->lineCount() - 1);
        view->setSel(last, last);
        report.clock.start();
        kez::runSyntaxCheckCommand(*view, services, true);
        debug.push_back(report.shownAfterMs);
    }

    const double c = median(cli);
    const double e = median(editor);
    std::printf("script: %s (%lld bytes, %d lines; loaded into the view in %.0f ms)\n", qPrintable(script),
                static_cast<long long>(bytes.size()), view->lineCount(), loadMs);
    std::printf("kez-check, whole process:          %8.1f ms (median of %d)\n", c, runs);
    std::printf("editor Syntax Check to its report: %8.1f ms (median of %d; %.1f ms to the caret at the start)\n",
                e, runs, median(whole));
    std::printf("ratio editor / kez-check: %.2f (goal: at most 2)\n", c > 0 ? e / c : 0.0);
    std::printf("editor Syntax Debug from the last line to its dialog: %.1f ms (median of %d)\n", median(debug), runs);
    return 0;
}
