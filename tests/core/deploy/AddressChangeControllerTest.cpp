/*
 * Tests AddressChangeController against a live test database, with a fake service manager, a
 * counting clock, a scripted prompter and probe lambdas that record what they are asked. Each test
 * builds the dialog for one button name with Dialog() and calls Save or ClearPublicAddress. It
 * then checks the prompts shown, the recorded probes, the config keys, the client IMServerCfg.inf,
 * the t_enterprise Host and the service stop and start calls. SetUp remembers the enterprise host
 * and TearDown writes it back, so a test that changes it does not leak into the next test on the
 * shared database.
 */
#include "core/deploy/AddressChangeController.h"

#include "ServiceFakes.h"
#include "core/config/ConfigStore.h"
#include "core/db/DatabaseAccess.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <set>

using deploytest::CountingClock;
using deploytest::FakeServiceManager;
using testsupport::ReadFile;

namespace {

class AddressDialog : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = testsupport::TestServer();
        // Without a test database the assertion ends SetUp; TearDown checks the same empty host so
        // it does not try to restore anything.
        ASSERT_FALSE(server_.host.empty()) << "the test database is required";
        ASSERT_NO_FATAL_FAILURE(testsupport::PointDbConfigAt(server_));
        // All three services start as Running, so a restart by the controller is recorded in
        // manager_.calls as a stop followed by a start.
        for (const char* name : {"NimbraConfigServer", "NimbraFileArkServer", "NimbraOfflineServer"})
            manager_.Add(name, platform::ServiceState::Running);
        // The ping probe logs "ping host" and gives the same answer, pingAnswers_, for every host.
        probes_.canPing = [this](const std::string& host) {
            probed_.push_back("ping " + host);
            return pingAnswers_;
        };
        // The connect probe logs "host:port" and succeeds only for ports in answering_, so an
        // empty set makes every port check fail.
        probes_.canConnect = [this](const std::string& host, int port) {
            probed_.push_back(host + ":" + std::to_string(port));
            return answering_.count(port) > 0;
        };
        db_.ConfigureFactories();
        // ConfigureFactories must run before this query; the saved host is what TearDown writes
        // back.
        originalHost_ = EnterpriseHost();
    }
    void TearDown() override {
        // Skipped when SetUp stopped for lack of a server, because db_ was then never set up.
        if (!server_.host.empty())
            core::UpdateEnterpriseHost(db_, originalHost_);
    }

    // Each call builds a new controller wired to the fixture's prompter, service control, database
    // and probes; its callback only counts flag refreshes.
    std::unique_ptr<core::AddressChangeController> Dialog(const std::string& button) {
        const core::AddressButton* b = core::FindAddressButton(button);
        EXPECT_NE(b, nullptr);
        return std::make_unique<core::AddressChangeController>(*b, prompter_, control_, db_, probes_,
                                                               [this] { ++flagRefreshes_; });
    }

    // Returns "(none)" when the query fails or t_enterprise is empty, so such a case fails visibly
    // instead of matching an expected host.
    std::string EnterpriseHost() {
        db_.Directory().Connect();
        auto& query = db_.Module().UniQuery_MySql;
        if (!db_.Directory().Exec().Query("select Host from t_enterprise") || query.RecordCount() == 0)
            return "(none)";
        return query.Text(0, 0);
    }

    std::string ClientCfg(const std::string& section, const std::string& key) {
        return core::ReadConfigValue("IMServerCfg.inf", section, key);
    }

    // The config-server restart that follows most successful saves, as the fake manager records
    // it.
    const std::vector<std::string> kConfigServerRestart{"stop NimbraConfigServer",
                                                        "start NimbraConfigServer"};

    testsupport::SampleInstall install_;
    testsupport::TestDbServer server_;
    core::DatabaseAccess db_;
    FakeServiceManager manager_;
    CountingClock clock_;
    // Declared after manager_ and clock_, so both exist when control_ is built from them.
    core::ServiceControl control_{manager_, clock_};
    core::AddressProbes probes_;
    testsupport::ScriptedPrompter prompter_;
    std::vector<std::string> probed_;
    std::set<int> answering_;
    bool pingAnswers_ = true;
    int flagRefreshes_ = 0;
    std::string originalHost_;
};

// Only the public-address button shows the clear button, and "Btn_dbcfg" has no table entry, so
// the lookup returns null.
TEST_F(AddressDialog, EachButtonHasItsTitleAddressAndLabels) {
    core::WriteConfig(core::cfg::Apache22Ip, "192.0.2.3");
    auto web = Dialog("Btn_webcfg");
    EXPECT_EQ(web->View().caption, "Web应用服务");
    EXPECT_EQ(web->View().address, "192.0.2.3");
    EXPECT_EQ(web->View().tip, "当前服务器IP地址  ");
    EXPECT_EQ(web->View().fieldLabel, "IP地址：");
    EXPECT_FALSE(web->View().clearVisible);
    auto wlan = Dialog("Btn_WLanIPcfg");
    EXPECT_EQ(wlan->View().caption, "公网配置");
    EXPECT_EQ(wlan->View().tip, "域名 或 公网IP地址  ");
    EXPECT_EQ(wlan->View().fieldLabel, "域名或IP：");
    EXPECT_TRUE(wlan->View().clearVisible);
    EXPECT_EQ(core::FindAddressButton("Btn_dbcfg"), nullptr);
}

// Whitespace-only input counts as empty: Save returns false and only the tip changes, with no
// prompt and no probe.
TEST_F(AddressDialog, AnEmptyFieldOnlySetsTheTip) {
    auto im = Dialog("Btn_IMcfg");
    EXPECT_FALSE(im->Save("  "));
    EXPECT_EQ(im->View().tip, "当前服务器IP地址");
    auto wlan = Dialog("Btn_WLanIPcfg");
    EXPECT_FALSE(wlan->Save(""));
    EXPECT_EQ(wlan->View().tip, "请输入公网能访问到的域名或IP地址");
    EXPECT_TRUE(prompter_.shown.empty());
    EXPECT_TRUE(probed_.empty());
}

// When the ping fails the warning comes first and the loopback refusal second; the field is
// emptied, the dialog stays open and no service is touched.
TEST_F(AddressDialog, LoopbackIsRefusedAfterThePingWarning) {
    pingAnswers_ = false;
    for (const char* button : {"Btn_IMcfg", "Btn_wjgcfg", "Btn_WLanIPcfg"}) {
        SCOPED_TRACE(button);
        prompter_.shown.clear();
        auto dialog = Dialog(button);
        EXPECT_FALSE(dialog->Save("127.0.0.1"));
        ASSERT_EQ(prompter_.Texts(),
                  (std::vector<std::string>{"输入的地址无效或无法ping通，有可能导致无法连接，请注意风险！",
                                            "系统不接受此IP：127.0.0.1,请重新输入！"}));
        EXPECT_EQ(prompter_.shown[0].title, "警告");
        EXPECT_EQ(prompter_.shown[1].title, "错误提示");
        EXPECT_EQ(dialog->View().address, "");
        EXPECT_FALSE(dialog->View().closed);
    }
    EXPECT_TRUE(manager_.calls.empty());
}

TEST_F(AddressDialog, IMAddressThatDoesNotAnswerAsksAndNoLeavesEverything) {
    auto im = Dialog("Btn_IMcfg");
    prompter_.Script({core::PromptAnswer::No});
    EXPECT_FALSE(im->Save("192.0.2.50"));
    EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"无法连接即时通讯服务，是否继续？"});
    EXPECT_EQ(probed_, (std::vector<std::string>{"ping 192.0.2.50", "192.0.2.50:5223"}));
    EXPECT_EQ(core::ReadConfig(core::cfg::JabberIp), "127.0.0.1");
    EXPECT_FALSE(im->View().closed);
    EXPECT_TRUE(manager_.calls.empty());
}

TEST_F(AddressDialog, IMAddressConfirmedIsWrittenEverywhereAndTheConfigServerRestarts) {
    auto im = Dialog("Btn_IMcfg");
    prompter_.Script({core::PromptAnswer::Yes});
    // The surrounding spaces are trimmed, and a Yes to the failed-connection question goes on to
    // write every target.
    EXPECT_TRUE(im->Save(" 192.0.2.50 "));
    EXPECT_TRUE(im->View().closed);
    EXPECT_EQ(core::ReadConfig(core::cfg::JabberIp), "192.0.2.50");
    EXPECT_EQ(ClientCfg("Server", "IP"), "192.0.2.50");
    EXPECT_EQ(EnterpriseHost(), "192.0.2.50");
    std::string configXml = ReadFile(install_.root() + "NimbraIMServer/config.xml");
    // config.xml was rewritten with the database settings of the installation.
    EXPECT_NE(configXml.find(">" + server_.port + "<"), std::string::npos);
    EXPECT_EQ(manager_.calls, kConfigServerRestart);
    EXPECT_EQ(im->View().tip, "正在重启系统配置服务，请稍候......");
}

TEST_F(AddressDialog, IMAddressWithAQuoteStaysOneValueInTheDatabase) {
    auto im = Dialog("Btn_IMcfg");
    prompter_.Script({core::PromptAnswer::Yes});
    // The quotes reach the database as part of a single Host value and read back unchanged.
    EXPECT_TRUE(im->Save("x' or '1'='1"));
    EXPECT_EQ(EnterpriseHost(), "x' or '1'='1");
}

TEST_F(AddressDialog, FileCabinetNeedsBothPortsElseNothingIsWritten) {
    // With only 6026 answering, the save fails with one error prompt and writes nothing.
    answering_ = {6026};
    auto wjg = Dialog("Btn_wjgcfg");
    EXPECT_FALSE(wjg->Save("192.0.2.60"));
    EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"配置失败！"});
    EXPECT_EQ(core::ReadConfig(core::cfg::FileArkIp), "127.0.0.1");
    EXPECT_TRUE(manager_.calls.empty());

    // The same controller is reused: after a failed save it can still save once both ports answer.
    answering_ = {6026, 6028};
    prompter_.shown.clear();
    EXPECT_TRUE(wjg->Save("192.0.2.60"));
    EXPECT_TRUE(prompter_.shown.empty());
    EXPECT_EQ(core::ReadConfig(core::cfg::FileArkIp), "192.0.2.60");
    EXPECT_EQ(core::ReadConfig(core::cfg::OfflineIp), "192.0.2.60");
    EXPECT_EQ(ClientCfg("FileArk", "IP"), "192.0.2.60");
    // Both file services stop, then both start, and only then does the config server restart.
    EXPECT_EQ(manager_.calls,
              (std::vector<std::string>{"stop NimbraFileArkServer", "stop NimbraOfflineServer",
                                        "start NimbraFileArkServer", "start NimbraOfflineServer",
                                        "stop NimbraConfigServer", "start NimbraConfigServer"}));
}

TEST_F(AddressDialog, TransferWebAndConfigServerProbeTheirPortAndWriteTheirKeys) {
    struct Case {
        const char* button;
        int port;
        std::vector<const core::cfg::ConfigKey*> keys;
    };
    // Each button probes a single port and writes its keys; the transfer button writes two.
    const Case cases[] = {
        {"Btn_transcfg", 7801, {&core::cfg::TransferIp, &core::cfg::P2pIp}},
        {"Btn_webcfg", 14131, {&core::cfg::Apache22Ip}},
        {"Btn_syscfg", 5526, {&core::cfg::ConfigServerIp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Probe answers, prompts and service calls are reset because they carry over between loop
        // iterations.
        answering_.clear();
        prompter_.shown.clear();
        manager_.calls.clear();
        auto dialog = Dialog(c.button);
        EXPECT_FALSE(dialog->Save("192.0.2.70"));
        EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"配置失败！"});
        // Uses back() because the ping is logged before the port check.
        EXPECT_EQ(probed_.back(), "192.0.2.70:" + std::to_string(c.port));
        for (const auto* key : c.keys)
            EXPECT_NE(core::ReadConfig(*key), "192.0.2.70");

        answering_ = {c.port};
        prompter_.shown.clear();
        EXPECT_TRUE(dialog->Save("192.0.2.70"));
        EXPECT_TRUE(prompter_.shown.empty());
        for (const auto* key : c.keys)
            EXPECT_EQ(core::ReadConfig(*key), "192.0.2.70");
        EXPECT_EQ(manager_.calls, kConfigServerRestart);
    }
}

TEST_F(AddressDialog, PublicDomainIsSavedWithoutProbeAndClearedAgain) {
    auto wlan = Dialog("Btn_WLanIPcfg");
    // The public address is only pinged, with no port check; a save also refreshes flags once and
    // writes the setup entry host and port 5528.
    EXPECT_TRUE(wlan->Save("im.example.org"));
    EXPECT_EQ(probed_, std::vector<std::string>{"ping im.example.org"});
    EXPECT_EQ(core::ReadConfig(core::cfg::WLanIp), "im.example.org");
    EXPECT_EQ(flagRefreshes_, 1);
    EXPECT_EQ(EnterpriseHost(), "im.example.org");
    EXPECT_EQ(core::ReadConfig(core::cfg::SetupEntryHost), "im.example.org");
    EXPECT_EQ(core::ReadConfig(core::cfg::SetupEntryPort), "5528");
    EXPECT_EQ(manager_.calls, kConfigServerRestart);

    const std::string wlanCopy = install_.appServer() + "xampp/htdocs/uc/www/update/IMServerCfgWlan.inf";
    // The WLan copy is given content first, so clearing can be seen to empty it.
    testsupport::WriteFile(wlanCopy, "[Server]\r\n");
    manager_.calls.clear();
    auto clear = Dialog("Btn_WLanIPcfg");
    clear->ClearPublicAddress();
    EXPECT_TRUE(clear->View().closed);
    EXPECT_EQ(core::ReadConfig(core::cfg::WLanIp), "");
    EXPECT_EQ(EnterpriseHost(), "127.0.0.1");
    EXPECT_EQ(ReadFile(wlanCopy), "");
    EXPECT_EQ(manager_.calls, kConfigServerRestart);

    // Nothing to clear: it only closes.
    manager_.calls.clear();
    // WLanIp is now empty, so this clear only closes the dialog.
    auto again = Dialog("Btn_WLanIPcfg");
    again->ClearPublicAddress();
    EXPECT_TRUE(again->View().closed);
    EXPECT_TRUE(manager_.calls.empty());
}

} // namespace
