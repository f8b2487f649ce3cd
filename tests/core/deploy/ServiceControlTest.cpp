/*
 * Tests ServiceControl against the scripted fake manager and the counting clock. Each test seeds a
 * service's state and flags, calls StartOrStopService with a 30-second limit, then checks which
 * start or stop requests were recorded and how many one-second sleeps the wait took. The last two
 * tests use the real free functions instead: they choose the service back end from the settings,
 * and they run a database script in its folder.
 */
#include "core/deploy/ServiceControl.h"

#include "ServiceFakes.h"
#include "core/config/ConfigStore.h"
#include "core/deploy/ServiceRegistry.h"
#include "platform/MessagePump.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using deploytest::CountingClock;
using deploytest::FakeServiceManager;
using platform::ServiceState;

namespace {

// The clock and the manager are declared before control_, so both exist when it is built with
// references to them.
class Control : public ::testing::Test {
protected:
    FakeServiceManager manager_;
    CountingClock clock_;
    core::ServiceControl control_{manager_, clock_};
};

} // namespace

// The fake starts a service as Stopped, so a stop request has nothing to do and must not be sent
// at all.
TEST_F(Control, StoppingAStoppedServiceReturnsAtOnceWithoutARequest) {
    manager_.Add("NimbraApache");
    EXPECT_TRUE(control_.StartOrStopService("NimbraApache", false, 30));
    EXPECT_TRUE(manager_.calls.empty());
    EXPECT_TRUE(clock_.sleeps.empty());
}

// The fake records every request, so empty calls proves that no start was sent while the service
// was stop-pending. With neverSettles it stays pending, and the limit of 30 runs out as thirty
// 1000 ms sleeps.
TEST_F(Control, StartingAStopPendingServiceWaitsThirtySecondsWithoutAStartRequest) {
    manager_.Add("NimbraApache", ServiceState::StopPending).neverSettles = true;
    int pumped = 0;
    // The pump counter counts how often the wait hands control back to the message pump. The pump
    // is reset to null at once, so that later tests do not call a lambda whose captured counter
    // has gone.
    platform::SetMessagePump([&] { ++pumped; });
    EXPECT_TRUE(control_.StartOrStopService("NimbraApache", true, 30));
    platform::SetMessagePump(nullptr);
    EXPECT_TRUE(manager_.calls.empty());
    EXPECT_EQ(clock_.sleeps, std::vector<std::chrono::milliseconds>(30, std::chrono::milliseconds(1000)));
    EXPECT_EQ(pumped, 30); // the interface is served after every poll
    EXPECT_FALSE(control_.IsServiceRunning("NimbraApache"));
}

// After the accepted request the fake turns Running on its third query, and the wait shows exactly
// three sleeps, not the full thirty.
TEST_F(Control, AnAcceptedStartIsPolledUntilRunning) {
    manager_.Add("NimbraIMServer").queriesToSettle = 3;
    EXPECT_TRUE(control_.StartOrStopService("NimbraIMServer", true, 30));
    EXPECT_EQ(manager_.calls, std::vector<std::string>{"start NimbraIMServer"});
    EXPECT_EQ(clock_.sleeps.size(), 3u);
    EXPECT_TRUE(control_.IsServiceRunning("NimbraIMServer"));
}

// The call still returns true even though the service never reached Running within the 30 sleeps.
TEST_F(Control, AStartThatNeverCompletesStillReturnsTrueAfterTheWait) {
    manager_.Add("NimbraIMServer").neverSettles = true;
    EXPECT_TRUE(control_.StartOrStopService("NimbraIMServer", true, 30));
    EXPECT_EQ(clock_.sleeps.size(), 30u);
    EXPECT_FALSE(control_.IsServiceRunning("NimbraIMServer"));
}

// A refused request makes the fake return false. The call fails at once and no polling sleep
// follows.
TEST_F(Control, ARefusedRequestReturnsFalseWithoutWaiting) {
    manager_.Add("NimbraIMServer").acceptStart = false;
    manager_.Add("NimbraApache", ServiceState::Running).acceptStop = false;
    EXPECT_FALSE(control_.StartOrStopService("NimbraIMServer", true, 30));
    EXPECT_FALSE(control_.StartOrStopService("NimbraApache", false, 30));
    EXPECT_TRUE(clock_.sleeps.empty());
}

// The fake logs a call even for unknown names, so the empty calls list shows that the existence
// check comes before any request.
TEST_F(Control, AMissingServiceCannotBeControlled) {
    EXPECT_FALSE(control_.ServiceExists("NimbraMysql"));
    EXPECT_FALSE(control_.IsServiceRunning("NimbraMysql"));
    EXPECT_FALSE(control_.StartOrStopService("NimbraMysql", true, 30));
    EXPECT_TRUE(manager_.calls.empty());
    EXPECT_TRUE(clock_.sleeps.empty());
}

TEST_F(Control, OnlyTheRunningStateCountsAsRunning) {
    // Add on an existing name only overwrites its state, so the same entry is reused for each of
    // the four states.
    for (auto [state, running] : {std::pair{ServiceState::Running, true},
                                  {ServiceState::StartPending, false},
                                  {ServiceState::StopPending, false},
                                  {ServiceState::Stopped, false}}) {
        manager_.Add("NimbraP2PServer", state);
        // The state name is streamed into the failure message so that a failing case can be
        // identified.
        EXPECT_EQ(control_.IsServiceRunning("NimbraP2PServer"), running) << platform::ServiceStateName(state);
    }
}

// The back end is chosen per call from IMConfigMgr.ini, with no object to rebuild in between.
TEST(ServiceManagerChoice, TheSettingsChooseTheBackEnd) {
    testsupport::SampleInstall install;
    // The local supervisor reads the installation's state folder.
    testsupport::WriteFile(install.appServer() + "services/NimbraApache/service.conf", "exec=/bin/true\n");
    EXPECT_TRUE(core::ServiceExists("NimbraApache"));
    EXPECT_FALSE(core::ServiceExists("NimbraMysql"));
    EXPECT_EQ(core::ServiceStateFolder(), install.appServer() + "services/");
    // systemd: nothing of the state folder counts any more.
    ASSERT_TRUE(core::WriteConfigValue("IMConfigMgr.ini", "Services", "Backend", "systemd"));
    testsupport::TempDir emptyPath;
    std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", emptyPath.path().c_str(), 1);
    // EXPECT rather than ASSERT is used, so the PATH restore below always runs.
    EXPECT_FALSE(core::ServiceExists("NimbraApache"));
    ::setenv("PATH", oldPath.c_str(), 1);
}

TEST(ServiceScripts, DbScriptsRunInTheDbscriptFolder) {
    testsupport::SampleInstall install;
    // The script writes pwd into probe.out, which shows the folder it was run in.
    testsupport::WriteFile(install.appServer() + "dbscript/probe.bat", "pwd > probe.out\n");
    EXPECT_TRUE(core::RunDbScript("probe.bat"));
    EXPECT_EQ(testsupport::ReadFile(install.appServer() + "dbscript/probe.out"),
              install.appServer() + "dbscript\n");
    // A script that is not there makes RunDbScript return false.
    EXPECT_FALSE(core::RunDbScript("missing.bat"));
}
