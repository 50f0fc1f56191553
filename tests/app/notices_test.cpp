// The bars above a script: its file changed or removed by another program
// (Reload, Keep my text), and line ends of LF alone (Convert to CR LF, Keep
// as it is).

#include "tests/app/app_fixture.h"

#include "app/editor_options.h"
#include "app/notice_bar.h"
#include "app/preferences_dialog.h"
#include "resources/command_ids.h"
#include "view/kez_editor_view.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>

using namespace kez;
using namespace kez::test;

namespace {

class NoticeTest : public Started<> {
protected:
    CKEZEditorDoc* open(const QString& path)
    {
        CKEZEditorDoc* doc = app->OpenDocumentFile(path);
        flush();
        return doc;
    }
    NoticeBar* bar(CKEZEditorDoc* doc, const char* name)
    {
        return app->GetDocTemplate()->FrameOf(doc)->GetNotice(QLatin1String(name));
    }
    static QStringList choices(NoticeBar* bar)
    {
        QStringList labels;
        for (QPushButton* b : bar->findChildren<QPushButton*>())
            labels << b->text();
        return labels;
    }
    void choose(NoticeBar* bar, const QString& label)
    {
        for (QPushButton* b : bar->findChildren<QPushButton*>())
            if (b->text() == label)
                b->click();
        flush();
    }
    // Waits for the file watcher's word on doc's file.
    NoticeBar* waitForDiskNotice(CKEZEditorDoc* doc, int ms = 3000)
    {
        QElapsedTimer t;
        t.start();
        while (!bar(doc, "diskNotice") && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return bar(doc, "diskNotice");
    }
    static void writeOutside(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray onDisk(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(NoticeTest, LineEndsOfLFAloneAreOfferedConversion)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool shown;
        std::string converted;
    };
    const Case cases[] = {
        {"lf", "(a)\n(b)\n", true, "(a)\r\n(b)\r\n"},
        {"mixed", "(a)\r\n(b)\n(c)", true, "(a)\r\n(b)\r\n(c)"},
        {"leading", "\n(a)\r\r\n", true, "\r\n(a)\r\r\n"},
        {"crlf", "(a)\r\n(b)\r\n", false, ""},
        {"lone-cr", "(a)\r(b)", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = script(QLatin1String(c.name) + QStringLiteral(".kez"), c.bytes);
        CKEZEditorDoc* doc = open(path);
        ASSERT_TRUE(doc);
        NoticeBar* notice = bar(doc, "lineEndNotice");
        ASSERT_EQ(notice != nullptr, c.shown);
        if (!notice)
            continue;
        EXPECT_EQ(choices(notice), (QStringList{"Convert to CR LF", "Keep as it is"}));
        choose(notice, QStringLiteral("Convert to CR LF"));
        EXPECT_FALSE(bar(doc, "lineEndNotice"));
        EXPECT_EQ(doc->GetView()->bytes(), c.converted);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(onDisk(path), c.bytes) << "the file changes only when saved";
        doc->GetView()->undoEdit();
        EXPECT_EQ(doc->GetView()->bytes(), c.bytes.toStdString()) << "one undo step";
    }

    // Kept as it is: nothing changes.
    CKEZEditorDoc* kept = open(script(QStringLiteral("kept.kez"), "(a)\n"));
    choose(bar(kept, "lineEndNotice"), QStringLiteral("Keep as it is"));
    EXPECT_FALSE(bar(kept, "lineEndNotice"));
    EXPECT_EQ(kept->GetView()->bytes(), "(a)\n");
    EXPECT_FALSE(kept->IsModified());

    // Switched off in the Editor Options: no bar.
    const auto row = std::find_if(editorSwitches().begin(), editorSwitches().end(),
                                  [](const EditorSwitch& s) { return s.entry == ProfileEntry::LineEndNotice; });
    ASSERT_NE(row, editorSwitches().end());
    row->set(app->GetServices(), false);
    CKEZEditorDoc* quiet = open(script(QStringLiteral("quiet.kez"), "(a)\n"));
    row->set(app->GetServices(), true);
    EXPECT_FALSE(bar(quiet, "lineEndNotice"));
    EXPECT_EQ(quiet->GetView()->bytes(), "(a)\n");
}

TEST_F(NoticeTest, AFileChangedElsewhereIsToldAndReloadIsOneUndoStep)
{
    const QString path = script(QStringLiteral("song.kez"), "(old)\r\n");
    CKEZEditorDoc* doc = open(path);
    ASSERT_TRUE(doc);
    EXPECT_FALSE(bar(doc, "diskNotice"));

    writeOutside(path, "(theirs, longer)\r\n");
    NoticeBar* notice = waitForDiskNotice(doc);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), QStringLiteral("%1 has been changed by another program.").arg(path));
    EXPECT_EQ(choices(notice), (QStringList{"Reload", "Keep my text"}));
    EXPECT_EQ(doc->GetView()->bytes(), "(old)\r\n") << "never reloaded without the user";
    choose(notice, QStringLiteral("Reload"));
    EXPECT_EQ(doc->GetView()->bytes(), "(theirs, longer)\r\n");
    EXPECT_FALSE(doc->IsModified());
    doc->GetView()->undoEdit();
    EXPECT_EQ(doc->GetView()->bytes(), "(old)\r\n");

    // Our own save is no change from elsewhere.
    doc->OnFileSave();
    QTest::qWait(400);
    EXPECT_FALSE(waitForDiskNotice(doc, 300));
    EXPECT_EQ(onDisk(path), "(old)\r\n");

    // Kept: the user's text stays, and Save still asks before replacing theirs.
    doc->GetView()->setSel(0, 0);
    doc->GetView()->replaceSel("mine", true);
    writeOutside(path, "(theirs again, longer still)\r\n");
    notice = waitForDiskNotice(doc);
    ASSERT_TRUE(notice);
    choose(notice, QStringLiteral("Keep my text"));
    EXPECT_FALSE(bar(doc, "diskNotice"));
    EXPECT_EQ(doc->GetView()->bytes(), "mine(old)\r\n");
    EXPECT_TRUE(doc->IsModified());
    prompts.answers = {UserPrompts::Answer::No};
    doc->OnFileSave();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("has been changed since it was opened or saved here")));
}

TEST_F(NoticeTest, AFileRemovedElsewhereIsToldAndKeepingMakesTheScriptModified)
{
    const QString path = script(QStringLiteral("gone.kez"), "(old)\r\n");
    CKEZEditorDoc* doc = open(path);
    ASSERT_TRUE(QFile::remove(path));
    NoticeBar* notice = waitForDiskNotice(doc);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), QStringLiteral("%1 has been deleted or moved by another program.").arg(path));
    EXPECT_EQ(choices(notice), QStringList{"Keep my text"});
    EXPECT_FALSE(doc->IsModified());
    choose(notice, QStringLiteral("Keep my text"));
    EXPECT_TRUE(doc->IsModified()) << "closing now asks to save it";
    EXPECT_EQ(doc->GetView()->bytes(), "(old)\r\n");
}

TEST_F(NoticeTest, TheEditorOptionsTurnTheWatchOffAndOn)
{
    const auto row = std::find_if(editorSwitches().begin(), editorSwitches().end(),
                                  [](const EditorSwitch& s) { return s.entry == ProfileEntry::WatchFiles; });
    ASSERT_NE(row, editorSwitches().end());
    EXPECT_STREQ(row->label, "Tell me when another program changes an open script's file");

    // Off in the profile: read at start-up.
    store().write(ProfileEntry::WatchFiles, 0);
    app.reset();
    ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    EXPECT_FALSE(row->get(app->GetServices()));
    const QString path = script(QStringLiteral("song.kez"), "(old)\r\n");
    CKEZEditorDoc* doc = open(path);
    writeOutside(path, "(theirs, longer)\r\n");
    EXPECT_FALSE(waitForDiskNotice(doc, 500));

    // On again, for the scripts already open too.
    row->set(app->GetServices(), true);
    writeOutside(path, "(theirs, longer still)\r\n");
    EXPECT_TRUE(waitForDiskNotice(doc));
}

TEST_F(NoticeTest, GrabForReview)
{
    if (qEnvironmentVariableIsEmpty("KEZ_GRAB_DIR"))
        GTEST_SKIP() << "set KEZ_GRAB_DIR to look at the bars";
    const QString path = script(QStringLiteral("song.kez"), "(insert 0 1 NOTE 60 100 96 )\n(insert 96 1 NOTE 62 100 96 )\n");
    CKEZEditorDoc* doc = open(path);
    writeOutside(path, "(changed)\r\n");
    waitForDiskNotice(doc);
    frame().resize(900, 500);
    flush();
    frame().grab().save(qEnvironmentVariable("KEZ_GRAB_DIR") + QStringLiteral("/notices.png"));
    CPreferencesDlg preferences(app->GetServices());
    preferences.UpdateData(false);
    preferences.grab().save(qEnvironmentVariable("KEZ_GRAB_DIR") + QStringLiteral("/preferences.png"));
}

}  // namespace
