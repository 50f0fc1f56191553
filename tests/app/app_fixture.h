#pragma once
// A whole editor in the test process: a temporary profile, scripted message
// boxes, file dialogs and dialogs in the editor's services, and a CKEZEditorApp that neither hands files to
// another editor nor ends the event loop when its main frame closes.

#include "app/child_frame.h"
#include "app/kez_editor_app.h"
#include "app/kez_editor_doc.h"
#include "app/kez_editor_doc_template.h"
#include "app/main_frame.h"
#include "app/profile_store.h"
#include "tests/app/answered_dialogs.h"
#include "view/kez_editor_view.h"
#include "view/user_prompts.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <QTest>
#include <QElapsedTimer>
#include <QSettings>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

// Readable strings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace kez::test {

// A dark desktop theme's palette, for grabs and colour checks.
inline QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x5d, 0xb0));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// Answers every prompt from queues and records what was asked. A prompt with
// no queued answer is answered Cancel (or an empty dialog) and counted.
class ScriptedPrompts : public UserPrompts {
public:
    struct Message {
        QString text;
        Buttons buttons;
        Icon icon;
    };

    std::deque<Answer> answers;
    std::deque<QStringList> openResults;
    std::deque<QString> saveResults;

    std::vector<Message> messages;
    std::vector<FileDialog> openDialogs;
    std::vector<FileDialog> saveDialogs;
    int unanswered = 0;

    Answer messageBox(const QString& text, Buttons buttons, Icon icon) override
    {
        messages.push_back({text, buttons, icon});
        return next(answers, buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel);
    }
    QString saveFileName(const FileDialog& dialog) override
    {
        saveDialogs.push_back(dialog);
        return next(saveResults, QString());
    }
    QStringList openFileNames(const FileDialog& dialog, bool) override
    {
        openDialogs.push_back(dialog);
        return next(openResults, QStringList());
    }
    QString existingFolder(const QString&, const QString&) override { return {}; }
    void beep() override {}

private:
    template <class T>
    T next(std::deque<T>& queued, T unansweredAs)
    {
        if (queued.empty()) {
            ++unanswered;
            return unansweredAs;
        }
        T answer = std::move(queued.front());
        queued.pop_front();
        return answer;
    }
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(m_dir.isValid());
        m_profile = std::make_unique<ProfileStore>(m_dir.filePath(QStringLiteral("profile.ini")));
    }

    void TearDown() override
    {
        app.reset();
        flush();
    }

    // The editor's services as this test answers them; called before the
    // editor starts.
    virtual void answer(AppServices& services)
    {
        services.useProfile(*m_profile);
        services.prompts = &prompts;
        services.dialogs = &dialogs;
    }

    // Starts the editor as the program would, with the command line's files.
    CKEZEditorApp::StartResult start(const QStringList& files = {}, int nCmdShow = show_mode::Normal)
    {
        CKEZEditorApp::Options options;
        options.singleInstance = false;
        options.quitWhenClosed = false;
        app = std::make_unique<CKEZEditorApp>(options);
        answer(app->GetServices());
        const auto result = app->InitInstance(files, nCmdShow);
        flush();
        return result;
    }

    // Lets deferred deletions and queued calls run.
    void flush()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // A script file in the temporary folder.
    QString script(const QString& name, const QByteArray& bytes = "(insert 0 1 NOTE 60 100 96 )\r\n")
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString dirPath(const QString& name) const { return m_dir.filePath(name); }

    ProfileStore& store() { return *m_profile; }
    CMainFrame& frame() { return *app->GetMainFrame(); }
    QList<CKEZEditorDoc*> docs() { return app->GetDocTemplate()->GetDocuments(); }
    QStringList titles()
    {
        QStringList t;
        for (CKEZEditorDoc* d : docs())
            t << d->GetTitle();
        return t;
    }
    // Makes doc modified as typing would.
    static void modify(CKEZEditorDoc* doc) { doc->SetModifiedFlag(true); }
    // The menu bar's popup of that title ("&File"), or null when the bar
    // shown has none.
    QMenu* popup(const QString& title)
    {
        for (QMenu* m : frame().GetMenuBarPopups())
            if (m->title() == title)
                return m;
        return nullptr;
    }

    ScriptedPrompts prompts;
    // Every dialog is noted by its title and cancelled, unless a test answers otherwise.
    QStringList dialogsRun;
    AnsweredDialogs dialogs{[this](QDialog& d) {
        dialogsRun << d.windowTitle();
        return int(QDialog::Rejected);
    }};
    std::unique_ptr<CKEZEditorApp> app;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ProfileStore> m_profile;
};

// Fixture, started as a first run starts: no files on the command line, so
// KEZ1 is open. For the tests that write the profile or name files before
// the start, use Fixture itself.
template <class Fixture = AppFixture>
class Started : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_EQ(this->start(), CKEZEditorApp::StartResult::Started);
    }
};

}  // namespace kez::test
