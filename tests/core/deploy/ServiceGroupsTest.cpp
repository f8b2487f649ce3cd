/*
 * Tests ServiceGroups, which acts on registry services by group bits, through the fake manager,
 * the counting clock and scripted health probes. The bit tests show 0x01 is the database, 0x10 the
 * file cabinet, 0x20 the offline server, 0x40 P2P and 0x80 transfer. A probe succeeds only for
 * ports listed with Answer, and each probe is logged as host:port. The tests check the order of
 * requests and probes, where a chain of steps stops, and how stored ports and the database state
 * are read. Settings are read on each call, so one ServiceGroups object sees changes made after
 * Make.
 */
#include "core/deploy/ServiceGroups.h"

#include "ServiceFakes.h"
#include "core/app/ProcessState.h"
#include "core/config/ConfigStore.h"
#include "core/deploy/ServiceRegistry.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using deploytest::CountingClock;
using deploytest::FakeServiceManager;
using platform::ServiceState;

namespace {

// These eight services are started by StartAllServicesButSms. They are all Stopped at first, so
// each one costs exactly one request.
const std::vector<std::string> kAllButPushAndSms = {
    "NimbraMysql",         "NimbraApache",        "NimbraIMServer",  "NimbraConfigServer",
    "NimbraFileArkServer", "NimbraOfflineServer", "NimbraP2PServer", "NimbraTransferServer"};

class Groups : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& name : kAllButPushAndSms)
            manager_.Add(name);
        manager_.Add("nimbrasmsserver");
        // The push service exists in the fake, but it takes part only once its program file is
        // installed.
        manager_.Add("UC_PushMsgService");
        // A probe logs host:port and succeeds only for ports listed in answering_.
        probes_.canConnect = [this](const std::string& host, int port) {
            probed_.push_back(host + ":" + std::to_string(port));
            return answering_.count(port) > 0;
        };
        probes_.localIPs = [this] { return localIPs_; };
        // Counts the connection tests, so the tests can see whether the database row used this
        // test or the service state.
        probes_.testDatabaseConnection = [this] {
            ++databaseTests_;
            return databaseAnswers_;
        };
    }

    // A new ServiceGroups object over the same control and probes, so what one test records is
    // visible to the next step.
    core::ServiceGroups Make() { return core::ServiceGroups(control_, probes_); }
    void Answer(std::initializer_list<int> ports) { answering_.insert(ports); }

    testsupport::SampleInstall install_;
    FakeServiceManager manager_;
    CountingClock clock_;
    core::ServiceControl control_{manager_, clock_};
    core::HealthProbes probes_;
    std::vector<std::string> probed_;
    std::set<int> answering_;
    std::vector<std::string> localIPs_;
    bool databaseAnswers_ = false;
    int databaseTests_ = 0;
};

} // namespace

// NimbraApache is already running, so it gets no request. The start order puts the database first
// and the SMS service last, and the final sleep is a 100 ms pause.
TEST_F(Groups, StartAllStartsWhatIsNotRunningInItsOrderThenPauses) {
    manager_.services["NimbraApache"].state = ServiceState::Running;
    ASSERT_TRUE(Make().StartAllServices());
    EXPECT_EQ(manager_.calls,
              (std::vector<std::string>{"start NimbraMysql", "start NimbraIMServer",
                                        "start NimbraFileArkServer", "start NimbraOfflineServer",
                                        "start NimbraP2PServer", "start NimbraTransferServer",
                                        "start NimbraConfigServer", "start nimbrasmsserver"}));
    ASSERT_FALSE(clock_.sleeps.empty());
    EXPECT_EQ(clock_.sleeps.back(), std::chrono::milliseconds(100));
}

TEST_F(Groups, StartAllButSmsLeavesTheSmsServiceAlone) {
    ASSERT_TRUE(Make().StartAllServicesButSms());
    EXPECT_EQ(std::count(manager_.calls.begin(), manager_.calls.end(), "start nimbrasmsserver"), 0);
    EXPECT_EQ(manager_.calls.size(), kAllButPushAndSms.size());
}

// The same groups object is used before and after the program file is written, so the check for
// the program is made on every call.
TEST_F(Groups, ThePushServiceTakesPartOnlyWhenItsProgramIsInstalled) {
    auto groups = Make();
    groups.StartAllServices();
    groups.StopAllServices();
    EXPECT_EQ(std::count(manager_.calls.begin(), manager_.calls.end(), "start UC_PushMsgService"), 0);
    EXPECT_EQ(std::count(manager_.calls.begin(), manager_.calls.end(), "stop UC_PushMsgService"), 0);

    testsupport::WriteFile(install_.appServer() + "PushMsgService/PushMsgService.exe", "");
    manager_.calls.clear();
    groups.StartAllServices();
    groups.StopAllServices();
    EXPECT_EQ(std::count(manager_.calls.begin(), manager_.calls.end(), "start UC_PushMsgService"), 1);
    EXPECT_EQ(std::count(manager_.calls.begin(), manager_.calls.end(), "stop UC_PushMsgService"), 1);
}

// The stop order differs from the start order: Apache comes after transfer. NimbraMysql stays
// Running because it gets no stop request at all.
TEST_F(Groups, StopAllStopsEverythingButTheDatabaseInItsOrder) {
    for (auto& [name, service] : manager_.services)
        service.state = ServiceState::Running;
    ASSERT_TRUE(Make().StopAllServices());
    EXPECT_EQ(manager_.calls, (std::vector<std::string>{"stop NimbraIMServer", "stop NimbraFileArkServer",
                                                        "stop NimbraOfflineServer", "stop NimbraP2PServer",
                                                        "stop NimbraTransferServer", "stop NimbraApache",
                                                        "stop NimbraConfigServer", "stop nimbrasmsserver"}));
    EXPECT_EQ(manager_.services["NimbraMysql"].state, ServiceState::Running);
}

TEST_F(Groups, InstallMissingRunsTheScriptsOfMissingServicesInOrderInTheirFolders) {
    // Each install script records its folder; NimbraApache exists already.
    const std::string log = install_.root() + "installed.log";
    // Each install script appends its service name and its working directory to the log.
    for (const auto& e : core::kServiceRegistry)
        testsupport::WriteFile(core::ServiceScriptFolder(e) + std::string(e.installScript),
                               "echo \"" + std::string(e.name) + " $(pwd)/\" >> '" + log + "'\n");
    // After clearing, only NimbraApache exists, so every other registry service counts as missing.
    manager_.services.clear();
    manager_.Add("NimbraApache");
    ASSERT_TRUE(Make().InstallMissingServices());
    const std::string app = install_.appServer();
    // The scripts run in different folders. NimbraIMServer runs under the root, not appServer. The
    // configuration server runs in appServer itself. P2P and transfer share p2p_trans. No line is
    // expected for NimbraApache or for the push service.
    EXPECT_EQ(testsupport::ReadFile(log),
              "NimbraMysql " + app + "xampp/mysql/\n" + "NimbraIMServer " + install_.root() +
                  "NimbraIMServer/\n" + "NimbraFileArkServer " + app + "netfilesServer/\n" +
                  "NimbraOfflineServer " + app + "offlineServer/\n" + "NimbraP2PServer " + app +
                  "p2p_trans/\n" + "NimbraTransferServer " + app + "p2p_trans/\n" + "NimbraConfigServer " +
                  app + "\n" + "nimbrasmsserver " + app + "SMSSend/\n");
}

TEST_F(Groups, SmsAndEnsureStartedStartOnlyWhatIsNotRunning) {
    auto groups = Make();
    // The second call finds the service Running and sends no request.
    EXPECT_TRUE(groups.StartSmsService());
    EXPECT_TRUE(groups.StartSmsService());
    EXPECT_EQ(manager_.calls, std::vector<std::string>{"start nimbrasmsserver"});
    manager_.calls.clear();
    clock_.sleeps.clear();
    manager_.services["NimbraConfigServer"].neverSettles = true;
    // Two waits of 30 sleeps make 60. The second attempt finds the service StartPending and only
    // waits again.
    EXPECT_FALSE(groups.EnsureServiceStarted("NimbraConfigServer"));
    // Two attempts: the first request leaves it start-pending, which the second does not restart.
    EXPECT_EQ(manager_.calls, std::vector<std::string>{"start NimbraConfigServer"});
    EXPECT_EQ(clock_.sleeps.size(), 60u);
}

TEST_F(Groups, StartStopGroupVisitsTheBitsInAscendingOrderAndStopsAtAFailure) {
    auto groups = Make();
    // The mask 0xC1 is walked from the low bit up: the database (0x01), then P2P (0x40), then
    // transfer (0x80).
    ASSERT_TRUE(groups.StartStopGroup(0xC0 | 0x01, true));
    EXPECT_EQ(manager_.calls, (std::vector<std::string>{"start NimbraMysql", "start NimbraP2PServer",
                                                        "start NimbraTransferServer"}));
    manager_.calls.clear();
    manager_.services.erase("NimbraFileArkServer");
    // Bit 0x10 names a service that is missing, so the walk fails there before bit 0x20. The
    // missing service gets no request.
    EXPECT_FALSE(groups.StartStopGroup(0x30, false));
    EXPECT_TRUE(manager_.calls.empty()); // the offline server is not reached
    // An empty mask succeeds and does nothing.
    EXPECT_TRUE(groups.StartStopGroup(0, true));
}

// Only the Running state sets a bit. FileArk (0x10) plus transfer (0x80) gives 0x90. The pending
// offline server (0x20) and the missing P2P service (0x40) add nothing.
TEST_F(Groups, RunningGroupMaskIsTheSumOfTheRunningBits) {
    manager_.services["NimbraFileArkServer"].state = ServiceState::Running;
    manager_.services["NimbraTransferServer"].state = ServiceState::Running;
    manager_.services["NimbraOfflineServer"].state = ServiceState::StartPending;
    manager_.services.erase("NimbraP2PServer");
    auto groups = Make();
    // The argument limits the result: with 0x30 only 0x10 remains, and the stopped IM server
    // (0x04) gives 0.
    EXPECT_EQ(groups.RunningGroupMask(0xFF), 0x90u);
    EXPECT_EQ(groups.RunningGroupMask(0x30), 0x10u);
    EXPECT_EQ(groups.RunningGroupMask(0x04), 0u);
}

TEST_F(Groups, FileCabinetRowProbesBothEndpointsTwiceOfflineFirst) {
    Answer({6028, 6026});
    EXPECT_TRUE(Make().CheckGroupHealth(0x30));
    EXPECT_EQ(probed_, (std::vector<std::string>{"127.0.0.1:6028", "127.0.0.1:6026", "127.0.0.1:6028",
                                                 "127.0.0.1:6026"}));
}

TEST_F(Groups, TransferRowNeedsTheP2PServiceAndTheTransferEndpointOnly) {
    Answer({7801});
    manager_.services.erase("NimbraTransferServer");
    manager_.services["NimbraP2PServer"].state = ServiceState::Running;
    // The row is judged by P2P's service state and one probe. The missing transfer service does
    // not matter.
    EXPECT_TRUE(Make().CheckGroupHealth(0xC0));
    EXPECT_EQ(probed_, std::vector<std::string>{"127.0.0.1:7801"});
    manager_.services["NimbraP2PServer"].state = ServiceState::Stopped;
    probed_.clear();
    EXPECT_FALSE(Make().CheckGroupHealth(0xC0));
    // When P2P is stopped, the row fails before any probe is made.
    EXPECT_TRUE(probed_.empty());
}

TEST_F(Groups, HealthChecksRunInTheirOrderAndStopAtTheFirstFailure) {
    manager_.services["NimbraIMServer"].state = ServiceState::Running;
    manager_.services["NimbraP2PServer"].state = ServiceState::Running;
    Answer({5223, 6028, 6026, 7801, 14132, 5526});
    databaseAnswers_ = true;
    auto groups = Make();
    EXPECT_TRUE(groups.CheckGroupHealth(0xFF));
    // The rows are not checked in bit order: 0x04, 0x30, 0xC0, 0x02 and 0x08 come in that
    // sequence, and the database row adds one connection test.
    EXPECT_EQ(probed_, (std::vector<std::string>{"127.0.0.1:5223", "127.0.0.1:6028", "127.0.0.1:6026",
                                                 "127.0.0.1:6028", "127.0.0.1:6026", "127.0.0.1:7801",
                                                 "127.0.0.1:14132", "127.0.0.1:5526"}));
    EXPECT_EQ(databaseTests_, 1);

    answering_.erase(7801);
    probed_.clear();
    // With 7801 silent the check ends at the transfer row. Nothing after it is probed and no
    // second database test is made, so the database row comes after transfer.
    EXPECT_FALSE(groups.CheckGroupHealth(0xFF));
    EXPECT_EQ(probed_.back(), "127.0.0.1:7801");
    EXPECT_EQ(databaseTests_, 1);
    EXPECT_TRUE(groups.CheckGroupHealth(0)); // no bits: healthy
}

TEST_F(Groups, PortsFallBackToTheirDefaultsWhenEmptyOrNotANumber) {
    ASSERT_TRUE(core::WriteConfig(core::cfg::Apache22Port2, ""));
    ASSERT_TRUE(core::WriteConfig(core::cfg::ConfigServerIp, "192.0.2.9"));
    auto groups = Make();
    groups.CheckGroupHealth(0x02);
    EXPECT_EQ(probed_, std::vector<std::string>{"127.0.0.1:14132"});
    // A number outside the port range is still the stored port: its probe fails and the row shows the
    // broken setting, instead of a default port that may answer.
    const struct {
        const char* stored;
        const char* probed;
    } cases[] = {{"55x", "5526"}, {"", "5526"},       {"6001", "6001"},
                 {"-1", "-1"},    {"70000", "70000"}, {"99999999999", "5526"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(core::WriteConfig(core::cfg::ConfigServerPort, c.stored));
        probed_.clear();
        groups.CheckGroupHealth(0x08);
        EXPECT_EQ(probed_, std::vector<std::string>{std::string("192.0.2.9:") + c.probed}) << c.stored;
    }
}

TEST_F(Groups, DatabaseOnThisMachineIsCheckedByItsServiceAndRecordedAsTheDatabaseState) {
    ASSERT_TRUE(core::WriteConfig(core::cfg::DbIp, "192.0.2.5"));
    localIPs_ = {"192.0.2.4", "192.0.2.5"};
    auto groups = Make();
    // DbIp is one of the local addresses, so the row is judged by the service state alone. With no
    // MySQL service running it fails and leaves NotTried.
    EXPECT_FALSE(groups.CheckGroupHealth(0x01));
    EXPECT_EQ(core::CurrentDatabaseState(), core::DatabaseState::NotTried);
    // Any running service named Mysql makes the row healthy and records Connected.
    manager_.Add("Mysql", ServiceState::Running); // another MySQL service counts too
    EXPECT_TRUE(groups.CheckGroupHealth(0x01));
    EXPECT_EQ(core::CurrentDatabaseState(), core::DatabaseState::Connected);
    manager_.services.erase("Mysql");
    manager_.services["NimbraMysql"].state = ServiceState::Running;
    EXPECT_TRUE(groups.CheckGroupHealth(0x01));
    // On this path the connection test is never called.
    EXPECT_EQ(databaseTests_, 0);
}

TEST_F(Groups, DatabaseElsewhereIsCheckedByAConnectionTest) {
    // 127.0.0.1 is never among this machine's listed addresses.
    localIPs_ = {"192.0.2.4"};
    manager_.services["NimbraMysql"].state = ServiceState::Running;
    auto groups = Make();
    // The database is not on this machine, so even a running NimbraMysql does not help: the
    // connection test decides the row, and its failure leaves NotTried.
    EXPECT_FALSE(groups.CheckGroupHealth(0x01));
    EXPECT_EQ(databaseTests_, 1);
    EXPECT_EQ(core::CurrentDatabaseState(), core::DatabaseState::NotTried);
    databaseAnswers_ = true;
    EXPECT_TRUE(groups.CheckGroupHealth(0x01));
    EXPECT_EQ(core::CurrentDatabaseState(), core::DatabaseState::Connected);
}
