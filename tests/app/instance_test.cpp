// The real kez-editor as a whole process, and the hand-over of a second
// start's file to the running editor over the user's private channel.

#include "tests/app/app_fixture.h"

#include "app/single_instance.h"

#include <QDialog>
#include <QProcess>
#include <QTimer>
#include <QSettings>

#include <functional>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kez;
using namespace kez::test;

namespace {

class InstanceTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(m_config.isValid());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
    void TearDown() override
    {
        AppFixture::TearDown();
        qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
    }

    QProcessEnvironment childEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("QT_QPA_PLATFORMTHEME");
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        env.insert("XDG_CONFIG_HOME", m_config.path());
        return env;
    }

    // Runs kez-editor with args while this process's event loop keeps running
    // (it may be the editor the child talks to).
    int runEditor(const QStringList& args, QByteArray* out = nullptr, const QString& workDir = {},
                  const std::optional<QProcessEnvironment>& environment = std::nullopt)
    {
        QProcess p;
        p.setProcessEnvironment(environment ? *environment : childEnvironment());
        if (!workDir.isEmpty())
            p.setWorkingDirectory(workDir);
        p.start(QStringLiteral(KEZ_EDITOR_PATH), args);
        EXPECT_TRUE(p.waitForStarted(10000));
        QElapsedTimer t;
        t.start();
        while (p.state() != QProcess::NotRunning && t.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            p.waitForFinished(20);
        }
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "kez-editor did not end";
            return -1;
        }
        if (out)
            *out = p.readAllStandardOutput();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // A socket bound at the channel's path, as another editor makes it; -1
    // on failure.
    static int bindChannel(int type, sockaddr_un& addr)
    {
        const QString path = SingleInstance::socketPath();
        const int fd = path.isEmpty() ? -1 : ::socket(AF_UNIX, type, 0);
        if (fd < 0)
            return -1;
        addr = sockaddr_un{};
        addr.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(path);
        std::memcpy(addr.sun_path, encoded.constData(), size_t(encoded.size()));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // Starts the in-process editor as the running one, listening on the channel.
    void startListening()
    {
        CKEZEditorApp::Options options;
        options.quitWhenClosed = false;
        app = std::make_unique<CKEZEditorApp>(options);
        answer(app->GetServices());
        ASSERT_EQ(app->InitInstance({}), CKEZEditorApp::StartResult::Started);
        flush();
    }

    // A client of the channel written by hand: connects and sends request,
    // then shuts its sending side when asked. -1 when it cannot connect.
    static int sendRequest(const QByteArray& request, bool halfClose)
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(SingleInstance::socketPath());
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
            || ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size()) {
            if (fd >= 0)
                ::close(fd);
            return -1;
        }
        if (halfClose)
            ::shutdown(fd, SHUT_WR);
        return fd;
    }
    // What the running editor (this process) answers on fd: its one byte,
    // 0 when it closed the connection without one, -1 when it said nothing.
    int answerOn(int fd, int ms = 2000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            char c = 0;
            const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
            if (n == 1)
                return c;
            if (n == 0)
                return 0;
        }
        return -1;
    }

    QTemporaryDir m_runtime;
    QTemporaryDir m_config;
    QByteArray m_savedRuntime;
};

TEST_F(InstanceTest, TheProgramStartsShowsItsWindowAndStoresItsStateAtExit)
{
    const QString song = script("song.kez");
    QByteArray out;
    EXPECT_EQ(runEditor({"--quit-after-show", song}, &out), 0);
    EXPECT_TRUE(out.contains("shown"));
    QSettings stored(m_config.filePath("Velloway/KEZ Editor.conf"), QSettings::IniFormat);
    EXPECT_EQ(stored.value("Recent File List/File1").toString(), song);
    EXPECT_EQ(stored.value("Settings/WindowPos").toString().split(u',').size(), 10);
    EXPECT_EQ(stored.value("Settings/Window State").toInt(), 3);
}

TEST_F(InstanceTest, TheProgramTellsItsVersionAndHelpWithoutADisplay)
{
    QByteArray out;
    EXPECT_EQ(runEditor({"--version"}, &out), 0);
    EXPECT_EQ(out, "KEZ Editor 1.0\n");
    // In a terminal with no display (no X server to reach), as over ssh.
    QProcessEnvironment noDisplay = childEnvironment();
    noDisplay.insert("QT_QPA_PLATFORM", "xcb");
    noDisplay.remove("DISPLAY");
    noDisplay.remove("WAYLAND_DISPLAY");
    EXPECT_EQ(runEditor({"--version"}, &out, {}, noDisplay), 0);
    EXPECT_EQ(out, "KEZ Editor 1.0\n");
    EXPECT_EQ(runEditor({"-platform", "xcb", "--help"}, &out, {}, noDisplay), 0);
    EXPECT_TRUE(out.contains("[script.kez]")) << out.toStdString();
    EXPECT_FALSE(out.contains("quit-after-show"));
}

TEST_F(InstanceTest, ASecondStartHandsItsFileToTheRunningEditor)
{
    startListening();
    ASSERT_TRUE(app->GetSingleInstance());
    const QString song = script("song.kez");
    EXPECT_EQ(runEditor({song}), 0);  // the second start ends at once, with success
    flush();
    EXPECT_EQ(titles(), (QStringList{"KEZ1", "song"}));
    // Handed over again: the open document comes to the front, no second window.
    EXPECT_EQ(runEditor({song}), 0);
    flush();
    EXPECT_EQ(titles(), (QStringList{"KEZ1", "song"}));
    // A relative path is the second start's, made absolute there.
    QFile::copy(song, m_config.filePath("tune.kez"));
    EXPECT_EQ(runEditor({"tune.kez"}, nullptr, m_config.path()), 0);
    flush();
    EXPECT_EQ(titles(), (QStringList{"KEZ1", "song", "tune"}));
}

TEST_F(InstanceTest, TheChannelIsTheUsersAlone)
{
    startListening();
    const QString folder = SingleInstance::channelFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.startsWith(m_runtime.path()));
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
    ASSERT_EQ(::stat(QFile::encodeName(SingleInstance::socketPath()).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(InstanceTest, AFolderOthersCanEnterIsNotUsed)
{
    const QByteArray folder = QFile::encodeName(m_runtime.filePath("kez-editor"));
    ASSERT_EQ(::mkdir(folder.constData(), 0770), 0);
    ::chmod(folder.constData(), 0770);
    EXPECT_TRUE(SingleInstance::channelFolder().isEmpty());
    SingleInstance instance;
    EXPECT_EQ(instance.start({}), SingleInstance::Role::Alone);
}

TEST_F(InstanceTest, AStaleSocketFromACrashedRunDoesNotStopTheStart)
{
    // A socket file that nobody listens on, as a killed editor leaves it.
    sockaddr_un addr;
    const int fd = bindChannel(SOCK_STREAM, addr);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(SingleInstance::socketPath()));

    startListening();
    EXPECT_TRUE(frame().isVisible());
    const QString song = script("song.kez");
    EXPECT_EQ(runEditor({song}), 0);
    flush();
    EXPECT_EQ(titles(), (QStringList{"KEZ1", "song"}));
}

TEST_F(InstanceTest, ABusyRunningEditorKeepsItsChannel)
{
    // An editor that listens but does not take the request in time (busy
    // loading, or a dialog hung): the new start runs on its own and leaves
    // the running editor's socket where it is.
    sockaddr_un addr;
    const int busy = bindChannel(SOCK_STREAM | SOCK_NONBLOCK, addr);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::listen(busy, 8), 0);

    SingleInstance second;
    second.setTimeout(200);
    EXPECT_EQ(second.start({script("song.kez")}), SingleInstance::Role::Alone);

    // The busy editor still owns the channel: a later start reaches it too,
    // beside the request it did not take.
    const int probe = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    EXPECT_EQ(::connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    int waiting = 0;
    for (int fd; (fd = ::accept(busy, nullptr, nullptr)) >= 0; ++waiting)
        ::close(fd);
    EXPECT_EQ(waiting, 2);
    ::close(probe);
    ::close(busy);
}

TEST_F(InstanceTest, StartsWhileTheRunningEditorTakesNoConnectionsNeverWaitForGood)
{
    // Its queue of waiting connections fills up; every later start still
    // ends its attempt within the time-out and runs on its own.
    sockaddr_un addr;
    const int stuck = bindChannel(SOCK_STREAM, addr);
    ASSERT_GE(stuck, 0);
    ASSERT_EQ(::listen(stuck, 1), 0);
    for (int i = 0; i < 5; ++i) {
        SingleInstance start;
        start.setTimeout(100);
        EXPECT_EQ(start.start({}), SingleInstance::Role::Alone) << i;
    }
    ::close(stuck);
}

TEST_F(InstanceTest, OneRequestGivesAtMostOneMessageNamingEveryFileNotOpened)
{
    startListening();
    const QString song = script("song.kez");
    QByteArray request;
    QStringList missing;
    for (int i = 0; i < 82; ++i) {
        missing << dirPath(QStringLiteral("missing-%1.kez").arg(i));
        request += missing.back().toUtf8() + '\0';
    }
    request += song.toUtf8() + '\0' + '\0';
    const int fd = sendRequest(request, false);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(answerOn(fd), 'k');
    ::close(fd);
    flush();
    ASSERT_EQ(prompts.messages.size(), 1u);
    const QString& text = prompts.messages[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot open %1.").arg(missing[0]))) << text.toStdString();
    EXPECT_TRUE(text.contains(missing[7])) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("And 74 more."))) << text.toStdString();
    EXPECT_EQ(titles(), (QStringList{"KEZ1", "song"}));

    // One file that cannot be opened: its own message, as ever.
    prompts.messages.clear();
    const int again = sendRequest(missing[0].toUtf8() + '\0' + '\0', false);
    EXPECT_EQ(answerOn(again), 'k');
    ::close(again);
    flush();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text.section(u'\n', 0, 0), QStringLiteral("Cannot open %1.").arg(missing[0]));
}

TEST_F(InstanceTest, ACompleteRequestFollowedByAHalfCloseIsServed)
{
    startListening();
    const QString song = script("song.kez");
    struct Case {
        QByteArray request;
        bool halfClose;
        int answer;
    };
    const Case cases[] = {
        {song.toUtf8() + '\0' + '\0', true, 'k'},
        {QByteArray(1, '\0'), true, 'k'},
        {song.toUtf8() + '\0', true, 0},  // not complete: dropped at the close
        {song.toUtf8(), true, 0},
    };
    for (const Case& c : cases) {
        const int fd = sendRequest(c.request, c.halfClose);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(answerOn(fd), c.answer) << c.request.toStdString();
        ::close(fd);
    }
    flush();
    EXPECT_EQ(titles(), (QStringList{"KEZ1", "song"}));
}

// The window behind a modal dialog takes no commands: a file handed over
// meanwhile waits until the last modal dialog has closed, and then opens in
// front, as any hand-over does.
TEST_F(InstanceTest, AFileHandedOverWhileAModalDialogIsUpOpensWhenTheLastOneCloses)
{
    startListening();
    const QString song = script("song.kez");
    QStringList whileBothUp, whileTheOuterIsUp;
    bool activeWhileUp = true;
    QDialog outer(&frame());
    QDialog inner(&outer);
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, &inner, [&] {
            const int fd = sendRequest(song.toUtf8() + '\0' + '\0', false);
            EXPECT_EQ(answerOn(fd), 'k');  // the second start is answered at once
            ::close(fd);
            flush();
            whileBothUp = titles();
            activeWhileUp = frame().isActiveWindow();
            inner.reject();
        });
        inner.exec();
        flush();
        whileTheOuterIsUp = titles();
        outer.reject();
    });
    outer.exec();
    EXPECT_EQ(whileBothUp, QStringList{"KEZ1"});
    EXPECT_FALSE(activeWhileUp);
    EXPECT_EQ(whileTheOuterIsUp, QStringList{"KEZ1"});
    flush();
    EXPECT_EQ(titles(), (QStringList{"KEZ1", "song"}));
    ASSERT_TRUE(frame().GetActiveDocument());
    EXPECT_EQ(frame().GetActiveDocument()->GetTitle(), "song");
    EXPECT_TRUE(frame().isActiveWindow());
}

TEST_F(InstanceTest, WhileClosingNoHandOverIsTaken)
{
    startListening();
    modify(docs()[0]);
    const QString song = script("song.kez");
    // Inside the exit question a second start comes: it finds nobody
    // listening and becomes the running editor itself.
    struct DuringTheQuestion final : ScriptedPrompts {
        std::function<void()> whileAsked;
        Answer messageBox(const QString& text, Buttons buttons, Icon icon) override
        {
            if (whileAsked)
                whileAsked();
            return ScriptedPrompts::messageBox(text, buttons, icon);
        }
    } asking;
    std::unique_ptr<SingleInstance> second;
    bool listenedWhileAsked = true;
    auto closeAndCancel = [&] {
        asking.answers = {UserPrompts::Answer::Cancel};
        app->GetServices().prompts = &asking;
        EXPECT_FALSE(frame().close());
        app->GetServices().prompts = &prompts;
    };

    // Cancelled with nobody else there, the channel comes back.
    asking.whileAsked = [&] { listenedWhileAsked = app->GetSingleInstance()->isListening(); };
    closeAndCancel();
    EXPECT_FALSE(listenedWhileAsked);
    EXPECT_TRUE(app->GetSingleInstance()->isListening());

    asking.whileAsked = [&] {
        listenedWhileAsked = app->GetSingleInstance()->isListening();
        second = std::make_unique<SingleInstance>();
        second->setTimeout(300);
        EXPECT_EQ(second->start({song}), SingleInstance::Role::Primary);
    };
    closeAndCancel();
    EXPECT_FALSE(listenedWhileAsked);
    EXPECT_EQ(titles(), QStringList{"KEZ1"});
    // The second start listens now: this editor, its close cancelled, stays
    // on its own.
    EXPECT_FALSE(app->GetSingleInstance()->isListening());
    EXPECT_TRUE(second->isListening());
}

TEST_F(InstanceTest, SimultaneousClientsAreLimited)
{
    startListening();
    // Connections that never send their request.
    std::vector<int> idle;
    for (int i = 0; i < 20; ++i) {
        const int fd = sendRequest(QByteArray(), false);
        ASSERT_GE(fd, 0);
        idle.push_back(fd);
        QCoreApplication::processEvents();  // accepted before the queue fills
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    int closedAtOnce = 0;
    for (int fd : idle) {
        char c;
        if (::recv(fd, &c, 1, MSG_DONTWAIT) == 0)
            ++closedAtOnce;
        ::close(fd);
    }
    EXPECT_EQ(closedAtOnce, 4);
}

}  // namespace
