/*
 * Tests platform::WriteFileAtomic and the INI writes that use it. They check that a write replaces
 * the content and keeps the file mode, and that it leaves no extra file behind. A write into a
 * missing folder must fail without creating the folder. Two threads updating different keys must
 * lose no update. A writer process killed mid-write must leave a complete old or new file.
 */
#include "platform/AtomicFile.h"
#include "core/config/IniFile.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testsupport::ReadFile;
using testsupport::TempDir;

TEST(AtomicFile, ReplacesContentKeepsModeAndLeavesNoTemporaryFile) {
    TempDir dir;
    std::string path = dir.path() + "run.sh";
    testsupport::WriteFile(path, "old");
    ::chmod(path.c_str(), 0755);
    ASSERT_TRUE(platform::WriteFileAtomic(path, "new content"));
    EXPECT_EQ(ReadFile(path), "new content");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The 0755 mode set before the write must carry over to the replaced file.
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    size_t entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    // Only the target remains in the folder, so no temporary file was left beside it.
    EXPECT_EQ(entries, 1u);
}

TEST(AtomicFile, FailsInAMissingFolderWithoutCreatingAnything) {
    TempDir dir;
    EXPECT_FALSE(platform::WriteFileAtomic(dir.path() + "missing/file.db", "x"));
    EXPECT_FALSE(platform::DirectoryExists(dir.path() + "missing"));
}

// Each thread rewrites its own key in the same file 10000 times. Both keys must end at 10000, so
// no read-modify-write overwrote the other thread's latest value.
TEST(AtomicFile, TwoThreadsWritingDifferentKeysLoseNoUpdate) {
    TempDir dir;
    std::string path = dir.path() + "ClientConfig.db";
    constexpr int kRounds = 10000;
    auto writer = [&](const std::string& key) {
        for (int i = 1; i <= kRounds; ++i)
            ASSERT_TRUE(core::WriteIniValue(path, "appservice", key, std::to_string(i)));
    };
    std::thread a(writer, "BakDone");
    std::thread b(writer, "ResDone");
    a.join();
    b.join();
    EXPECT_EQ(core::ReadIniValue(path, "appservice", "BakDone"), std::to_string(kRounds));
    EXPECT_EQ(core::ReadIniValue(path, "appservice", "ResDone"), std::to_string(kRounds));
}

TEST(AtomicFile, AProcessKilledWhileWritingLeavesTheOldOrTheNewFile) {
    TempDir dir;
    std::string path = dir.path() + "DBConfig.db";
    const std::string big(1 << 20, 'v');
    ASSERT_TRUE(core::WriteIniValue(path, "DBConfig", "IP", "127.0.0.1"));
    for (int round = 0; round < 5; ++round) {
        // The child loops forever, writing a blob of 2^20 minus (i % 7) bytes so each write
        // differs, until the parent kills it.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0;; ++i)
                core::WriteIniValue(path, "DBConfig", "Blob", big.substr(0, big.size() - (i % 7)));
        }
        ::usleep(20000 + round * 15000);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Whatever moment the kill hit, the file is there, whole, and still holds the first key.
        ASSERT_TRUE(platform::FileExists(path));
        EXPECT_EQ(core::ReadIniValue(path, "DBConfig", "IP"), "127.0.0.1");
        std::string blob = core::ReadIniValue(path, "DBConfig", "Blob");
        // The blob is empty if no write had finished, or else one whole written value. Those are
        // 2^20 to 2^20 - 6 bytes long, all above big.size() - 7.
        EXPECT_TRUE(blob.empty() || blob.size() > big.size() - 7) << blob.size();
        std::string bytes = ReadFile(path);
        // The file must still end with the CRLF of a complete last line.
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    }
}
