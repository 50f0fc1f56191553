// kez-editor: the KEZ Editor program.

#include "app/kez_editor_app.h"
#include "app/program_style.h"
#include "app/script_prefetch.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>

#include <string_view>

namespace {

// The names the profile store and the desktop know the program by.
void nameTheProgram()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velloway"));
    QCoreApplication::setApplicationName(QStringLiteral("KEZ Editor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KEZ_VERSION));
}

void describeCommandLine(QCommandLineParser& parser, const QCommandLineOption& quitAfterShow)
{
    parser.setApplicationDescription(QStringLiteral("KEZ Editor, an editor for KEZ scripts."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("script"), QStringLiteral("The script to open."),
                                 QStringLiteral("[script.kez]"));
    parser.addOption(quitAfterShow);
}

// Whether the command line asks only for the help or the version text, which
// a terminal without a display gets too.
bool asksForTextOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help" || arg == "-help" || arg == "-?" || arg == "-v" || arg == "--version")
            return true;
    }
    return false;
}

QCommandLineOption quitAfterShowOption()
{
    QCommandLineOption option(QStringLiteral("quit-after-show"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

}  // namespace

int main(int argc, char** argv)
{
    if (asksForTextOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        nameTheProgram();
        QCommandLineParser parser;
        describeCommandLine(parser, quitAfterShowOption());
        // The options of the Qt GUI (-platform, -display) mean nothing here.
        parser.parse(QCoreApplication::arguments());
        if (parser.isSet(QStringLiteral("help")))
            parser.showHelp();  // ends the program
        parser.showVersion();
    }
    // The script named on the command line is read while Qt starts.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') {
            kez::prefetchScript(QFile::decodeName(argv[i]));
            break;
        }
    }
    QApplication app(argc, argv);
    QApplication::setStyle(new kez::ProgramStyle);
    nameTheProgram();
    QGuiApplication::setDesktopFileName(QStringLiteral("kez-editor"));

    QCommandLineParser parser;
    const QCommandLineOption quitAfterShow = quitAfterShowOption();
    describeCommandLine(parser, quitAfterShow);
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
