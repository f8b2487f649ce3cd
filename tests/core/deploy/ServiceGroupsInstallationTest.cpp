// The registry-wide operations on a copy of the sample installation with real services: the install
// scripts declare them for the local supervisor, NimbraMysql runs a real MariaDB server, the other
// services run the demo program on the ports of ClientConfig.db. Every port is chosen free at run time.

#include "core/app/ProcessState.h"
#include "core/config/ConfigStore.h"
#include "core/deploy/RepairRoutine.h"
#include "core/deploy/ServiceGroups.h"
#include "core/deploy/ServiceRegistry.h"
#include "platform/LocalServiceManager.h"
#include "support/TestSupport.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Sleeps a tenth of what it is asked, so that a 30-second wait takes three seconds of real time.
class TenthClock final : public platform::Clock {
public:
    std::chrono::system_clock::time_point Now() const override { return std::chrono::system_clock::now(); }
    void Sleep(std::chrono::milliseconds d) override { std::this_thread::sleep_for(d / 10); }
};

bool Eventually(const std::function<bool()>& condition) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

// A TCP port that nothing uses now, chosen by the kernel (never one of the fixed test database ports).
int FreePort(std::set<int>& taken) {
    for (;;) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        socklen_t len = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        int port = ntohs(addr.sin_port);
        if (taken.insert(port).second)
            return port;
    }
}

class SampleServices : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("IMCFG_DEMO_SERVICE",
                 (std::string(IMCFG_BINARY_DIR) + "/tools/demo-service/imcfg-demo-service").c_str(), 1);
        std::set<int> taken;
        for (const auto* key :
             {&core::cfg::JabberPort1, &core::cfg::JabberPort2, &core::cfg::P2pPort, &core::cfg::TransferPort,
              &core::cfg::FileArkPort, &core::cfg::OfflinePort, &core::cfg::ConfigServerPort,
              &core::cfg::Apache22Port0, &core::cfg::Apache22Port1, &core::cfg::Apache22Port2})
            ASSERT_TRUE(core::WriteConfig(*key, std::to_string(FreePort(taken))));
        std::string dbPort = std::to_string(FreePort(taken));
        ASSERT_TRUE(core::WriteConfig(core::cfg::DbPort, dbPort));
        // The database server takes its port from its own settings.
        ASSERT_TRUE(core::WriteConfigValue("xampp/mysql/bin/my.ini", "mysqld", "port", dbPort));
        manager_ = core::MakeServiceManager(clock_);
    }

    void TearDown() override {
        // No service of the test outlives it: stop everything, forcing what does not obey at once.
        platform::LocalServiceManager force(core::ServiceStateFolder(), 0, platform::SystemClock());
        for (const auto& e : core::kServiceRegistry) {
            std::string name(e.name);
            if (force.QueryState(name) && force.QueryState(name) != platform::ServiceState::Stopped)
                force.RequestStop(name);
        }
        for (const auto& e : core::kServiceRegistry) {
            std::string name(e.name);
            EXPECT_TRUE(Eventually([&] {
                auto s = force.QueryState(name);
                return !s || *s == platform::ServiceState::Stopped;
            })) << name;
        }
        ::unsetenv("IMCFG_DEMO_SERVICE");
    }

    testsupport::SampleInstall install_;
    TenthClock clock_;
    std::unique_ptr<platform::ServiceManager> manager_;
};

} // namespace

TEST_F(SampleServices, InstallStartCheckStopAndRepairTheWholeSuite) {
    core::ServiceControl control(*manager_, clock_);
    core::ServiceGroups groups(control, core::DefaultHealthProbes());

    ASSERT_TRUE(groups.InstallMissingServices());
    for (const auto& e : core::kServiceRegistry)
        EXPECT_EQ(control.ServiceExists(std::string(e.name)), e.name != core::services::kPushMsgService)
            << e.name;
    EXPECT_TRUE(std::filesystem::exists(install_.appServer() + "xampp/mysql/data/mysql"));

    ASSERT_TRUE(groups.StartAllServices());
    ASSERT_TRUE(Eventually([&] { return groups.RunningGroupMask(0xFF) == 0xFF; }))
        << std::hex << groups.RunningGroupMask(0xFF);
    EXPECT_TRUE(control.IsServiceRunning("nimbrasmsserver"));

    // Every row answers on the network; the database row logs in to the real server.
    for (unsigned mask : {0x04u, 0x30u, 0xC0u, 0x02u, 0x08u, 0x01u})
        EXPECT_TRUE(Eventually([&] { return groups.CheckGroupHealth(mask); })) << std::hex << mask;
    EXPECT_EQ(core::CurrentDatabaseState(), core::DatabaseState::Connected);
    EXPECT_TRUE(groups.CheckGroupHealth(0xFF));

    ASSERT_TRUE(groups.StopAllServices());
    EXPECT_TRUE(Eventually([&] { return groups.RunningGroupMask(0xFF) == 0x01; }))
        << std::hex << groups.RunningGroupMask(0xFF);
    EXPECT_FALSE(control.IsServiceRunning("nimbrasmsserver"));
    EXPECT_FALSE(groups.CheckGroupHealth(0x08));
    EXPECT_TRUE(groups.CheckGroupHealth(0x01)); // the database was left running

    // A repair brings the configuration server back.
    core::RepairRoutine repair(groups, core::RepairFailureText("400", nullptr));
    auto outcome = repair.Run("Btn_sys");
    EXPECT_EQ(outcome.kind, core::RepairOutcome::Kind::Success) << outcome.text;
    EXPECT_TRUE(groups.CheckGroupHealth(0x08));

    // A wrong password makes the database row unhealthy.
    ASSERT_TRUE(core::WriteConfig(core::cfg::DbPsw, "not-the-password"));
    EXPECT_FALSE(groups.CheckGroupHealth(0x01));
    EXPECT_EQ(core::CurrentDatabaseState(), core::DatabaseState::NotTried);
}
