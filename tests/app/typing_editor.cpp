// The editor as the program starts it, which then types text into the script
// given on its command line and keeps running: a running editor with unsaved
// work, for the crash-recovery test to kill.
//   typing_editor SCRIPT TEXT

#include "app/kez_editor_app.h"
#include "app/main_frame.h"
#include "view/kez_editor_view.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velloway"));
    QCoreApplication::setApplicationName(QStringLiteral("KEZ Editor"));
    if (argc != 3)
        return 2;
    CKEZEditorApp::Options options;
    options.singleInstance = false;
    CKEZEditorApp editor(options);
    if (editor.InitInstance({QString::fromLocal8Bit(argv[1])}) != CKEZEditorApp::StartResult::Started)
        return 1;
    const std::string text = argv[2];
    QTimer::singleShot(0, &app, [&editor, text] {
        CKEZEditorView* view = editor.GetMainFrame()->GetActiveView();
        if (!view)
            std::exit(3);
        view->setSel(view->textLength(), view->textLength());
        view->replaceSel(text, true);
        std::puts("typed");
        std::fflush(stdout);
    });
    return app.exec();
}
