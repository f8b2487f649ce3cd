/*
 * Tests the detached-process helpers. A started process gets its own folder, log file and extra
 * environment, and runs in its own session and process group rather than as a child of the test.
 * Liveness is checked by pid together with start time, so a reused pid never counts. Killing by
 * name ignores letter case, matches a base name or a full path, and ends one process per call.
 * SleepCopy gives each test executables under names of its own, and every test kills what it
 * started.
 */
#include "platform/Processes.h"

#include "PlatformTestHelpers.h"
#include "support/TestSupport.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using platformtest::Eventually;
using testsupport::TempDir;

namespace {

// A copy of sleep under another name, so that the test's processes can be told apart by name.
std::string SleepCopy(const TempDir& dir, const std::string& name) {
    // dir.path() ends with a separator, so the name is appended directly.
    std::string path = dir.path() + name;
    std::filesystem::copy_file("/bin/sleep", path);
    // The copy must be executable for its owner to be started at all.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// Field 2 of /proc/<pid>/stat is the command name in parentheses, which may itself hold spaces or
// ')'. Parsing therefore starts after the last ')' and its space. For example, "123 (sleep) S 1
// ..." leaves "S 1 ...", which gives state 'S' and parent 1.
pid_t ParentOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    char state;
    pid_t parent = 0;
    rest >> state >> parent;
    return parent;
}

} // namespace

// The shell prints its working folder, then the variable given as extra environment, and then
// becomes sleep so that the pid stays alive.
TEST(Processes, DetachedProcessRunsInItsFolderWithItsOutputInTheLog) {
    TempDir dir;
    auto id =
        platform::StartDetachedProcess({"/bin/sh", "-c", "pwd; echo \"$EXTRA\"; exec sleep 30"}, dir.path(),
                                       dir.path() + "out.log", {"EXTRA=from the supervisor"});
    ASSERT_TRUE(id);
    EXPECT_TRUE(platform::IsProcessAlive(*id));
    // The process has been reparented away from the test process.
    EXPECT_NE(ParentOf(id->pid), ::getpid());  // not our child: it outlives the console
    EXPECT_NE(::getsid(id->pid), ::getsid(0)); // in another session
    EXPECT_EQ(::getpgid(id->pid), id->pid);    // leading its own process group
    // The log is written by the other process, so it is polled. pwd prints the folder without its
    // trailing separator: for "/tmp/x/", parent_path() gives "/tmp/x".
    EXPECT_TRUE(Eventually([&] {
        return testsupport::ReadFile(dir.path() + "out.log") ==
               std::filesystem::path(dir.path()).parent_path().string() + "\nfrom the supervisor\n";
    }));
    ::kill(id->pid, SIGKILL);
    // Liveness turns false only once the killed process is gone, hence the polling.
    EXPECT_TRUE(Eventually([&] { return !platform::IsProcessAlive(*id); }));
}

// Each case is a failure and yields an empty result: a program that does not exist, an empty
// argument list, and a working folder that does not exist.
TEST(Processes, AProgramThatCannotBeStartedGivesNothing) {
    TempDir dir;
    EXPECT_FALSE(platform::StartDetachedProcess({dir.path() + "missing-program"}, dir.path(), ""));
    EXPECT_FALSE(platform::StartDetachedProcess({}, dir.path(), ""));
    EXPECT_FALSE(platform::StartDetachedProcess({"/bin/true"}, dir.path() + "no-such-folder/", ""));
}

TEST(Processes, AReusedPidWithAnotherStartTimeIsNotTheProcess) {
    // The pair of pid and start time identifies the running test process itself.
    platform::ProcessId self{::getpid(), *platform::ProcessStartTime(::getpid())};
    EXPECT_TRUE(platform::IsProcessAlive(self));
    platform::ProcessId other = self;
    // Same pid with a start time one tick off must read as a different, dead process.
    other.startTime += 1;
    EXPECT_FALSE(platform::IsProcessAlive(other));
}

TEST(Processes, KillByNameIgnoresLetterCaseAndEndsOneProcessPerCall) {
    // A name of this test's own, so that no other program of the machine can match.
    TempDir dir;
    // The test's pid in the name keeps parallel runs from matching each other's processes.
    const std::string name = "imserver-" + std::to_string(::getpid()) + ".exe";
    std::string program = SleepCopy(dir, name);
    auto first = platform::StartDetachedProcess({program, "60"}, dir.path(), "");
    auto second = platform::StartDetachedProcess({program, "60"}, dir.path(), "");
    ASSERT_TRUE(first && second);

    // The mixed-case name matches the lower-case base name. Only one of the two matching processes
    // may end.
    ASSERT_TRUE(platform::KillProcessByName("IMServer-" + std::to_string(::getpid()) + ".EXE"));
    // Each bool adds 0 or 1, so the sum counts the processes still running.
    auto alive = [&] { return platform::IsProcessAlive(*first) + platform::IsProcessAlive(*second); };
    EXPECT_TRUE(Eventually([&] { return alive() == 1; }));
    // Checked once more after the wait, so a second kill arriving late from the same call would
    // fail the test.
    EXPECT_EQ(alive(), 1);

    // The full executable path, in other letters, finds the other one.
    std::string upperPath = program;
    for (char& c : upperPath)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // An upper-cased full path still matches the remaining process.
    ASSERT_TRUE(platform::KillProcessByName(upperPath));
    EXPECT_TRUE(Eventually([&] { return alive() == 0; }));
    // No process of that name is left, so nothing is killed and the call reports false.
    EXPECT_FALSE(platform::KillProcessByName(name));
}

TEST(Processes, KillByNameLeavesOtherProgramsAlone) {
    TempDir dir;
    std::string program = SleepCopy(dir, "KvIMService-" + std::to_string(::getpid()) + ".exe");
    auto id = platform::StartDetachedProcess({program, "60"}, dir.path(), "");
    ASSERT_TRUE(id);
    // The running program's name neither equals nor contains the searched name, and it must
    // survive.
    EXPECT_FALSE(platform::KillProcessByName("IMServer-" + std::to_string(::getpid()) + ".exe"));
    // An empty name matches nothing.
    EXPECT_FALSE(platform::KillProcessByName(""));
    EXPECT_TRUE(platform::IsProcessAlive(*id));
    // The executable of a pid is the full path it was started from.
    EXPECT_EQ(platform::ProcessExecutable(id->pid), program);
    ::kill(id->pid, SIGKILL);
}
