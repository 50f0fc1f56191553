// Crash recovery: the unsaved text of a running editor that is killed is
// offered at the next start and comes back as a modified document; entries
// follow their documents (none for unmodified ones, gone when saved or
// closed); only entries of editors that have ended are offered.

#include "tests/app/app_fixture.h"

#include "app/crash_recovery.h"
#include "view/kez_editor_view.h"

#include <QDir>
#include <QProcess>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kez;
using namespace kez::test;

namespace {

class RecoveryTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(m_state.isValid());
        m_savedState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_state.path()));
    }
    void TearDown() override
    {
        AppFixture::TearDown();
        qputenv("XDG_STATE_HOME", m_savedState);
    }

    static QString folder() { return CrashRecovery::folder(); }
    static QStringList entries()
    {
        return QDir(folder()).entryList({QStringLiteral("*.kezr")}, QDir::Files, QDir::Name);
    }
    static mode_t modeOf(const QString& path)
    {
        struct stat st{};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 0777;
    }
    // Lets the recovery timers fire and the writes finish.
    void settle(int ms = 150)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        app->GetCrashRecovery()->waitForWrites();
    }
    void startFast(const QStringList& files = {})
    {
        ASSERT_EQ(start(files), CKEZEditorApp::StartResult::Started);
        app->GetCrashRecovery()->setDelays(20, 100);
    }
    static void type(CKEZEditorDoc* doc, const std::string& text)
    {
        CKEZEditorView* view = doc->GetView();
        view->setSel(view->textLength(), view->textLength());
        view->replaceSel(text, true);
    }
    // An entry as an editor that ran as owner ("<pid>.<start time>") left it.
    void leaveEntry(const QString& owner, const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(folder());
        QFile f(folder() + u'/' + owner + QStringLiteral(".1.kezr"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("KEZ-RECOVERY 1\npath " + path.toUtf8().toPercentEncoding("/") + "\ntitle t\ntime "
                + QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1() + "\n\n" + bytes);
    }
    static QString goneOwner()
    {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(0);
        ::waitpid(pid, nullptr, 0);
        return QString::number(pid) + QStringLiteral(".1");
    }

    QTemporaryDir m_state;
    QByteArray m_savedState;
};

TEST_F(RecoveryTest, AKilledEditorsUnsavedTextIsRecoveredAtTheNextStart)
{
    const QString song = script("song.kez", "(old)\r\n");
    QTemporaryDir config;
    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("QT_QPA_PLATFORMTHEME");
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("XDG_STATE_HOME", m_state.path());
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(KEZ_TYPING_EDITOR_PATH), {song, "(typed)"});
    ASSERT_TRUE(editor.waitForStarted(10000));
    QElapsedTimer t;
    t.start();
    while (!editor.readAllStandardOutput().contains("typed") && t.elapsed() < 20000)
        editor.waitForReadyRead(100);
    // Typing has paused: the text is kept within about two seconds.
    t.restart();
    while (entries().isEmpty() && t.elapsed() < 6000)
        QTest::qWait(50);
    ASSERT_EQ(entries().size(), 1) << "nothing kept after " << t.elapsed() << " ms";
    const QString entry = entries().front();
    EXPECT_TRUE(entry.startsWith(QString::number(editor.processId()) + u'.'));
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(folder() + u'/' + entry), 0600u);

    editor.kill();  // SIGKILL
    ASSERT_TRUE(editor.waitForFinished(10000));
    EXPECT_EQ(editor.exitStatus(), QProcess::CrashExit);

    prompts.answers = {UserPrompts::Answer::Yes};
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("Recover unsaved changes to %1 from ").arg(song)))
        << prompts.messages[0].text.toStdString();
    EXPECT_TRUE(prompts.messages[0].text.endsWith(u'?'));
    ASSERT_EQ(titles(), (QStringList{"KEZ1", "song"}));
    CKEZEditorDoc* doc = docs()[1];
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), song);
    EXPECT_EQ(doc->GetView()->bytes(), "(old)\r\n(typed)");
    QFile onDisk(song);
    ASSERT_TRUE(onDisk.open(QIODevice::ReadOnly));
    EXPECT_EQ(onDisk.readAll(), "(old)\r\n");
    // The recovered text is one step over the file's.
    doc->GetView()->undoEdit();
    EXPECT_EQ(doc->GetView()->bytes(), "(old)\r\n");
    // The killed editor's entry is gone; this editor keeps its own.
    app->GetCrashRecovery()->waitForWrites();
    for (const QString& name : entries())
        EXPECT_FALSE(name.startsWith(QString::number(editor.processId()) + u'.')) << name.toStdString();
}

TEST_F(RecoveryTest, AnEntryIsKeptOnlyWhileTheScriptIsModified)
{
    const QString song = script("song.kez", "(old)\r\n");
    startFast({song});
    CKEZEditorDoc* doc = docs()[0];
    settle();
    EXPECT_TRUE(entries().isEmpty()) << "an unmodified script";

    type(doc, "a");
    settle();
    ASSERT_EQ(entries().size(), 1);
    QFile kept(folder() + u'/' + entries().front());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray text = kept.readAll();
    EXPECT_TRUE(text.contains("path " + song.toUtf8().toPercentEncoding("/") + '\n'));
    EXPECT_TRUE(text.endsWith("\n\n(old)\r\na"));

    doc->OnFileSave();
    settle();
    EXPECT_TRUE(entries().isEmpty()) << "saved";

    type(doc, "b");
    settle();
    EXPECT_EQ(entries().size(), 1);
    doc->GetView()->undoEdit();  // back to what is on disk
    settle();
    EXPECT_TRUE(entries().isEmpty()) << "undone";

    type(doc, "c");
    settle();
    EXPECT_EQ(entries().size(), 1);
    prompts.answers = {UserPrompts::Answer::No};
    app->GetDocTemplate()->FrameOf(doc)->close();
    flush();
    settle();
    EXPECT_TRUE(entries().isEmpty()) << "closed without saving";

    // An untitled script has no path.
    app->OnFileNew();
    type(docs().back(), "new");
    settle();
    ASSERT_EQ(entries().size(), 1);
    QFile untitled(folder() + u'/' + entries().front());
    ASSERT_TRUE(untitled.open(QIODevice::ReadOnly));
    EXPECT_TRUE(untitled.readAll().contains("\npath \n"));
}

TEST_F(RecoveryTest, OnlyEntriesOfEndedEditorsAreOffered)
{
    const QString song = script("song.kez", "(old)\r\n");
    leaveEntry(QStringLiteral("1."), song, "(of a running editor)");  // process 1 always runs
    leaveEntry(goneOwner(), song, "(discarded)");
    leaveEntry(goneOwner(), QString(), "(kept for later)");
    prompts.answers = {UserPrompts::Answer::No, UserPrompts::Answer::Cancel};
    startFast();
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("Recover unsaved changes to %1 from ").arg(song)));
    EXPECT_TRUE(prompts.messages[1].text.startsWith(
        QStringLiteral("Recover unsaved changes to an untitled script from ")));
    EXPECT_EQ(titles(), QStringList{"KEZ1"});
    // The running editor's entry stays as it was; the discarded one is
    // gone; the one kept for later waits, claimed by this editor.
    const QStringList left = entries();
    ASSERT_EQ(left.size(), 2) << left.join(u' ').toStdString();
    EXPECT_TRUE(left.contains(QStringLiteral("1..1.kezr")));
    prompts.messages.clear();
    app->OfferRecovery();
    EXPECT_TRUE(prompts.messages.empty()) << "claimed by a running editor: this one";
}

}  // namespace
