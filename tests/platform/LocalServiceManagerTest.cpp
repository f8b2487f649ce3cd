/*
 * Tests LocalServiceManager on real processes of the demo service program. Each service is a
 * folder in the state folder holding service.conf, with pid and output.log written beside it. The
 * manager takes the state folder, a stop grace in seconds and a clock. The tests cover start,
 * stop, readiness, forced stop after the grace, crashes, reused pids, a restarted console, racing
 * consoles and bad declarations.
 */
#include "platform/LocalServiceManager.h"

#include "PlatformTestHelpers.h"
#include "support/TestSupport.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

using platform::ServiceState;
using platformtest::DemoServiceProgram;
using platformtest::Eventually;
using platformtest::FastClock;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

class LocalServices : public ::testing::Test {
protected:
    // Declares a service that runs the demo program with the extra arguments, ready once it listens.
    void Declare(const std::string& name, const std::vector<std::string>& extra = {}) {
        // The service becomes ready when the demo program writes the file "ready", which is named
        // both as its argument and as readyfile.
        std::string text = "# test service\nexec=" + DemoServiceProgram() + "\n";
        for (const auto& a : extra)
            text += "arg=" + a + "\n";
        text += "arg=--ready-file\narg=ready\nreadyfile=ready\n";
        WriteFile(state_.path() + name + "/service.conf", text);
    }

    // The pid file holds the process id and its start time. Either one missing or unparsable gives
    // nullopt.
    std::optional<platform::ProcessId> Pid(const std::string& name) {
        std::istringstream in(ReadFile(state_.path() + name + "/pid"));
        platform::ProcessId id;
        if (!(in >> id.pid >> id.startTime))
            return std::nullopt;
        return id;
    }

    // Waits (in real time, generously) until the service has left its pending state.
    std::optional<ServiceState> Settled(platform::ServiceManager& m, const std::string& name) {
        std::optional<ServiceState> s;
        // The result of Eventually is ignored, so after the 60 s bound the last state is returned
        // even if it is still pending.
        Eventually([&] {
            s = m.QueryState(name);
            return s != ServiceState::StartPending && s != ServiceState::StopPending;
        });
        return s;
    }

    // Each name the tests use gets a fresh manager with no grace. Running or starting services are
    // stopped, and the wait lasts until the stop is no longer pending.
    void TearDown() override {
        // Nothing started here outlives the test.
        for (const char* name : {"Echo", "Stubborn", "Slow", "Other"}) {
            platform::LocalServiceManager m(state_.path(), 0, clock_);
            if (m.QueryState(name) == ServiceState::Running ||
                m.QueryState(name) == ServiceState::StartPending)
                m.RequestStop(name);
            Eventually([&] { return m.QueryState(name) != ServiceState::StopPending; });
        }
    }

    TempDir state_;
    FastClock clock_;
};

} // namespace

TEST_F(LocalServices, StartRunsARealProcessAndStopEndsIt) {
    int port = platformtest::FreePort();
    Declare("Echo", {"--port", std::to_string(port)});
    platform::LocalServiceManager m(state_.path(), 10, clock_);
    ASSERT_TRUE(m.Exists("Echo"));
    EXPECT_EQ(m.QueryState("Echo"), ServiceState::Stopped);

    ASSERT_TRUE(m.RequestStart("Echo"));
    // A second start of a service already starting or running is refused.
    EXPECT_FALSE(m.RequestStart("Echo")); // already started
    EXPECT_EQ(Settled(m, "Echo"), ServiceState::Running);
    auto id = Pid("Echo");
    ASSERT_TRUE(id);
    EXPECT_TRUE(platform::IsProcessAlive(*id));
    EXPECT_TRUE(platformtest::Eventually([&] {
        return ReadFile(state_.path() + "Echo/output.log")
                   .find("listening on port " + std::to_string(port)) != std::string::npos;
    }));

    ASSERT_TRUE(m.RequestStop("Echo"));
    EXPECT_EQ(Settled(m, "Echo"), ServiceState::Stopped);
    EXPECT_FALSE(platform::IsProcessAlive(*id));
    EXPECT_FALSE(m.RequestStop("Echo")); // already stopped
    // Stopping removes the pid file.
    EXPECT_FALSE(std::filesystem::exists(state_.path() + "Echo/pid"));
}

TEST_F(LocalServices, AServiceIsStartPendingUntilItIsReady) {
    // The 60 s delay keeps the program from writing its ready file during the test.
    Declare("Slow", {"--start-delay-ms", "60000"});
    platform::LocalServiceManager m(state_.path(), 0, clock_);
    ASSERT_TRUE(m.RequestStart("Slow"));
    EXPECT_EQ(m.QueryState("Slow"), ServiceState::StartPending);
    // A start-pending service can be stopped; with no grace the stop is forced at the next look.
    ASSERT_TRUE(m.RequestStop("Slow"));
    EXPECT_EQ(Settled(m, "Slow"), ServiceState::Stopped);
}

// With a 10 s grace on the fast clock, 9 s later the process is still alive and pending. One more
// second passes the grace and it is killed. While stop is pending, both start and stop are
// refused.
TEST_F(LocalServices, AProgramThatIgnoresTheStopIsStopPendingThenKilledAfterTheGrace) {
    Declare("Stubborn", {"--ignore-term"});
    platform::LocalServiceManager m(state_.path(), 10, clock_);
    ASSERT_TRUE(m.RequestStart("Stubborn"));
    ASSERT_EQ(Settled(m, "Stubborn"), ServiceState::Running);
    auto id = Pid("Stubborn");
    ASSERT_TRUE(m.RequestStop("Stubborn"));
    EXPECT_EQ(m.QueryState("Stubborn"), ServiceState::StopPending);
    EXPECT_FALSE(m.RequestStart("Stubborn"));
    EXPECT_FALSE(m.RequestStop("Stubborn"));
    clock_.Advance(std::chrono::seconds(9));
    EXPECT_EQ(m.QueryState("Stubborn"), ServiceState::StopPending);
    EXPECT_TRUE(platform::IsProcessAlive(*id));
    clock_.Advance(std::chrono::seconds(1));
    EXPECT_EQ(Settled(m, "Stubborn"), ServiceState::Stopped);
    EXPECT_FALSE(platform::IsProcessAlive(*id));
}

TEST_F(LocalServices, AProgramThatDiedIsReportedStopped) {
    Declare("Echo");
    platform::LocalServiceManager m(state_.path(), 10, clock_);
    ASSERT_TRUE(m.RequestStart("Echo"));
    ASSERT_EQ(Settled(m, "Echo"), ServiceState::Running);
    auto id = Pid("Echo");
    ASSERT_TRUE(id);
    ::kill(id->pid, SIGKILL); // a crash
    EXPECT_TRUE(Eventually([&] { return m.QueryState("Echo") == ServiceState::Stopped; }));
    // ... and it can be started again.
    ASSERT_TRUE(m.RequestStart("Echo"));
    EXPECT_EQ(Settled(m, "Echo"), ServiceState::Running);
}

TEST_F(LocalServices, AStalePidFileOfAnotherProgramIsNotTheService) {
    Declare("Other");
    // Our own pid, alive, but with a start time that is not ours: the pid has been reused.
    WriteFile(state_.path() + "Other/pid", std::to_string(::getpid()) + " 1\n");
    platform::LocalServiceManager m(state_.path(), 10, clock_);
    EXPECT_EQ(m.QueryState("Other"), ServiceState::Stopped);
    EXPECT_FALSE(m.RequestStop("Other")); // and no signal reaches this process
    EXPECT_FALSE(std::filesystem::exists(state_.path() + "Other/pid"));
}

// The state lives in the state folder, so a new manager picks up the running service started by
// the one before.
TEST_F(LocalServices, TheStateSurvivesARestartOfTheConsole) {
    Declare("Echo");
    {
        platform::LocalServiceManager first(state_.path(), 10, clock_);
        ASSERT_TRUE(first.RequestStart("Echo"));
        ASSERT_EQ(Settled(first, "Echo"), ServiceState::Running);
    }
    platform::LocalServiceManager second(state_.path(), 10, clock_);
    EXPECT_EQ(second.QueryState("Echo"), ServiceState::Running);
    ASSERT_TRUE(second.RequestStop("Echo"));
    EXPECT_EQ(Settled(second, "Echo"), ServiceState::Stopped);
}

TEST_F(LocalServices, TwoConsolesStartingAtOnceStartOneProcess) {
    Declare("Echo");
    platform::LocalServiceManager a(state_.path(), 10, clock_);
    platform::LocalServiceManager b(state_.path(), 10, clock_);
    std::atomic<int> accepted{0};
    // Each accepted start adds one; exactly one of the two racing managers may win.
    std::thread first([&] { accepted += a.RequestStart("Echo"); });
    std::thread second([&] { accepted += b.RequestStart("Echo"); });
    first.join();
    second.join();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(Settled(a, "Echo"), ServiceState::Running);
}

TEST_F(LocalServices, MissingOrBrokenDeclarations) {
    platform::LocalServiceManager m(state_.path(), 10, clock_);
    WriteFile(state_.path() + "NoProgram/service.conf", "arg=--port\n");
    WriteFile(state_.path() + "Gone/service.conf", "exec=" + state_.path() + "no-such-program\n");
    // "Missing" has no folder and "NoProgram" has no exec line. "", ".." and "../Gone" do not name
    // a service folder inside the state folder. QueryState returns an empty optional for all of
    // them.
    for (const char* name : {"Missing", "NoProgram", "", "..", "../Gone"}) {
        EXPECT_FALSE(m.Exists(name)) << name;
        EXPECT_FALSE(m.QueryState(name)) << name;
        EXPECT_FALSE(m.RequestStart(name)) << name;
        EXPECT_FALSE(m.RequestStop(name)) << name;
    }
    EXPECT_TRUE(m.Exists("Gone"));
    // Gone is declared, but its program file does not exist, so the start fails and the service
    // stays Stopped.
    EXPECT_FALSE(m.RequestStart("Gone")); // the program cannot be started
    EXPECT_EQ(m.QueryState("Gone"), ServiceState::Stopped);
}

TEST(ServiceDeclaration, ParsesArgumentsInOrderAndIgnoresComments) {
    // CRLF and LF lines are both accepted. An arg value keeps its spaces and its '='. Everything
    // after the first '=' is the value, so env=A=1 gives "A=1".
    auto d = platform::ParseServiceDeclaration("# comment\r\nexec=/usr/bin/prog\r\narg=--root\narg=/srv/a "
                                               "b=c\n\ndirectory=/srv\nenv=A=1\nreadyfile=r\n");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->program, "/usr/bin/prog");
    EXPECT_EQ(d->arguments, (std::vector<std::string>{"--root", "/srv/a b=c"}));
    EXPECT_EQ(d->directory, "/srv");
    EXPECT_EQ(d->environment, std::vector<std::string>{"A=1"});
    EXPECT_EQ(d->readyFile, "r");
    // A declaration with no exec line is rejected.
    EXPECT_FALSE(platform::ParseServiceDeclaration("arg=x\n"));
}
