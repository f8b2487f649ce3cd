/*
 * Tests RunScriptAndWait, which hands a named file to sh in a given folder and returns only once
 * the script ends. While it waits, it calls the installed message pump, but only from the thread
 * that installed it. It stops waiting early when the application is marked as closing. RunProgram
 * collects standard output and the exit code. The pump and the closing flag are process-wide, so
 * each test that sets them clears them again before it ends.
 */
#include "platform/Scripts.h"

#include "platform/MessagePump.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

TEST(Scripts, RunsTheFileWithShInItsFolderAndWaitsForIt) {
    TempDir dir;
    // The ".bat" file holds plain sh commands. $0 shows the path through which sh received the
    // file.
    WriteFile(dir.path() + "install.bat", "sleep 0.3\npwd > where.txt\necho \"$0\" > name.txt\n");
    ASSERT_TRUE(platform::RunScriptAndWait("install.bat", dir.path()));
    // Written after the pause: the call returned only when the script had ended.
    EXPECT_EQ(ReadFile(dir.path() + "where.txt"), dir.path().substr(0, dir.path().size() - 1) + "\n");
    // sh got the script by its full path, folder plus name.
    EXPECT_EQ(ReadFile(dir.path() + "name.txt"), dir.path() + "install.bat\n");
}

TEST(Scripts, TheUserInterfaceKeepsPaintingOnItsOwnThreadOnly) {
    TempDir dir;
    WriteFile(dir.path() + "slow.bat", "sleep 0.5\n");
    int pumped = 0;
    // The pump only counts its calls, which proves it ran during the wait.
    platform::SetMessagePump([&] { ++pumped; });
    ASSERT_TRUE(platform::RunScriptAndWait("slow.bat", dir.path()));
    EXPECT_GT(pumped, 0);

    int before = pumped;
    // Waiting on another thread must never call the pump installed from this one.
    std::thread other([&] { platform::RunScriptAndWait("slow.bat", dir.path()); });
    other.join();
    EXPECT_EQ(pumped, before);
    // The pump captures a local by reference, so it must be removed before the local goes away.
    platform::SetMessagePump(nullptr);
}

TEST(Scripts, ANameFullOfShellCharactersIsOnlyAFileName) {
    TempDir dir;
    // The name holds spaces, a semicolon, command substitution and a quote. None of these may be
    // run as shell code.
    const std::string name = "a b;touch injected $(touch injected2)'.bat";
    WriteFile(dir.path() + name, "touch ran\n");
    ASSERT_TRUE(platform::RunScriptAndWait(name, dir.path()));
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "ran"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "injected"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "injected2"));
}

TEST(Scripts, MissingFileOrEmptyArgumentsAreFalseAndAFailingScriptIsTrue) {
    TempDir dir;
    EXPECT_FALSE(platform::RunScriptAndWait("missing.bat", dir.path()));
    EXPECT_FALSE(platform::RunScriptAndWait("", dir.path()));
    EXPECT_FALSE(platform::RunScriptAndWait("x.bat", ""));
    WriteFile(dir.path() + "fails.bat", "exit 3\n");
    // The script's own exit code is ignored: true only means it was found and run.
    EXPECT_TRUE(platform::RunScriptAndWait("fails.bat", dir.path()));
    // The folder may come without its trailing separator.
    EXPECT_TRUE(platform::RunScriptAndWait("fails.bat", dir.path().substr(0, dir.path().size() - 1)));
}

TEST(Scripts, AClosingApplicationStopsWaiting) {
    TempDir dir;
    WriteFile(dir.path() + "long.bat", "sleep 2\ntouch finished\n");
    platform::SetApplicationClosing(true);
    // The call returns while the script is still sleeping, so "finished" does not exist yet.
    EXPECT_TRUE(platform::RunScriptAndWait("long.bat", dir.path()));
    platform::SetApplicationClosing(false);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "finished"));
}

TEST(Scripts, RunProgramCollectsOutputAndExitCode) {
    // Only standard output is collected, so the stderr line is absent. "sh" is found through PATH.
    auto out = platform::RunProgram({"sh", "-c", "echo one; echo two >&2; exit 4"});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->out, "one\n");
    EXPECT_EQ(out->exitCode, 4);
    EXPECT_FALSE(platform::RunProgram({"no-such-program-here"}));
}
