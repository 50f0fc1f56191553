// The yardstick for kez-editor's start-up: the least a Qt Widgets program
// does to show one empty main window. It prints the same line as
// kez-editor --quit-after-show when first shown, then ends.

#include <QApplication>
#include <QMainWindow>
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
    w.show();
    return app.exec();
}
