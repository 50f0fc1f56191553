// F5 in the real editor: the accelerator reaches the active script view, and
// the real, modal Check Report dialog comes up with the script report.

#include "checker_ui/check_dialogs.h"
#include "tests/app/app_fixture.h"
#include "view/dialog_runner.h"
#include "view/report_edit.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace kez;
using namespace kez::test;

namespace {

// The check dialogs run in their real modal loop here, answered by a watcher.
class CheckInMainWindow : public AppFixture {
protected:
    void answer(AppServices& services) override
    {
        AppFixture::answer(services);
        services.dialogs = &m_modal;
    }

    // The active script view with the focus, in the main window made active
    // so that keys reach it; null when either is missing.
    CKEZEditorView* focusedView()
    {
        CKEZEditorView* view = frame().GetActiveView();
        if (!view)
            return nullptr;
        frame().activateWindow();
        view->setFocus();
        return QTest::qWaitForWindowActive(&frame()) ? view : nullptr;
    }

private:
    ModalDialogRunner m_modal;
};

// Waits (in the modal dialog's own loop) for the dialog, notes what it shows
// and presses its default button. Gives up after the timeout, so a dialog
// that never comes, or never closes, fails the test instead of hanging it.
struct ModalWatcher {
    QString title;
    QString text;
    bool seen = false;
    QTimer timer;
    QElapsedTimer clock;
    std::function<void(CheckTextDialog&)> look;  // while the dialog is up
    Qt::Key answer = Qt::Key_Return;

    explicit ModalWatcher(int timeoutMs)
    {
        clock.start();
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this, timeoutMs] {
            if (auto* d = qobject_cast<CheckTextDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                title = d->windowTitle();
                text = d->GetTextBox()->toPlainText();
                if (look)
                    look(*d);
                QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, answer);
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
    CKEZEditorView* view = focusedView();
    ASSERT_NE(view, nullptr) << "no script view, or the main window never became active";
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

// Grabs the editor with a Syntax Debug step on screen, for a look, when
// KEZ_GRAB_DIR names a folder.
TEST_F(CheckInMainWindow, GrabDebugStepForReview)
{
    const QString dir = qEnvironmentVariable("KEZ_GRAB_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set KEZ_GRAB_DIR to grab the editor";
    QByteArray text = "(int n)\r\n";
    for (int i = 1; i < 60; ++i)
        text += "(= n " + QByteArray::number(i) + (i == 30 ? " k" : "") + ")\r\n";
    ASSERT_EQ(start({script(QStringLiteral("steps.kez"), text)}), CKEZEditorApp::StartResult::Started);
    frame().resize(900, 640);
    CKEZEditorView* view = focusedView();
    ASSERT_NE(view, nullptr) << "no script view, or the main window never became active";
    view->setSel(view->lineIndex(30), view->lineIndex(30));
    prompts.answers = {UserPrompts::Answer::Yes};

    ModalWatcher watcher(5000);
    watcher.answer = Qt::Key_Escape;
    watcher.look = [&](CheckTextDialog& d) {
        QTest::qWait(50);
        QPixmap shot = frame().grab();
        QPainter p(&shot);
        p.drawPixmap(d.frameGeometry().topLeft() - frame().frameGeometry().topLeft(), d.grab());
        p.end();
        EXPECT_TRUE(shot.save(dir + QStringLiteral("/debug_step.png")));
    };
    QTest::keyClick(view, Qt::Key_F7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.timer.isActive(); }, 6000));
    EXPECT_TRUE(watcher.seen);
    EXPECT_TRUE(watcher.text.startsWith(QStringLiteral("Line 31\n")));
}

}  // namespace
