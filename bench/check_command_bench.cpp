// Syntax Check in the editor against kez-check, side by side on one script.
//
// The editor's figure is the time from the command to its Check Report
// dialog standing on screen, on a script view holding the script in a shown
// window; kez-check's is the whole process, started on the same file. Each
// is the median of several runs. The goal: the editor within twice
// kez-check's time.
//
//   check_command_bench SCRIPT [RUNS]

#include "check_command.h"
#include "dialog_runner.h"
#include "kezeditorview.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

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
        return QDialog::Accepted;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SCRIPT [RUNS]\n", argv[0]);
        return 2;
    }
    const QString script = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QFile file(script);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(file.errorString()));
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
    auto* view = new CKEZEditorView(&window);
    view->setGeometry(window.rect());
    QElapsedTimer loadClock;
    loadClock.start();
    view->setBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    const double loadMs = loadClock.nsecsElapsed() / 1e6;
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QApplication::processEvents();

    TimedReport report;
    kez::setDialogRunner(&report);
    std::vector<double> editor;
    std::vector<double> whole;
    for (int i = 0; i < runs; ++i) {
        report.clock.start();
        kez::RunSyntaxCheckCommand(*view, false);
        QApplication::processEvents();
        editor.push_back(report.shownAfterMs);
        whole.push_back(report.clock.nsecsElapsed() / 1e6);
    }
    kez::setDialogRunner(nullptr);

    const double c = median(cli);
    const double e = median(editor);
    std::printf("script: %s (%lld bytes, %d lines; loaded into the view in %.0f ms)\n", argv[1],
                static_cast<long long>(bytes.size()), view->lineCount(), loadMs);
    std::printf("kez-check, whole process:          %8.1f ms (median of %d)\n", c, runs);
    std::printf("editor Syntax Check to its report: %8.1f ms (median of %d; %.1f ms to the caret at the start)\n",
                e, runs, median(whole));
    std::printf("ratio editor / kez-check: %.2f (goal: at most 2)\n", c > 0 ? e / c : 0.0);
    return 0;
}
