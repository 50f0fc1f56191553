// The yardstick for kez-editor's start-up: the least a Qt Widgets program
// does to show one empty main window. It prints the same line as
// kez-editor --quit-after-show when first shown, then ends. With --menu the
// window also has a menu bar with one menu, the least that needs a font: it
// shows what reading the system's fonts adds to any window with text.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>

namespace {

class Window : public QMainWindow {
protected:
    void showEvent(QShowEvent* e) override
    {
        QMainWindow::showEvent(e);
        if (m_shown)
            return;
        m_shown = true;
        std::fputs("kez-editor: shown\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, this, &QWidget::close);
    }

private:
    bool m_shown = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window w;
    if (QCoreApplication::arguments().contains(QStringLiteral("--menu")))
        w.menuBar()->addMenu(QStringLiteral("&File"));
    w.show();
    return app.exec();
}
