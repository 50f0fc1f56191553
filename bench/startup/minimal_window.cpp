// The yardstick for kez-editor's start-up: the least a Qt Widgets program
// does to show one empty main window. It prints the same line as
// kez-editor --quit-after-show when first shown, then ends. With --menu the
// window also has a menu bar with one menu, the least that needs a font: it
// shows what reading the system's fonts adds to any window with text. With
// --editor-widgets the window holds the widgets kez-editor's first window has
// (a menu bar of eight menus, a toolbar of 18 buttons, a status bar of six
// panes, one maximized script window with a FreeMono text view), built as
// plainly as Qt allows and with none of the program's own work: what those
// widgets cost Qt itself.

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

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

void addEditorWidgets(QMainWindow& w)
{
    const QSize avail = QGuiApplication::primaryScreen()->availableGeometry().size();
    w.resize(avail.width() * 3 / 4, avail.height() * 3 / 4);

    // kez-editor's document menu bar: its menus and the number of items in each.
    const std::pair<const char*, int> menus[] = {{"&File", 9}, {"&Edit", 13}, {"&View", 2}, {"F&ormat", 4},
                                                 {"&Insert", 0}, {"&Options", 1}, {"&Window", 3}, {"&Help", 4}};
    for (const auto& [title, items] : menus) {
        QMenu* menu = w.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 0; i < items; ++i)
            menu->addAction(QStringLiteral("&Item %1\tCtrl+%1").arg(i));
    }

    auto* toolbar = w.addToolBar(QStringLiteral("Toolbar"));
    toolbar->setIconSize(QSize(16, 15));
    QPixmap picture(16, 15);
    picture.fill(Qt::darkBlue);
    for (int i = 0; i < 24; ++i) {
        if (i % 4 == 3)
            toolbar->addSeparator();
        else
            toolbar->addAction(QIcon(picture), QStringLiteral("Button %1").arg(i))->setStatusTip(QStringLiteral("Tip"));
    }

    QStatusBar* bar = w.statusBar();
    bar->addWidget(new QLabel(QStringLiteral("Ready")), 1);
    for (const char* text : {"Line      ", "Auto Indent      ", "CAP", "NUM", "SCRL"}) {
        auto* pane = new QLabel;
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(text)) + 12);
        bar->addPermanentWidget(pane);
    }

    auto* area = new QMdiArea;
    w.setCentralWidget(area);
    auto* view = new QPlainTextEdit;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamily(QStringLiteral("FreeMono"));
    view->setFont(font);
    view->setTabStopDistance(view->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);
    QMdiSubWindow* child = area->addSubWindow(view);
    child->setWindowTitle(QStringLiteral("KEZ1"));
    child->showMaximized();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window w;
    if (QCoreApplication::arguments().contains(QStringLiteral("--menu")))
        w.menuBar()->addMenu(QStringLiteral("&File"));
    if (QCoreApplication::arguments().contains(QStringLiteral("--editor-widgets")))
        addEditorWidgets(w);
    w.show();
    return app.exec();
}
