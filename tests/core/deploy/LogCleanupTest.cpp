// Deleting files by extension and the 100-day log clean-up.

#include "core/deploy/LogCleanup.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace testsupport;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Counts regular files at any depth and ignores directories; a missing folder counts as zero
// instead of reaching the iterator, which would throw.
size_t FileCount(const std::string& folder) {
    size_t n = 0;
    if (fs::exists(folder))
        for (const auto& e : fs::recursive_directory_iterator(folder))
            n += e.is_regular_file() ? 1 : 0;
    return n;
}

TEST(DeleteFilesByExtension, DeletesMatchingFilesBelowTheFolderAndKeepsFolders) {
    struct Case {
        const char* extension;
        std::vector<std::string> remaining;
    };
    // Extensions match with or without a leading dot and regardless of case, so "log" removes
    // a.log and sub/c.Log. "*" and ".*" remove every file, including noext, which has no
    // extension.
    const Case cases[] = {
        {"log", {"b.txt", "sub/d.TXT", "noext"}},
        {".LOG", {"b.txt", "sub/d.TXT", "noext"}},
        {"txt", {"a.log", "sub/c.Log", "noext"}},
        {"*", {}},
        {".*", {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (const char* f : {"a.log", "b.txt", "sub/c.Log", "sub/d.TXT", "noext"})
            WriteFile(dir.path() + f, "x");
        // The empty subfolder checks that only files are removed and the directory tree stays in
        // place.
        fs::create_directories(dir.path() + "sub/empty");
        EXPECT_TRUE(core::DeleteFilesByExtension(dir.path(), c.extension)) << c.extension;
        for (const std::string& f : c.remaining)
            EXPECT_TRUE(fs::exists(dir.path() + f)) << c.extension << " " << f;
        EXPECT_EQ(FileCount(dir.path()), c.remaining.size()) << c.extension;
        EXPECT_TRUE(fs::is_directory(dir.path() + "sub/empty"));
    }
    // A folder that does not exist counts as success, with nothing to delete.
    EXPECT_TRUE(core::DeleteFilesByExtension("/nonexistent-folder-of-the-tests", "*"));
}

// Sets or clears the file system's immutable flag: not even root can delete such a file.
bool SetImmutable(const std::string& path, bool on) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // The flags are read first so that only the immutable bit changes and the other attribute bits
    // are written back as read.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    // The write is attempted only if the read succeeded; any failure returns false, and the
    // callers then skip their test.
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

class CleanOldLogs : public ::testing::Test {
protected:
    size_t LogFiles() const {
        size_t n = 0;
        for (const std::string& folder : core::LogFolders())
            n += FileCount(folder);
        return n;
    }
    SampleInstall install;
    // A fixed instant keeps the stored timestamps and the day arithmetic reproducible from run to
    // run.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::from_time_t(1781000000);
};

TEST_F(CleanOldLogs, NamesTheEightFoldersInOrder) {
    auto folders = core::LogFolders();
    // Only three positions are pinned. The loop then requires every folder to start with files, so
    // each folder's emptying can be observed by the clean-up tests.
    ASSERT_EQ(folders.size(), 8u);
    EXPECT_EQ(folders[0], install.appServer() + "Log");
    EXPECT_EQ(folders[6], install.appServer() + "xampp/apache/logs");
    EXPECT_EQ(folders[7], install.root() + "NimbraIMServer/Debuglog");
    for (const std::string& f : folders)
        EXPECT_GT(FileCount(f), 0u) << f;
}

TEST_F(CleanOldLogs, FirstRunEmptiesEveryFolderAndTheNextDayNothing) {
    // With no stored date the clean-up runs at once. It deletes files but keeps subfolders such as
    // archive and c2s, and records now in the stored format.
    ASSERT_EQ(core::ReadConfig(core::cfg::LastDeleteLogDate), "");
    EXPECT_TRUE(core::CleanOldLogs(now));
    EXPECT_EQ(LogFiles(), 0u);
    EXPECT_TRUE(fs::is_directory(install.appServer() + "xampp/apache/logs/archive"));
    EXPECT_TRUE(fs::is_directory(install.root() + "NimbraIMServer/Debuglog/c2s"));
    EXPECT_EQ(core::ReadConfig(core::cfg::LastDeleteLogDate), core::FormatLogCleanTime(now));

    WriteFile(install.appServer() + "Log/new.log", "x");
    // One day later falls inside the 100-day interval, so nothing runs, the call returns false and
    // the new file survives.
    EXPECT_FALSE(core::CleanOldLogs(now + 24h));
    EXPECT_TRUE(fs::exists(install.appServer() + "Log/new.log"));
}

TEST_F(CleanOldLogs, HundredDayRule) {
    struct Case {
        std::chrono::hours age;
        bool cleans;
    };
    // The cases bracket the threshold: 101 days cleans, 99 does not, and 100 days plus one hour
    // already counts as old enough.
    for (const Case& c : {Case{24h * 101, true}, Case{24h * 99, false}, Case{24h * 100 + 1h, true}}) {
        WriteFile(install.appServer() + "Log/x.log", "x");
        ASSERT_TRUE(core::WriteConfig(core::cfg::LastDeleteLogDate, core::FormatLogCleanTime(now - c.age)));
        EXPECT_EQ(core::CleanOldLogs(now), c.cleans) << c.age.count();
        EXPECT_EQ(fs::exists(install.appServer() + "Log/x.log"), !c.cleans);
    }
}

TEST_F(CleanOldLogs, UnreadableDateSuppressesTheCleanUp) {
    // Each text is malformed in one way: no date, month 13, February 30, no time part, a signed
    // field, or an embedded space. Each must block the clean-up and stay in the store untouched.
    for (const char* text : {"yesterday", "2026-13-01 10:00:00", "2026-02-30 10:00:00", "2026-01-01",
                             "2026-01-05 10:-5:00", "2026-01-05 +1:00:00", "2026-01-05 10:00: 7"}) {
        ASSERT_TRUE(core::WriteConfig(core::cfg::LastDeleteLogDate, text));
        EXPECT_FALSE(core::CleanOldLogs(now)) << text;
        EXPECT_EQ(core::ReadConfig(core::cfg::LastDeleteLogDate), text);
    }
    EXPECT_GT(LogFiles(), 0u);
}

TEST_F(CleanOldLogs, StoredTimeReadsBack) {
    std::chrono::system_clock::time_point back;
    // Formatting and parsing must round-trip exactly. from_time_t yields a whole second, so no
    // sub-second part can be lost.
    ASSERT_TRUE(core::ParseLogCleanTime(core::FormatLogCleanTime(now), back));
    EXPECT_EQ(back, now);
}

TEST_F(CleanOldLogs, AFileThatCannotBeDeletedStopsOnlyItsOwnLogFolder) {
    std::string locked = install.appServer() + "Log/held/locked.log";
    WriteFile(locked, "held open by a service");
    // Skipping rather than failing keeps the test usable where the file system cannot set the
    // flag.
    if (!SetImmutable(locked, true))
        GTEST_SKIP() << "the temporary folder's file system has no immutable flag";
    bool cleaned = core::CleanOldLogs(now);
    // The direct delete runs while the file is still immutable, so it must report failure. The
    // flag is cleared before any expectation, so a failed check cannot leave an undeletable file
    // behind.
    bool deleteResult = core::DeleteFilesByExtension(install.appServer() + "Log", "*");
    ASSERT_TRUE(SetImmutable(locked, false));
    // The clean-up still returns true: a failure in one folder neither stops the others nor
    // prevents the time from being stored.
    EXPECT_TRUE(cleaned);
    EXPECT_FALSE(deleteResult);
    EXPECT_TRUE(fs::exists(locked));
    // The other seven folders were still emptied and the time stored.
    auto folders = core::LogFolders();
    // Starts at 1 because folder 0 is the Log folder holding the locked file.
    for (size_t i = 1; i < folders.size(); ++i)
        EXPECT_EQ(FileCount(folders[i]), 0u) << folders[i];
    EXPECT_EQ(core::ReadConfig(core::cfg::LastDeleteLogDate), core::FormatLogCleanTime(now));
}

} // namespace
