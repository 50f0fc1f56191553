// Saving keeps the file what it was: owner, group and mode, hard links and
// symbolic links, a folder that takes no new files, a failed write in place
// undone, and our own temporary files left by an ended run removed.

#include "app/script_file_writer.h"

#include "tests/app/file_size_limit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <algorithm>
#include <vector>

#include <dirent.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kOtherUser = 65534;  // "nobody"
constexpr gid_t kOtherGroup = 65534;

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> entries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct stat statOf(const std::string& path)
{
    struct stat st{};
    ::lstat(path.c_str(), &st);
    return st;
}

// A writable folder for the case, open to the other user too (they may have
// to enter it), with the backup folder's parent.
class WriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kez-writer-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        ::chmod(root.c_str(), 0755);
        folder = root + "/scripts";
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((root + "/cache").c_str(), 0777), 0);
        ::chmod((root + "/cache").c_str(), 0777);
        backups = root + "/cache/kez-editor";
        script = folder + "/song.kez";
    }
    void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }

    // Runs the save, as the other user when asked (in a child process that
    // drops its rights); the result's ok and inPlace.
    kez::ScriptWriteResult save(const std::string& bytes, bool asOtherUser = false)
    {
        if (!asOtherUser)
            return kez::writeScriptFile(script, bytes, backups);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherGroup, kOtherGroup, kOtherGroup) != 0
                || ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
                ::_exit(9);
            const kez::ScriptWriteResult r = kez::writeScriptFile(script, bytes, backups);
            ::_exit(r.ok ? (r.inPlace ? 1 : 0) : 2);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        kez::ScriptWriteResult r;
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 99;
        EXPECT_LE(code, 2) << "the child could not become the other user";
        r.ok = code <= 1;
        r.inPlace = code == 1;
        return r;
    }

public:
    std::string root, folder, backups, script;
};

struct KeepCase {
    const char* name;
    bool needsRoot;
    bool asOtherUser;
    // Makes the script (holding "old") and its surroundings what the case is.
    std::function<void(WriterTest&)> setUp;
    bool inPlace;
    mode_t mode;
    uid_t owner;  // (uid_t)-1: ours
    gid_t group;
};

TEST_F(WriterTest, SavingKeepsTheFileWhatItWas)
{
    const uid_t me = ::geteuid();
    const gid_t myGroup = ::getegid();
    const KeepCase cases[] = {
        {"a read-only file keeps its mode", false, false,
         [](WriterTest& t) { ::chmod(t.script.c_str(), 0444); }, false, 0444, me, myGroup},
        {"a private file keeps its mode", false, false,
         [](WriterTest& t) { ::chmod(t.script.c_str(), 0600); }, false, 0600, me, myGroup},
        {"another user's file saved by root keeps its owner", true, false,
         [](WriterTest& t) {
             ::chown(t.script.c_str(), kOtherUser, kOtherGroup);
             ::chmod(t.script.c_str(), 0600);
         },
         false, 0600, kOtherUser, kOtherGroup},
        {"a file with a second hard link is written in place", false, false,
         [](WriterTest& t) { ::link(t.script.c_str(), (t.folder + "/other-name.kez").c_str()); }, true, 0644, me,
         myGroup},
        {"a file in a folder that takes no new files is written in place", true, true,
         [](WriterTest& t) {
             ::chown(t.script.c_str(), kOtherUser, kOtherGroup);  // the folder stays root's, 0755
         },
         true, 0644, kOtherUser, kOtherGroup},
        {"a file whose owner the saver cannot give is written in place", true, true,
         [](WriterTest& t) {
             ::chmod(t.folder.c_str(), 0777);
             ::chmod(t.script.c_str(), 0666);
         },
         true, 0666, me, myGroup},
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        TearDown();
        SetUp();
        writeFile(script, "old");
        ::chmod(script.c_str(), 0644);
        c.setUp(*this);
        const ino_t inode = statOf(script).st_ino;

        const kez::ScriptWriteResult r = save("new\r\nbytes", c.asOtherUser);
        ASSERT_TRUE(r.ok) << r.reason;
        EXPECT_EQ(r.inPlace, c.inPlace);
        EXPECT_EQ(readFile(script), "new\r\nbytes");
        const struct stat st = statOf(script);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.group);
        if (c.inPlace) {
            EXPECT_EQ(st.st_ino, inode);
        }
        if (std::string other = folder + "/other-name.kez"; ::access(other.c_str(), F_OK) == 0) {
            EXPECT_EQ(readFile(other), "new\r\nbytes");
        }
        // Nothing beside it, no backup left.
        std::vector<std::string> left = entries(folder);
        std::erase(left, "other-name.kez");
        EXPECT_EQ(left, std::vector<std::string>{"song.kez"});
        EXPECT_TRUE(entries(backups).empty());
    }
}

TEST_F(WriterTest, ASymbolicLinkStaysALinkToTheFileItNames)
{
    ASSERT_EQ(::mkdir((root + "/real").c_str(), 0755), 0);
    const std::string target = root + "/real/target.kez";
    writeFile(target, "old");
    ::chmod(target.c_str(), 0640);
    ASSERT_EQ(::symlink("../real/target.kez", script.c_str()), 0);

    const kez::ScriptWriteResult r = save("new");
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_TRUE(S_ISLNK(statOf(script).st_mode));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(statOf(target).st_mode & 07777, 0640u);
    EXPECT_EQ(entries(folder), std::vector<std::string>{"song.kez"});
    EXPECT_EQ(entries(root + "/real"), std::vector<std::string>{"target.kez"});
}


TEST_F(WriterTest, AFailedWriteInPlacePutsTheOldBytesBack)
{
    const std::string old = "(old script)\r\n" + std::string(500, 'o');
    writeFile(script, old);
    ASSERT_EQ(::link(script.c_str(), (folder + "/other-name.kez").c_str()), 0);
    kez::ScriptWriteResult r;
    {
        FileSizeLimit limit(1000);
        r = save(std::string(200000, 'x'));
    }
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.inPlace);
    EXPECT_EQ(r.reason, std::string(std::strerror(EFBIG)) + '.');
    EXPECT_EQ(readFile(script), old);
    EXPECT_EQ(readFile(folder + "/other-name.kez"), old);
    EXPECT_TRUE(entries(backups).empty());

    // A backup that cannot be made stops the save before the file is touched.
    ::chmod((root + "/cache").c_str(), 0755);
    std::system(("rm -rf '" + backups + "'").c_str());
    if (::geteuid() != 0) {
        ::chmod((root + "/cache").c_str(), 0555);
        r = save("new");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.reason.find("No backup could be made"), std::string::npos) << r.reason;
        EXPECT_EQ(readFile(script), old);
    }
}

TEST_F(WriterTest, TemporaryFilesLeftByAnEndedRunAreRemovedAtTheNextSave)
{
    writeFile(script, "old");
    // A process id that is no longer in use.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    const std::string prefix = kez::temporaryPrefix("song.kez");
    const std::vector<std::string> stale = {prefix + dead + ".a1b2c3", ".kez-save." + dead + ".d4e5f6"};
    const std::vector<std::string> kept = {
        prefix + "1.g7h8i9",                            // its process still runs
        prefix + "notes",                               // not one of ours
        kez::temporaryPrefix("other.kez") + dead + ".j0k1l2",  // another script's
        "song.kez.bak",
    };
    for (const std::string& name : stale)
        writeFile(folder + '/' + name, std::string(1000, 'x'));
    for (const std::string& name : kept)
        writeFile(folder + '/' + name, "x");

    ASSERT_TRUE(save("new").ok);
    std::vector<std::string> expected = kept;
    expected.push_back("song.kez");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(folder), expected);
}

}  // namespace
