/*
 * Tests the setup wizard's field checks as free functions, then drives WizardController through
 * its pages with a scripted prompter and a fake service manager. The injected environment lets the
 * fixture control the local addresses, busy ports, pauses, database scripts and the start of all
 * services. Tests that save database settings need a reachable test database from the test support
 * and stop early when it is absent. The last test shows that the start of all services runs on a
 * worker that keeps going after the controller is destroyed.
 */
#include "core/deploy/WizardController.h"

#include "ServiceFakes.h"
#include "core/config/ConfigStore.h"
#include "core/db/DatabaseAccess.h"
#include "platform/Files.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedPrompter.h"

#include <future>
#include <gtest/gtest.h>
#include <set>

using deploytest::CountingClock;
using deploytest::FakeServiceManager;
using testsupport::ReadFile;

namespace {

TEST(WizardChecks, IPv4Validity) {
    // A part may carry leading zeros as long as its value stays within 0–255, so "0001" passes.
    for (const char* good : {"0.0.0.0", "192.0.2.1", "255.255.255.255", "10.0.0.0001"})
        EXPECT_TRUE(core::IsValidIPv4(good)) << good;
    // An empty input, empty parts, signs, letters, a trailing dot, a count other than four parts,
    // or a part that is out of range or overlong all fail.
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "1.2.3.256", "1.2.3.a", "1..3.4", "-1.2.3.4",
                            "1.2.3.4.", "1.2.3.99999999999"})
        EXPECT_FALSE(core::IsValidIPv4(bad)) << bad;
}

TEST(WizardChecks, DatabaseFieldsAreCheckedInOrderAndTrimmed) {
    struct Case {
        core::DbFields fields;
        const char* text;
        const char* focus;
    };
    const Case cases[] = {
        {{"1.2.3", "3310", "root", "pw"}, "输入的IP地址无效！请输入正确IP！", "ip"},
        {{" 127.0.0.1 ", "", "", ""}, "系统不接受此IP：127.0.0.1,请重新输入！", "ip"},
        {{"192.0.2.1", " ", "", ""}, "请输入端口！", "port"},
        {{"192.0.2.1", "3310", "", ""}, "请输入数据库账号！", "user"},
        {{"192.0.2.1", "3310", "root", "  "}, "数据库密码不能为空！", "password"},
        {{" 192.0.2.1 ", "3310", "root", "pw"}, "", ""},
    };
    for (const Case& c : cases) {
        core::DbFields f = c.fields;
        core::DbFieldCheck check = core::CheckDbFields(f);
        EXPECT_EQ(check.text, c.text);
        EXPECT_EQ(check.field, c.focus);
    }
    // The check writes into its argument: a refused loopback address empties the ip field.
    core::DbFields loop{"127.0.0.1", "3310", "root", "pw"};
    core::CheckDbFields(loop);
    EXPECT_EQ(loop.ip, "");
}

TEST(WizardChecks, SummaryAndItsFileName) {
    // Four label and value lines joined by CRLF, with no final line end.
    EXPECT_EQ(core::DatabaseSummary({"192.0.2.1", "3312", "root", "secret"}),
              "数据库地址  ：192.0.2.1\r\n端口        ：3312\r\n数据库帐号  ：root\r\n数据库密码  ：secret");
    // With 1, ".txt" is appended unless the name already ends in it in any case; with 2, the name
    // is left as it is.
    EXPECT_EQ(core::SummaryFileName("/x/db", 1), "/x/db.txt");
    EXPECT_EQ(core::SummaryFileName("/x/db.TXT", 1), "/x/db.TXT");
    EXPECT_EQ(core::SummaryFileName("/x/db", 2), "/x/db");
}

TEST(WizardChecks, PagesAndSteps) {
    EXPECT_STREQ(core::WizardPageCaption(core::WizardPage::DBSelect), "数据库安装选择");
    EXPECT_STREQ(core::WizardPageCaption(core::WizardPage::DBSuccess), "数据库安装成功");
    // The numbered step pages give 1 to 3, and pages outside the steps, such as Connecting, give
    // 0.
    EXPECT_EQ(core::WizardPageStep(core::WizardPage::DBSuccess), 1);
    EXPECT_EQ(core::WizardPageStep(core::WizardPage::SetAppsCfg), 2);
    EXPECT_EQ(core::WizardPageStep(core::WizardPage::SetFilePathCfg), 3);
    EXPECT_EQ(core::WizardPageStep(core::WizardPage::Connecting), 0);
}

class Wizard : public ::testing::Test {
protected:
    // Only the MySQL service exists by default, pauses return at once, and every database script
    // succeeds and is recorded.
    void SetUp() override {
        manager_.Add("NimbraMysql");
        env_.localIPs = [this] { return localIPs_; };
        env_.isPortInUse = [this](int port) { return taken_.count(port) > 0; };
        env_.pause = [](int) {};
        env_.runDbScript = [this](const std::string& file) {
            scripts_.push_back(file);
            return true;
        };
        env_.startAllServices = [] {};
        // The wizard's groups get empty health probes; no test here relies on a health check.
        groups_ = std::make_unique<core::ServiceGroups>(control_, core::HealthProbes{});
    }
    // Each call builds a new controller, so a test can make a second one after changing the
    // fixture.
    std::unique_ptr<core::WizardController> Make() {
        return std::make_unique<core::WizardController>(prompter_, db_, *groups_, env_);
    }
    // Shows the wizard and saves the test database as an existing one.
    void SaveTestDatabase(core::WizardController& w, testsupport::TestDbServer& server) {
        // TestServer gives an empty host when no test database is available, and the assert then
        // ends the calling test through ASSERT_NO_FATAL_FAILURE.
        server = testsupport::TestServer();
        ASSERT_FALSE(server.host.empty()) << "the test database is required";
        w.OnShow();
        ASSERT_TRUE(w.SaveDatabaseSettings(server.host, server.user, server.port, server.password))
            << (prompter_.shown.empty() ? "" : prompter_.Texts().back());
    }

    testsupport::SampleInstall install_;
    core::DatabaseAccess db_;
    FakeServiceManager manager_;
    CountingClock clock_;
    core::ServiceControl control_{manager_, clock_};
    std::unique_ptr<core::ServiceGroups> groups_;
    core::WizardEnvironment env_;
    testsupport::ScriptedPrompter prompter_;
    // One local address by default, which the wizard can take for both the database and the app
    // address.
    std::vector<std::string> localIPs_{"192.0.2.10"};
    std::set<int> taken_;
    std::vector<std::string> scripts_;
};

TEST_F(Wizard, ExistingDatabaseFillsTheFieldsFromTheMachine) {
    auto w = Make();
    w->OnShow();
    EXPECT_EQ(w->View().page, core::WizardPage::DBSelect);
    // With one local address both address fields take it, and the port and user get the defaults
    // 3310 and root.
    w->UseExistingDatabase();
    EXPECT_EQ(w->View().page, core::WizardPage::SetDBCfg);
    EXPECT_EQ(w->View().dbTitle, "配置我已有的MYSQL数据库");
    EXPECT_EQ(w->View().db.ip, "192.0.2.10");
    EXPECT_EQ(w->View().appsIp, "192.0.2.10");
    EXPECT_EQ(w->View().db.port, "3310");
    EXPECT_EQ(w->View().db.user, "root");

    // Two addresses: both fields stay empty, the database one takes DBConfig.db's address.
    localIPs_ = {"192.0.2.10", "192.0.2.11"};
    // A new controller, so its fields are filled again from the changed list.
    auto two = Make();
    two->OnShow();
    two->UseExistingDatabase();
    EXPECT_EQ(two->View().appsIp, "");
    EXPECT_EQ(two->View().db.ip, core::ReadConfig(core::cfg::DbIp));
}

TEST_F(Wizard, DefaultDatabaseTakesTheFirstFreePortFrom3310) {
    // my.ini starts at port 3310, and the wizard rewrites the port.
    testsupport::WriteFile(install_.appServer() + "xampp/mysql/bin/my.ini", "[mysqld]\r\nport=3310\r\n");
    // The installation script is not needed here: the fake service manager knows the service.
    platform::RemoveFile(install_.appServer() + "xampp/mysql/mysql_installservice.bat");
    // 3310 and 3311 are busy, so the search upward from 3310 settles on 3312, which then appears
    // in my.ini, the field and the summary.
    taken_ = {3310, 3311};
    auto w = Make();
    w->OnShow();
    w->InstallDefaultDatabase();
    EXPECT_TRUE(prompter_.shown.empty()) << prompter_.Texts().front();
    EXPECT_EQ(w->View().page, core::WizardPage::DBSuccess);
    EXPECT_EQ(core::ReadConfigValue("xampp/mysql/bin/my.ini", "mysqld", "port"), "3312");
    EXPECT_EQ(w->View().db.port, "3312");
    EXPECT_NE(w->View().summary.find("3312"), std::string::npos);
    EXPECT_NE(w->View().summary.find("192.0.2.10"), std::string::npos);
    // The password is taken from the configured default root password.
    EXPECT_EQ(w->View().db.password, core::ReadConfigOrDefault(core::cfg::DefaultMysqlRootPassword));
    // Installing only fills the fields and stores DBSetInstall "0"; saving the database is a
    // separate step.
    EXPECT_EQ(core::ReadConfig(core::cfg::DBSetInstall), "0");
    EXPECT_FALSE(w->DatabaseSaved());
}

TEST_F(Wizard, DefaultDatabaseRefusedWhenItAlreadyRunsOrDoesNotStart) {
    // A running MySQL service counts as an installed database, so the wizard refuses and stays on
    // DBSelect.
    manager_.services["NimbraMysql"].state = platform::ServiceState::Running;
    auto w = Make();
    w->OnShow();
    w->InstallDefaultDatabase();
    EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"你已安装MYSQL数据库！"});
    EXPECT_EQ(w->View().page, core::WizardPage::DBSelect);

    // Without the script the wizard relies on the fake service, whose start is refused.
    platform::RemoveFile(install_.appServer() + "xampp/mysql/mysql_installservice.bat");
    manager_.services["NimbraMysql"].state = platform::ServiceState::Stopped;
    manager_.services["NimbraMysql"].acceptStart = false;
    prompter_.shown.clear();
    w->InstallDefaultDatabase();
    ASSERT_EQ(prompter_.shown.size(), 1u);
    // rfind with position 0 checks a prefix, so the message may carry more text after the failure
    // text.
    EXPECT_EQ(prompter_.shown[0].text.rfind("数据库安装失败！", 0), 0u);
    EXPECT_EQ(w->View().page, core::WizardPage::DBSelect);
}

TEST_F(Wizard, AddressStepChecksTheAddressFirst) {
    auto w = Make();
    w->OnShow();
    struct Case {
        const char* address;
        const char* text;
    };
    // The address is checked for format, then for loopback, then against the local list; each
    // failure keeps the save button enabled.
    for (const Case& c : {Case{"192.0.2", "输入的IP地址无效！请重新输入！"},
                          Case{"127.0.0.1", "系统不接受此IP：127.0.0.1,请重新输入！"},
                          Case{"192.0.2.99", "请输入本机IP！"}}) {
        prompter_.shown.clear();
        w->Fields().appsIp = c.address;
        EXPECT_FALSE(w->SaveAppsAddress());
        EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{c.text});
        EXPECT_TRUE(w->View().saveAppsEnabled);
    }
    // The field keeps the last value typed.
    EXPECT_EQ(w->View().appsIp, "192.0.2.99");
}

TEST_F(Wizard, FolderStepChecksAndAsks) {
    auto w = Make();
    w->OnShow();
    std::string before = core::ReadConfig(core::cfg::WjgFilePath);
    w->Fields().folder = "";
    // An empty path, a missing path and a space warning answered No each stop FinishWizard, and
    // the stored folder stays as it was.
    EXPECT_FALSE(w->FinishWizard());
    w->Fields().folder = install_.appServer() + "no-such-folder";
    EXPECT_FALSE(w->FinishWizard());
    testsupport::TempDir folder;
    w->Fields().folder = folder.path();
    prompter_.Script({core::PromptAnswer::No});
    EXPECT_FALSE(w->FinishWizard());
    EXPECT_EQ(prompter_.Texts(), (std::vector<std::string>{
                                     "请输入正确的路径！", "您输入的路径不存在！",
                                     "请先确认该文件夹所在的磁盘是否有\r足够大的空间存放文件，是否继续？"}));
    EXPECT_EQ(prompter_.shown[2].title, "警告");
    EXPECT_EQ(core::ReadConfig(core::cfg::WjgFilePath), before);
    EXPECT_FALSE(w->View().closedOk);
}

TEST_F(Wizard, FailurePageReturnsToTheLastStepPage) {
    auto w = Make();
    w->OnShow();
    w->UseExistingDatabase();
    // Nothing listens on port 1 of the loopback address: the connection test fails at once.
    EXPECT_FALSE(w->SaveDatabaseSettings("127.0.0.1", "nobody", "1", "wrong"));
    // The connection error is shown and the failure page opened; ReturnToConfig goes back to
    // SetDBCfg, the last step page.
    EXPECT_EQ(prompter_.Texts().back(), core::wizard_texts::kConnectionError);
    EXPECT_EQ(w->View().page, core::WizardPage::ConnectFail);
    EXPECT_EQ(w->View().failTitle, "配置失败！");
    EXPECT_EQ(w->View().failTip, "IP地址连接失败，建议您检查此功能的服务器或致电官方客服！");
    w->ReturnToConfig();
    EXPECT_EQ(w->View().page, core::WizardPage::SetDBCfg);
}

TEST_F(Wizard, SavingAnExistingDatabaseRunsNoInitialisationForDatabasesThatExist) {
    testsupport::TestDbServer server;
    auto w = Make();
    ASSERT_NO_FATAL_FAILURE(SaveTestDatabase(*w, server));
    EXPECT_TRUE(w->DatabaseSaved());
    // No database script ran, because the test server's databases already exist.
    EXPECT_TRUE(scripts_.empty());
    // The saved port reaches both configuration keys and the web application's config.php.
    EXPECT_EQ(core::ReadConfig(core::cfg::DbPort), server.port);
    EXPECT_EQ(core::ReadConfig(core::cfg::MysqlIp), server.host);
    EXPECT_EQ(core::ReadConfig(core::cfg::MysqlPort), server.port);
    std::string xms = ReadFile(install_.appServer() + "xampp/htdocs/xms/app/config/config.php");
    EXPECT_NE(xms.find(server.port), std::string::npos);
}

TEST_F(Wizard, AFailedAddressSaveWithoutTheFailurePageLeavesTheBusyPageForTheAddressStep) {
    testsupport::TestDbServer server;
    auto w = Make();
    ASSERT_NO_FATAL_FAILURE(SaveTestDatabase(*w, server));
    // DatabaseNext moves to the address step once the database is saved.
    w->DatabaseNext();
    ASSERT_EQ(w->View().page, core::WizardPage::SetAppsCfg);
    // The web application's configuration cannot be written: only a message box reports it.
    platform::RemoveFile(install_.appServer() + "ConfigModel/htdocs_uc_app_config/config.php");
    prompter_.shown.clear();
    w->Fields().appsIp = "192.0.2.10";
    EXPECT_FALSE(w->SaveAppsAddress());
    EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"修改组织架构IP失败！"});
    EXPECT_EQ(w->View().page, core::WizardPage::SetAppsCfg);
    EXPECT_TRUE(w->View().saveAppsEnabled);
}

TEST_F(Wizard, WriteAddressToAllKeysCoversTheSection) {
    ASSERT_TRUE(core::WizardController::WriteAddressToAllKeys("appservice", "192.0.2.44"));
    for (const auto* key : {&core::cfg::P2pIp, &core::cfg::TransferIp, &core::cfg::FileArkIp,
                            &core::cfg::OfflineIp, &core::cfg::ConfigServerIp, &core::cfg::Apache22Ip})
        EXPECT_EQ(core::ReadConfig(*key), "192.0.2.44");
    EXPECT_EQ(core::ReadConfig(core::cfg::JabberIp), "127.0.0.1");
    ASSERT_TRUE(core::WizardController::WriteAddressToAllKeys("jabber", "192.0.2.45"));
    EXPECT_EQ(core::ReadConfig(core::cfg::JabberIp), "192.0.2.45");
    // Writing the jabber address also updates the published client configuration under htdocs.
    std::string published = ReadFile(install_.appServer() + "xampp/htdocs/xms/www/conf/ClientConfig.db");
    EXPECT_NE(published.find("192.0.2.45"), std::string::npos);
}

} // namespace

namespace {

TEST_F(Wizard, FinishingHandsTheStartOfAllServicesToTheWorkerWhichOutlivesTheWizard) {
    testsupport::TestDbServer server = testsupport::TestServer();
    ASSERT_FALSE(server.host.empty()) << "the test database is required";
    // The database configuration is pointed at the test server so that finishing can reach it.
    ASSERT_NO_FATAL_FAILURE(testsupport::PointDbConfigAt(server));
    // Every service exists: nothing is installed here.
    for (const char* name : {"NimbraApache", "NimbraIMServer", "NimbraP2PServer", "NimbraTransferServer",
                             "UC_PushMsgService", "nimbrasmsserver"})
        manager_.Add(name);
    // These three are running, so the completion stops each one before starting it again; the
    // others are only started.
    for (const char* name : {"NimbraConfigServer", "NimbraFileArkServer", "NimbraOfflineServer"})
        manager_.Add(name, platform::ServiceState::Running);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    // The worker blocks until release and then signals finished; both are captured by value, so
    // they stay valid after the controller is gone.
    env_.startAllServices = [released, finished] {
        released.wait();
        finished->set_value();
    };
    int signIns = 0;
    env_.autoSignIn = [&] { ++signIns; };
    testsupport::TempDir folder;
    auto w = Make();
    w->OnShow();
    w->Fields().folder = folder.path();
    prompter_.Script({core::PromptAnswer::Yes});
    // FinishWizard returns while startAllServices is still blocked.
    ASSERT_TRUE(w->FinishWizard()) << (prompter_.shown.size() > 1 ? prompter_.Texts().back() : "");
    EXPECT_TRUE(w->View().closedOk);
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(core::ReadConfig(core::cfg::FirstTime), "false");
    EXPECT_EQ(core::ReadConfig(core::cfg::WjgFilePath), folder.path());
    // The restarts of the completion, in their order.
    std::vector<std::string> expected{
        "stop NimbraFileArkServer",  "stop NimbraOfflineServer",   "start NimbraFileArkServer",
        "start NimbraOfflineServer", "stop NimbraConfigServer",    "start NimbraConfigServer",
        "start NimbraP2PServer",     "start NimbraTransferServer", "start nimbrasmsserver"};
    // For each running service the stop comes before the matching start, and stopped services are
    // only started, in this order.
    EXPECT_EQ(manager_.calls, expected);

    // The wizard closes while the start is still running; the start goes on to its end.
    w.reset();
    release.set_value();
    EXPECT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready);
}

} // namespace
