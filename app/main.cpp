// kez-editor: the KEZ Editor program.

#include "app/kez_editor_app.h"
#include "app/program_style.h"
#include "app/script_prefetch.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>

int main(int argc, char** argv)
{
    // The script named on the command line is read while Qt starts.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') {
            kez::prefetchScript(QFile::decodeName(argv[i]));
            break;
        }
    }
    QApplication app(argc, argv);
    QApplication::setStyle(new kez::ProgramStyle);
    // The profile store's names.
    QCoreApplication::setOrganizationName(QStringLiteral("Velloway"));
    QCoreApplication::setApplicationName(QStringLiteral("KEZ Editor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KEZ_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("kez-editor"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("KEZ Editor, an editor for KEZ scripts."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("script"), QStringLiteral("The script to open."),
                                 QStringLiteral("[script.kez]"));
    QCommandLineOption quitAfterShow(QStringLiteral("quit-after-show"));
    quitAfterShow.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(quitAfterShow);
    parser.process(app);

    CKEZEditorApp::Options options;
    options.quitAfterFirstShow = parser.isSet(quitAfterShow);
    CKEZEditorApp editor(options);
    switch (editor.InitInstance(parser.positionalArguments())) {
    case CKEZEditorApp::StartResult::HandedOver:
        return 0;
    case CKEZEditorApp::StartResult::Failed:
        return 1;
    case CKEZEditorApp::StartResult::Started:
        break;
    }
    return app.exec();
}
