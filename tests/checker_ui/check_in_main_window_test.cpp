// F5 in the real editor: the accelerator reaches the active script view, and
// the real, modal Check Report dialog comes up with the script report.

#include "app_fixture.h"
#include "check_dialogs.h"
#include "report_edit.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace kez;
using namespace kez::test;

namespace {

using CheckInMainWindow = AppFixture;

// Waits (in the modal dialog's own loop) for the dialog, notes what it shows
// and presses its default button. Gives up after the timeout, so a dialog
// that never comes, or never closes, fails the test instead of hanging it.
struct ModalWatcher {
    QString title;
    QString text;
    bool seen = false;
    QTimer timer;
    QElapsedTimer clock;

    explicit ModalWatcher(int timeoutMs)
    {
        clock.start();
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this, timeoutMs] {
            if (auto* d = qobject_cast<CheckTextDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                title = d->windowTitle();
                text = d->textBox()->toPlainText();
                QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Return);
                timer.stop();
            } else if (clock.elapsed() > timeoutMs) {
                if (QWidget* w = QApplication::activeModalWidget())
                    w->close();
                timer.stop();
            }
        });
        timer.start();
    }
};

TEST_F(CheckInMainWindow, F5ShowsTheReportOfTheActiveScript)
{
    const QString path = script(QStringLiteral("faults.kez"), "(int n)\r\n(= n k)\r\n(foo)");
    ASSERT_EQ(start({path}), CKEZEditorApp::StartResult::Started);
    CKEZEditorView* view = frame().activeView();
    ASSERT_NE(view, nullptr);
    frame().activateWindow();
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    view->setSel(9, 9);
    const std::string before = view->bytes();

    ModalWatcher watcher(5000);
    QTest::keyClick(view, Qt::Key_F5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.timer.isActive(); }, 6000));

    ASSERT_TRUE(watcher.seen) << "no Check Report dialog came up";
    EXPECT_EQ(watcher.title, QStringLiteral("Syntax Check Report"));
    EXPECT_EQ(watcher.text, QStringLiteral("!!! WARNING !!!\n\nUndefined variable k in (=) function on line 2\n\n"
                                           "!!! WARNING !!!\n\nUnrecognised function (foo) on line 3\n\n"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(view->getSel(), (Selection{0, 0}));
    EXPECT_EQ(view->bytes(), before);
    EXPECT_FALSE(view->isModified());
}

}  // namespace
