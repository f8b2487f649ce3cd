/*
 * Tests for the routine behind each repair button, and for the texts it shows. The fixture pairs a
 * fake service manager and counting clock with health probes: every port check is recorded in
 * probed_, and only ports in answering_ reply. Run builds fresh ServiceGroups and a RepairRoutine
 * on each call, so changes to the fake services or probe sets take effect at once.
 */
#include "core/deploy/RepairRoutine.h"

#include "ServiceFakes.h"
#include "core/config/ConfigStore.h"
#include "core/config/TKV_OEMMgr.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using deploytest::CountingClock;
using deploytest::FakeServiceManager;
using platform::ServiceState;
using Kind = core::RepairOutcome::Kind;

namespace {

const char* const kHotline = "400-618-0900";

class Repair : public ::testing::Test {
protected:
    void SetUp() override {
        // Recording host:port lets the tests check which ports were probed and how often.
        probes_.canConnect = [this](const std::string& host, int port) {
            probed_.push_back(host + ":" + std::to_string(port));
            return answering_.count(port) > 0;
        };
        probes_.localIPs = [this] { return localIPs_; };
        // The database connection test always fails in these tests.
        probes_.testDatabaseConnection = [] { return false; };
    }

    core::RepairOutcome Run(const std::string& button) {
        core::ServiceGroups groups(control_, probes_);
        // With no branding object, the failure text carries the given hotline number.
        core::RepairRoutine routine(groups, core::RepairFailureText(kHotline, nullptr));
        return routine.Run(button);
    }

    testsupport::SampleInstall install_;
    FakeServiceManager manager_;
    CountingClock clock_;
    core::ServiceControl control_{manager_, clock_};
    core::HealthProbes probes_;
    std::vector<std::string> probed_;
    std::set<int> answering_;
    std::vector<std::string> localIPs_;
};

} // namespace

TEST_F(Repair, FileCabinetRowInstallsWhatIsMissingRestartsBothAndSucceedsWhenBothRun) {
    // The offline server is missing: its install script runs in its folder.
    testsupport::WriteFile(install_.appServer() + "offlineServer/Install_NimbraOfflineServer.bat",
                           "touch installed\n");
    manager_.Add("NimbraFileArkServer", ServiceState::Running);
    auto outcome = Run("Btn_wjg");
    EXPECT_TRUE(std::filesystem::exists(install_.appServer() + "offlineServer/installed"));
    // Still missing (the script declared nothing): failure with the hotline.
    EXPECT_EQ(outcome.kind, Kind::Failure);
    EXPECT_EQ(outcome.text, "修复失败！请重试或致电官方客服:400-618-0900。");

    manager_.Add("NimbraOfflineServer", ServiceState::Running);
    // Clearing the recorded calls isolates the second run, which must stop both services in row
    // order before starting either.
    manager_.calls.clear();
    outcome = Run("Btn_wjg");
    EXPECT_EQ(manager_.calls,
              (std::vector<std::string>{"stop NimbraFileArkServer", "stop NimbraOfflineServer",
                                        "start NimbraFileArkServer", "start NimbraOfflineServer"}));
    EXPECT_EQ(outcome.kind, Kind::Success);
    EXPECT_EQ(outcome.text, "服务修复成功了！您现在可以正常使用了");
}

TEST_F(Repair, IMRowProbesTheJabberPortOnlyWhenTheServiceRuns) {
    manager_.Add("NimbraIMServer").acceptStart = false;
    EXPECT_EQ(Run("Btn_IM").kind, Kind::ShowHeld);
    EXPECT_TRUE(probed_.empty());

    manager_.services["NimbraIMServer"].acceptStart = true;
    EXPECT_EQ(Run("Btn_IM").kind, Kind::Failure);
    EXPECT_EQ(probed_, std::vector<std::string>{"127.0.0.1:5223"});
    answering_.insert(5223);
    EXPECT_EQ(Run("Btn_IM").kind, Kind::Success);
}

TEST_F(Repair, ConfigurationServerRowProbesThreeTimesThenShowsTheHeldText) {
    manager_.Add("NimbraConfigServer", ServiceState::Running);
    auto outcome = Run("Btn_sys");
    EXPECT_EQ(outcome.kind, Kind::ShowHeld);
    // With the service running but its port silent, the routine probes three times and then gives
    // ShowHeld; an answering port needs a single probe.
    EXPECT_EQ(probed_, std::vector<std::string>(3, "127.0.0.1:5526"));
    EXPECT_EQ(manager_.calls,
              (std::vector<std::string>{"stop NimbraConfigServer", "start NimbraConfigServer"}));
    answering_.insert(5526);
    probed_.clear();
    EXPECT_EQ(Run("Btn_sys").kind, Kind::Success);
    EXPECT_EQ(probed_.size(), 1u);
}

TEST_F(Repair, DatabaseRowNamingLoopbackIsNotOnThisMachine) {
    manager_.Add("NimbraMysql", ServiceState::Running);
    localIPs_ = {"192.0.2.4"};
    auto outcome = Run("Btn_db");
    EXPECT_EQ(outcome.kind, Kind::NotLocal);
    EXPECT_EQ(outcome.text,
              "系统检测此IP的数据库不在本机，数据库无法修复。建议您检查此功能的服务器或致电官方客服");
    EXPECT_TRUE(manager_.calls.empty());

    ASSERT_TRUE(core::WriteConfig(core::cfg::DbIp, "192.0.2.4"));
    EXPECT_EQ(Run("Btn_db").kind, Kind::Success);
    EXPECT_EQ(manager_.calls, (std::vector<std::string>{"stop NimbraMysql", "start NimbraMysql"}));
}

TEST_F(Repair, WebAndTransferRows) {
    // The web row fails while its service refuses to start and succeeds once it accepts. The
    // transfer row succeeds with both its services present, and an unknown button name gives
    // ShowHeld.
    manager_.Add("NimbraApache", ServiceState::Running).acceptStart = false;
    EXPECT_EQ(Run("Btn_web").kind, Kind::Failure);
    manager_.services["NimbraApache"].acceptStart = true;
    EXPECT_EQ(Run("Btn_web").kind, Kind::Success);
    manager_.Add("NimbraP2PServer");
    manager_.Add("NimbraTransferServer");
    EXPECT_EQ(Run("Btn_trans").kind, Kind::Success);
    EXPECT_EQ(Run("Btn_nothing").kind, Kind::ShowHeld);
}

TEST(RepairTexts, WaitTextsByRow) {
    struct Case {
        const char* button;
        const char* text;
    } cases[] = {{"Btn_IM", "即时通讯服务正在修复中，请稍候......"},
                 {"Btn_wjg", "文件柜服务正在修复中，请稍候......"},
                 {"Btn_trans", "文件传输服务正在修复中，请稍候......"},
                 {"Btn_web", "WEB应用服务正在修复中，请稍候......"},
                 {"Btn_sys", "系统配置服务正在修复中，请稍候......"},
                 {"Btn_db", "数据库服务器正在修复中，请稍候......"}};
    for (const auto& c : cases)
        EXPECT_EQ(core::RepairWaitText(c.button), c.text);
    // This row has no wait text, and the result tests false.
    EXPECT_FALSE(core::RepairWaitText("Btn_dbcfg"));
    EXPECT_EQ(core::RepairTimeoutText("Btn_wjg"),
              "连接超时，服务修复失败！请检测此服务的配置是否正常，数据库是否已经启动？");
    // Btn_wjg gets the longer timeout text asking to check the configuration and database; Btn_IM
    // gets the short one.
    EXPECT_EQ(core::RepairTimeoutText("Btn_IM"), "连接超时，服务修复失败！");
    EXPECT_EQ(core::RepairInitialText("400-1"),
              "服务修复失败！建议您检查此功能的服务器或致电Velto客服：400-1");
}

TEST(RepairTexts, FailureTextFollowsTheBranding) {
    testsupport::SampleInstall install;
    core::TKV_OEMMgr none;
    EXPECT_EQ(core::RepairFailureText("400-1", &none), "修复失败！请重试或致电官方客服:400-1。");

    // A GBK branding file with a phone number overrides the hotline. An empty TelPhone drops the
    // number entirely and yields a text without any number.
    testsupport::WriteFile(install.appServer() + "OEM/KV_OEM.Cfg",
                           testsupport::Gbk("[OEMConfig]\r\nProductName=Acme\r\nTelPhone=010-5555\r\n"));
    core::TKV_OEMMgr branded;
    ASSERT_TRUE(branded.LoadBranding());
    EXPECT_EQ(core::RepairFailureText("400-1", &branded), "修复失败！请重试或致电官方客服:010-5555。");

    testsupport::WriteFile(install.appServer() + "OEM/KV_OEM.Cfg",
                           testsupport::Gbk("[OEMConfig]\r\nProductName=Acme\r\nTelPhone=\r\n"));
    core::TKV_OEMMgr noPhone;
    ASSERT_TRUE(noPhone.LoadBranding());
    EXPECT_EQ(core::RepairFailureText("400-1", &noPhone), "修复失败！请您稍后重试。");
}
