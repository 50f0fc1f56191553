// The script document: New, Open, Save and Save As with their dialog, the
// save question before closing, byte-exact files and atomic saving.

#include "app/app_services.h"
#include "app/kez_editor_doc.h"
#include "app/profile_store.h"
#include "app/script_prefetch.h"
#include "resources/command_ids.h"
#include "view/user_prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "tests/app/file_size_limit.h"
#include "tests/support/address_space_limit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using kez::UserPrompts;

// Answers dialogs from a queue and records what was asked.
class ScriptedPrompts final : public UserPrompts {
public:
    std::deque<QString> saveAnswers;    // "" cancels
    std::deque<Answer> messageAnswers;  // default Ok
    std::vector<FileDialog> saveDialogs;
    std::vector<QString> messages;

    Answer messageBox(const QString& text, Buttons, Icon) override
    {
        messages.push_back(text);
        if (messageAnswers.empty())
            return Answer::Ok;
        const Answer a = messageAnswers.front();
        messageAnswers.pop_front();
        return a;
    }
    QString saveFileName(const FileDialog& dialog) override
    {
        saveDialogs.push_back(dialog);
        if (saveAnswers.empty())
            return {};
        const QString a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }
    QStringList openFileNames(const FileDialog&, bool) override { return {}; }
    QString existingFolder(const QString&, const QString&) override { return {}; }
    void beep() override {}
};

std::string readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    const QByteArray data = f.readAll();
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

void writeFile(const QString& path, const std::string& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

class DocumentFixture : public ::testing::Test {
protected:
    DocumentFixture()
        : store(dir.filePath(QStringLiteral("profile.ini")))
    {
        services.prompts = &prompts;
        services.useProfile(store);
        store.write(kez::ProfileEntry::ScriptFolder, folder());
        fresh();
    }

    // A new document and view, as the template makes them.
    void fresh()
    {
        doc.reset();
        view = std::make_unique<CKEZEditorView>(services);
        doc = std::make_unique<CKEZEditorDoc>(services);
        doc->AttachView(view.get());
        QObject::connect(doc.get(), &CKEZEditorDoc::recentFileUsed, [this](const QString& p) { recent.push_back(p); });
    }

    QString folder() const { return dir.path() + u'/'; }
    QString file(const QString& name) const { return name.isEmpty() ? QString() : dir.filePath(name); }
    void newDocument()
    {
        ASSERT_TRUE(doc->OnNewDocument());
        doc->SetTitle(QStringLiteral("KEZ1"));  // the template's running number
    }
    void type(const std::string& text)
    {
        view->setSel(-1, -1);
        view->setSel(view->textLength(), view->textLength());
        view->replaceSel(text, true);
    }
    // Runs one step: "type:x", "save", "save:name" (the dialog answers name,
    // "" cancels), "saveas:name".
    void step(const std::string& s)
    {
        const auto colon = s.find(':');
        const std::string verb = s.substr(0, colon);
        const QString arg = colon == std::string::npos ? QString() : QString::fromStdString(s.substr(colon + 1));
        if (verb == "type")
            return type(arg.toStdString());
        if (colon != std::string::npos)
            prompts.saveAnswers.push_back(file(arg));
        if (verb == "save")
            doc->OnFileSave();
        else if (verb == "saveas")
            doc->OnFileSaveAs();
        else
            FAIL() << "unknown step " << s;
    }

    QTemporaryDir dir;
    kez::ProfileStore store;
    ScriptedPrompts prompts;
    kez::AppServices services;
    std::unique_ptr<CKEZEditorView> view;
    std::unique_ptr<CKEZEditorDoc> doc;
    std::vector<QString> recent;
};

struct SaveCase {
    const char* name;
    const char* opened;  // "" for New, else a file made with the bytes "old"
    std::vector<std::string> steps;
    const char* path;    // expected path name (file name in the folder), "" none
    const char* title;
    bool modified;
    bool newFile;
    int dialogs;
    int messages;
    std::vector<std::pair<const char*, const char*>> files;  // name, expected contents
};

TEST_F(DocumentFixture, SaveAndSaveAsStates)
{
    const SaveCase cases[] = {
        {"new, save asks, then saves without asking", "", {"type:a", "save:first", "type:b", "save"},
         "first.kez", "first", false, false, 1, 0, {{"first.kez", "ab"}}},
        {"new, save as keeps asking at the next save", "",
         {"type:a", "saveas:one.kez", "type:b", "save:two.kez", "type:c", "save"},
         "two.kez", "two", false, false, 2, 0, {{"one.kez", "a"}, {"two.kez", "abc"}}},
        {"cancel in save changes nothing", "", {"type:a", "save:"}, "", "KEZ1", true, true, 1, 0, {}},
        {"cancel in save as changes nothing", "song.kez", {"type:x", "saveas:"}, "song.kez", "song", true, false,
         1, 0, {{"song.kez", "old"}}},
        {"opened file saves to its path", "song.kez", {"type:x", "save"}, "song.kez", "song", false, false, 0, 0,
         {{"song.kez", "oldx"}}},
        {"save as writes a copy that the document then belongs to", "song.kez",
         {"type:x", "saveas:copy.kez", "type:y", "save"}, "copy.kez", "copy", false, false, 1, 0,
         {{"song.kez", "old"}, {"copy.kez", "oldxy"}}},
        {"an existing file is replaced without a question", "", {"type:new", "save:song.kez"}, "song.kez", "song",
         false, false, 1, 0, {{"song.kez", "new"}}},
        {"a failed save keeps the chosen path and retries it without a dialog", "",
         {"type:a", "save:missing/x.kez", "save"}, "missing/x.kez", "x", true, false, 1, 2, {}},
        {"a failed save as still takes the path", "song.kez", {"type:z", "saveas:missing/y.kez"},
         "missing/y.kez", "y", true, false, 1, 1, {{"song.kez", "old"}}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file(QStringLiteral("song.kez")));
        for (const char* n : {"first.kez", "one.kez", "two.kez", "copy.kez"})
            QFile::remove(file(QString::fromLatin1(n)));
        prompts = ScriptedPrompts();
        fresh();
        if (*c.opened || std::string(c.name).find("existing") != std::string::npos)
            writeFile(file(QStringLiteral("song.kez")), "old");
        if (*c.opened) {
            ASSERT_TRUE(doc->OnOpenDocument(file(QString::fromLatin1(c.opened))));
            doc->GetView()->setSel(3, 3);
        } else {
            newDocument();
            doc->SetPathName(QString(), false);
            doc->SetTitle(QStringLiteral("KEZ1"));
        }
        for (const std::string& s : c.steps)
            step(s);
        const QString expectedPath = *c.path ? QFileInfo(file(QString::fromLatin1(c.path))).absoluteFilePath() : QString();
        EXPECT_EQ(doc->GetPathName(), expectedPath);
        EXPECT_EQ(doc->GetTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(doc->IsModified(), c.modified);
        EXPECT_EQ(doc->IsNewFile(), c.newFile);
        EXPECT_EQ(static_cast<int>(prompts.saveDialogs.size()), c.dialogs);
        EXPECT_EQ(static_cast<int>(prompts.messages.size()), c.messages);
        for (const QString& m : prompts.messages)
            EXPECT_TRUE(m.contains(QFileInfo(expectedPath).fileName())) << m.toStdString();
        for (const auto& [name, contents] : c.files)
            EXPECT_EQ(readFile(file(QString::fromLatin1(name))), contents) << name;
    }
}

TEST_F(DocumentFixture, SaveDialogStartsInTheScriptFolder)
{
    newDocument();
    type("x");
    doc->OnFileSave();
    ASSERT_EQ(prompts.saveDialogs.size(), 1u);
    EXPECT_EQ(prompts.saveDialogs[0].initialName, folder() + QStringLiteral("*.kez"));
    EXPECT_EQ(prompts.saveDialogs[0].filter, QStringLiteral("KEZ Scripts (*.kez)"));
    EXPECT_EQ(prompts.saveDialogs[0].defaultSuffix, QStringLiteral("kez"));
    // Read afresh each time, with the table's default when nothing is stored.
    store.settings().remove(QStringLiteral("Settings/Script Folder"));
    doc->OnFileSaveAs();
    EXPECT_EQ(prompts.saveDialogs[1].initialName, QStringLiteral("*.kez*.kez"));
}

TEST_F(DocumentFixture, SavedPathsGoToTheRecentFiles)
{
    newDocument();
    type("x");
    prompts.saveAnswers = {file(QStringLiteral("a.kez"))};
    doc->OnFileSave();
    writeFile(file(QStringLiteral("b.kez")), "b");
    CKEZEditorView otherView(services);
    CKEZEditorDoc other(services);
    other.AttachView(&otherView);
    std::vector<QString> otherRecent;
    QObject::connect(&other, &CKEZEditorDoc::recentFileUsed, [&](const QString& p) { otherRecent.push_back(p); });
    ASSERT_TRUE(other.OnOpenDocument(file(QStringLiteral("b.kez"))));
    EXPECT_EQ(recent, std::vector<QString>{file(QStringLiteral("a.kez"))});
    EXPECT_EQ(otherRecent, std::vector<QString>{file(QStringLiteral("b.kez"))});
}

TEST_F(DocumentFixture, NewDocumentIsEmptyAndUnmodified)
{
    view->setBytes("left over");
    newDocument();
    EXPECT_EQ(view->bytes(), "");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->IsNewFile());
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("KEZ1"));
}

TEST_F(DocumentFixture, AScriptReadAtStartUpOpensAsTheFileIsNow)
{
    const QString path = file(QStringLiteral("start.kez"));
    const std::string first = "(int n)\r\n(= n 1)\n";
    writeFile(path, first);
    kez::prefetchScript(path);
    QSignalSpy bare(doc.get(), &CKEZEditorDoc::bareLineFeedsFound);
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_EQ(view->bytes(), first);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(bare.count(), 1);
    EXPECT_EQ(view->getSel(), (kez::Selection{0, 0}));
    // Rewritten after it was read (or while): what is opened is the file
    // as it is when it is opened.
    kez::prefetchScript(path);
    const std::string second = "(int m)\r\n";
    writeFile(path, second);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    f.close();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_EQ(view->bytes(), second);
    // Read for another file: not used for this one.
    kez::prefetchScript(file(QStringLiteral("other.kez")));
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_EQ(view->bytes(), second);
}

TEST_F(DocumentFixture, FilesOpenAndSaveByteForByte)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string everything;
    for (int i = 0; i < 4096; ++i)
        everything += static_cast<char>(i % 7 == 0 ? '\r' : i % 11 == 0 ? '\n' : byte(rng));
    const std::string cases[] = {
        "", "no final line break", "final line break\r\n", "\xEF\xBB\xBF" "bom\r\n", everything,
    };
    const QString path = file(QStringLiteral("bytes.kez"));
    for (const std::string& bytes : cases) {
        writeFile(path, bytes);
        ASSERT_TRUE(doc->OnOpenDocument(path));
        EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(doc->IsNewFile());
        EXPECT_EQ(doc->GetTitle(), QStringLiteral("bytes"));
        EXPECT_EQ(static_cast<std::size_t>(view->textLength()), bytes.size());
        QFile::remove(path);
        doc->OnFileSave();
        EXPECT_EQ(readFile(path), bytes);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(DocumentFixture, UnreadableFileIsReportedAndNotOpened)
{
    for (const QString& path : {file(QStringLiteral("absent.kez")), dir.path()}) {
        prompts.messages.clear();
        EXPECT_FALSE(doc->OnOpenDocument(path));
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_TRUE(prompts.messages[0].contains(QDir::toNativeSeparators(path))) << prompts.messages[0].toStdString();
        EXPECT_TRUE(doc->GetPathName().isEmpty());
    }
}

TEST_F(DocumentFixture, AHugeLineOpensAsItIs)
{
    // The view paints only what is on screen: a long line needs no warning.
    const QString path = file(QStringLiteral("long.kez"));
    const std::string bytes = "short\r\n" + std::string(200000, 'x') + "\r\nend";
    writeFile(path, bytes);
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(view->bytes(), bytes);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocumentFixture, SaveKeepsPermissionsAndLeavesNoTemporaryFile)
{
    // A plain name, and one of 254 characters: a temporary name made from it
    // would be too long.
    for (const QString& name : {QStringLiteral("perm.kez"), QString(250, u'n') + QStringLiteral(".kez")}) {
        const QString path = file(name);
        writeFile(path, "old");
        const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        ASSERT_TRUE(QFile::setPermissions(path, perms));
        ASSERT_TRUE(doc->OnOpenDocument(path));
        type("\r\nnew");
        doc->OnFileSave();
        EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front().toStdString();
        EXPECT_EQ(readFile(path), "old\r\nnew");
        EXPECT_EQ(QFile::permissions(path) & 0x7077, perms & 0x7077);  // owner, group, other
        EXPECT_FALSE(doc->IsModified());
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral("profile.ini"));
        EXPECT_EQ(left, QStringList{name});
        QFile::remove(path);
    }
}

TEST_F(DocumentFixture, SavingOverAFileChangedElsewhereAsksFirst)
{
    const QString path = file(QStringLiteral("shared.kez"));
    writeFile(path, "old");
    ASSERT_TRUE(doc->OnOpenDocument(path));
    type("+mine");
    writeFile(path, "theirs, longer");  // another program
    const QString question =
        QStringLiteral("%1 has been changed since it was opened or saved here.\n\nSave over it?").arg(path);

    prompts.messageAnswers = {UserPrompts::Answer::No};
    doc->OnFileSave();
    EXPECT_EQ(prompts.messages, std::vector<QString>{question});
    EXPECT_EQ(readFile(path), "theirs, longer");
    EXPECT_TRUE(doc->IsModified());

    prompts.messageAnswers = {UserPrompts::Answer::Yes};
    doc->OnFileSave();
    EXPECT_EQ(readFile(path), "old+mine");
    EXPECT_FALSE(doc->IsModified());

    // Its own save is no change from elsewhere.
    prompts.messages.clear();
    type("!");
    doc->OnFileSave();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(readFile(path), "old+mine!");
}

TEST_F(DocumentFixture, TheSameFileSavedFromTwoWindowsAsksTheSecond)
{
    const QString path = file(QStringLiteral("twice.kez"));
    writeFile(path, "old");
    ASSERT_TRUE(doc->OnOpenDocument(path));
    CKEZEditorView otherView(services);
    CKEZEditorDoc other(services);
    other.AttachView(&otherView);
    ASSERT_TRUE(other.OnOpenDocument(path));

    type("A");
    doc->OnFileSave();
    otherView.setSel(otherView.textLength(), otherView.textLength());
    otherView.replaceSel("B", true);
    prompts.messageAnswers = {UserPrompts::Answer::No};
    other.OnFileSave();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("has been changed")));
    EXPECT_EQ(readFile(path), "oldA");
    EXPECT_TRUE(other.IsModified());
}

// The reason the system gives is a sentence of the message: capital first
// letter, full stop at the end.
TEST_F(DocumentFixture, TheSystemsReasonForAFileNotOpenedIsASentence)
{
    const QString folder = file(QStringLiteral("folder.kez"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString missing = file(QStringLiteral("missing.kez"));
    const QString locked = file(QStringLiteral("locked.kez"));
    writeFile(locked, "(a)\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    struct Case {
        QString path;
        QString reason;
    };
    std::vector<Case> cases = {
        {folder, QStringLiteral("File to open is a directory.")},
        {missing, QString::fromLocal8Bit(std::strerror(ENOENT)) + u'.'},
    };
    if (::geteuid() != 0)  // root reads it all the same
        cases.push_back({locked, QString::fromLocal8Bit(std::strerror(EACCES)) + u'.'});
    for (const Case& c : cases) {
        prompts.messages.clear();
        EXPECT_FALSE(doc->OnOpenDocument(c.path)) << c.path.toStdString();
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0], QStringLiteral("Cannot open %1.\n\n%2").arg(c.path, c.reason));
    }
}

TEST_F(DocumentFixture, APipeOrADeviceIsNotOpened)
{
    // Reading either would block the editor or never end.
    const QString fifo = file(QStringLiteral("pipe.kez"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        prompts.messages.clear();
        EXPECT_FALSE(doc->OnOpenDocument(path)) << path.toStdString();
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0], QStringLiteral("Cannot open %1.\n\nIt is not a file.").arg(path));
    }
    EXPECT_TRUE(doc->GetPathName().isEmpty());
}


TEST_F(DocumentFixture, AFileNotOpenedLeavesTheOpenScriptAsItWas)
{
    const QString kept = file(QStringLiteral("kept.kez"));
    writeFile(kept, "kept");
    ASSERT_TRUE(doc->OnOpenDocument(kept));
    // A sparse file one byte above the largest text: refused before it is read.
    const QString large = file(QStringLiteral("large.kez"));
    writeFile(large, "");
    ASSERT_EQ(::truncate(QFile::encodeName(large).constData(), static_cast<off_t>(0x3FFFFFFF) + 1), 0);
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {file(QStringLiteral("missing.kez")), QString::fromLocal8Bit(std::strerror(ENOENT)) + u'.'},
        {large, QStringLiteral("The file is too large for the editor.")},
    };
    for (const auto& c : cases) {
        prompts.messages.clear();
        EXPECT_FALSE(doc->OnOpenDocument(c.path));
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0], QStringLiteral("Cannot open %1.\n\n%2").arg(c.path, c.reason));
        EXPECT_EQ(view->bytes(), "kept");
        EXPECT_EQ(doc->GetPathName(), QFileInfo(kept).absoluteFilePath());
    }
}

// The address space this process has mapped, in bytes (0 if unknown).
rlim_t mappedBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return static_cast<rlim_t>(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
    return 0;
}

using DocumentDeathTest = DocumentFixture;

TEST_F(DocumentDeathTest, NoMemoryForTheFileIsReportedAndChangesNothing)
{
#ifdef KEZ_NO_ADDRESS_LIMIT
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    const QString kept = file(QStringLiteral("kept.kez"));
    writeFile(kept, "kept");
    ASSERT_TRUE(doc->OnOpenDocument(kept));
    const QString large = file(QStringLiteral("large.kez"));
    writeFile(large, "");
    ASSERT_EQ(::truncate(QFile::encodeName(large).constData(), 600 << 20), 0);  // sparse: costs no disk
    const rlim_t mapped = mappedBytes();
    ASSERT_GT(mapped, 0u);
    EXPECT_EXIT(
        {
            // Room for the program to go on, none for the file.
            kez::test::limitAddressSpace(mapped + (100 << 20));
            const bool opened = doc->OnOpenDocument(large);
            const bool told = prompts.messages.size() == 1
                              && prompts.messages[0]
                                     == QStringLiteral("Cannot open %1.\n\nThe file is too large to open.").arg(large);
            std::exit(!opened && told && view->bytes() == "kept"
                              && doc->GetPathName() == QFileInfo(kept).absoluteFilePath()
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

TEST_F(DocumentFixture, FailingWriteLeavesTheOldFileWhole)
{
    const QString path = file(QStringLiteral("big.kez"));
    const std::string old = "(old script)\r\n";
    writeFile(path, old);
    ASSERT_TRUE(doc->OnOpenDocument(path));
    type(std::string(200000, 'x'));
    {
        FileSizeLimit limit(1000);
        doc->OnFileSave();
    }
    EXPECT_EQ(readFile(path), old);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("big.kez")));
    // The cause, not "Unknown error".
    EXPECT_TRUE(prompts.messages[0].endsWith(QString::fromLocal8Bit(std::strerror(EFBIG)) + u'.'))
        << prompts.messages[0].toStdString();
    // No temporary file is left beside it.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("profile.ini"));
    EXPECT_EQ(left, QStringList{QStringLiteral("big.kez")});
    // With room again the same save goes through.
    doc->OnFileSave();
    EXPECT_EQ(readFile(path).size(), old.size() + 200000);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocumentFixture, AHardLinkedScriptIsSavedInPlaceAndAFailedSaveKeepsItsOldBytes)
{
    const QString path = file(QStringLiteral("linked.kez"));
    const QString other = file(QStringLiteral("other-name.kez"));
    const std::string old = "(old script)\r\n";
    writeFile(path, old);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    ASSERT_TRUE(doc->OnOpenDocument(path));
    type(std::string(200000, 'x'));
    {
        FileSizeLimit limit(1000);
        doc->OnFileSave();
    }
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0],
              QStringLiteral("Cannot save %1.\n\n%2.").arg(path, QString::fromLocal8Bit(std::strerror(EFBIG))));
    EXPECT_EQ(readFile(other), old);
    EXPECT_TRUE(doc->IsModified());

    // Put back as it was, so the next save asks nothing.
    doc->OnFileSave();
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(readFile(other) == old + std::string(200000, 'x'));
    EXPECT_FALSE(doc->IsModified());
}

struct CloseCase {
    const char* name;
    bool opened;
    bool modified;
    std::vector<UserPrompts::Answer> answers;
    const char* dialogAnswer;  // for a document without a path
    bool result;
    int questions;
    int dialogs;
    const char* written;  // contents of the document's file afterwards
};

TEST_F(DocumentFixture, SaveModifiedOnClose)
{
    using A = UserPrompts::Answer;
    const CloseCase cases[] = {
        {"unmodified closes without a question", true, false, {}, "", true, 0, 0, "old"},
        {"no leaves the file", true, true, {A::No}, "", true, 1, 0, "old"},
        {"cancel stops the close", true, true, {A::Cancel}, "", false, 1, 0, "old"},
        {"yes saves to the path", true, true, {A::Yes}, "", true, 1, 0, "oldx"},
        {"yes on a new document asks for a file", false, true, {A::Yes}, "picked.kez", true, 1, 1, "x"},
        {"cancel in that dialog stops the close", false, true, {A::Yes}, "", false, 1, 1, "<missing>"},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        prompts = ScriptedPrompts();
        fresh();
        prompts.messageAnswers.assign(c.answers.begin(), c.answers.end());
        if (*c.dialogAnswer)
            prompts.saveAnswers.push_back(file(QString::fromLatin1(c.dialogAnswer)));
        QFile::remove(file(QStringLiteral("picked.kez")));
        const QString path = c.opened ? file(QStringLiteral("close.kez")) : file(QStringLiteral("picked.kez"));
        if (c.opened) {
            writeFile(path, "old");
            ASSERT_TRUE(doc->OnOpenDocument(path));
            view->setSel(3, 3);
        } else {
            newDocument();
            doc->SetPathName(QString(), false);
            doc->SetTitle(QStringLiteral("KEZ1"));
        }
        if (c.modified)
            type("x");
        EXPECT_EQ(doc->SaveModified(), c.result);
        EXPECT_EQ(static_cast<int>(prompts.messages.size()), c.questions);
        EXPECT_EQ(static_cast<int>(prompts.saveDialogs.size()), c.dialogs);
        if (!prompts.saveDialogs.empty()) {
            EXPECT_EQ(prompts.saveDialogs[0].initialName, QStringLiteral("KEZ1.kez"));
        }
        EXPECT_EQ(readFile(path), c.written);
        if (!c.opened) {
            EXPECT_TRUE(doc->IsNewFile());  // the save question's own save leaves m_bNewFile alone
        }
    }
}

TEST_F(DocumentFixture, APatternChosenInTheSaveDialogShowsTheDialogAgain)
{
    // The dialog starts with the pattern "*.kez" as its name: taking it, or
    // any name with a wildcard, lists those files instead of writing one.
    for (const char* route : {"save", "saveas", "close"}) {
        SCOPED_TRACE(route);
        prompts = ScriptedPrompts();
        fresh();
        newDocument();
        doc->SetPathName(QString(), false);
        doc->SetTitle(QStringLiteral("KEZ1"));
        type("x");
        prompts.saveAnswers = {file(QStringLiteral("*.kez")), file(QStringLiteral("s?.kez")),
                               file(QStringLiteral("chosen"))};
        if (std::string(route) == "save") {
            doc->OnFileSave();
        } else if (std::string(route) == "saveas") {
            doc->OnFileSaveAs();
        } else {
            prompts.messageAnswers = {UserPrompts::Answer::Yes};
            EXPECT_TRUE(doc->SaveModified());
        }
        ASSERT_EQ(prompts.saveDialogs.size(), 3u);
        EXPECT_EQ(prompts.saveDialogs[1].initialName, file(QStringLiteral("*.kez")));
        EXPECT_EQ(prompts.saveDialogs[2].initialName, file(QStringLiteral("s?.kez")));
        EXPECT_EQ(prompts.saveDialogs[2].filter, QStringLiteral("KEZ Scripts (*.kez)"));
        EXPECT_EQ(readFile(file(QStringLiteral("chosen.kez"))), "x");
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("*.kez"))));
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("s?.kez"))));
        EXPECT_EQ(doc->GetPathName(), file(QStringLiteral("chosen.kez")));
        EXPECT_EQ(doc->GetTitle(), QStringLiteral("chosen"));
        EXPECT_FALSE(doc->IsModified());
        QFile::remove(file(QStringLiteral("chosen.kez")));
    }
}

TEST_F(DocumentFixture, YesWithAFailingSaveStopsTheClose)
{
    QDir(dir.path()).mkdir(QStringLiteral("gone"));
    const QString path = file(QStringLiteral("gone/s.kez"));
    writeFile(path, "old");
    ASSERT_TRUE(doc->OnOpenDocument(path));
    type("x");
    ASSERT_TRUE(QDir(file(QStringLiteral("gone"))).removeRecursively());
    prompts.messageAnswers = {UserPrompts::Answer::Yes};
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(prompts.messages.size(), 2u);  // the question, then the failure
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view->bytes(), "oldx");
}

TEST_F(DocumentFixture, SaveIsEnabledOnlyWhileModified)
{
    newDocument();
    kez::CommandState save, saveAs;
    ASSERT_TRUE(doc->onUpdateCommand(kez::cmd::Save, save));
    ASSERT_TRUE(doc->onUpdateCommand(kez::cmd::SaveAs, saveAs));
    EXPECT_FALSE(save.enabled);
    EXPECT_TRUE(saveAs.enabled);
    type("x");
    doc->onUpdateCommand(kez::cmd::Save, save);
    EXPECT_TRUE(save.enabled);
}

}  // namespace
