/*
 * Covers imcfg's web, sms and video commands. The HTTP side uses a loopback listener that records
 * requests and answers set paths, and a free loopback port stands in for an address where nobody
 * answers. Database fixtures change rows through their own TIMRoot with a scripted prompter and
 * undo the change in TearDown. The SMS fixture aims the service URL at a fake provider and makes
 * the SMS service a real demo process, which TearDown stops.
 */
#include "core/app/TIMRoot.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/config/InstallFolder.h"
#include "core/config/ServerConfig.h"
#include "core/integrations/FakeSmsProvider.h"
#include "core/integrations/LoopbackHttpServer.h"
#include "core/integrations/WebLinks.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using testsupport::RunImcfg;

namespace {

TEST(ImcfgWeb, ListsThePagesAndPrintsHelpLinks) {
    testsupport::SampleInstall install;
    std::string root = install.appServer();
    auto pages = RunImcfg({"--root", root, "web", "pages"});
    EXPECT_EQ(pages.exitCode, 0);
    // Each page line is key, form class and title, separated by tabs.
    EXPECT_NE(pages.out.find("nimbraadmin\tTFrmWebOrg\t组织架构(Web)\n"), std::string::npos);
    EXPECT_NE(pages.out.find("group\tTFrmWebRoomLabel\t属性群\n"), std::string::npos);

    // The link is the Apache IP, port 14132 and the given path. A path without a leading slash, or
    // an empty Apache IP, fails.
    ASSERT_TRUE(core::WriteConfig(core::cfg::Apache22Ip, "10.1.2.3"));
    auto link = RunImcfg({"--root", root, "web", "link", "/down/faqcon/27"});
    EXPECT_EQ(link.exitCode, 0);
    EXPECT_EQ(link.out, "http://10.1.2.3:14132/down/faqcon/27\n");
    EXPECT_EQ(RunImcfg({"--root", root, "web", "link", "down"}).exitCode, 1);
    ASSERT_TRUE(core::WriteConfig(core::cfg::Apache22Ip, ""));
    EXPECT_EQ(RunImcfg({"--root", root, "web", "link", "/down"}).exitCode, 1);

    // The organisation refresh call goes to the template's address; nobody answers on a closed port.
    testsupport::LoopbackHttpServer web;
    // The template has two %s that refresh-org fills before its GET; only the start of the request
    // line is checked.
    ASSERT_TRUE(core::WriteIniValue(root + "xampp/htdocs/uc/www/update/IMServerCfg.inf", "SmartZorbWs",
                                    "OrgRefURL",
                                    "http://127.0.0.1:" + std::to_string(web.port()) + "/org?a=%s&t=%s"));
    EXPECT_EQ(RunImcfg({"--root", root, "web", "refresh-org"}).out, "ok\n");
    ASSERT_EQ(web.RequestLines().size(), 1u);
    EXPECT_EQ(web.RequestLines()[0].rfind("GET /org?a=", 0), 0u);
    // The same call to a port where nothing listens exits 1.
    ASSERT_TRUE(
        core::WriteIniValue(root + "xampp/htdocs/uc/www/update/IMServerCfg.inf", "SmartZorbWs", "OrgRefURL",
                            "http://127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort()) + "/o"));
    EXPECT_EQ(RunImcfg({"--root", root, "web", "refresh-org"}).exitCode, 1);

    auto help = RunImcfg({"--root", root, "web", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("web url PAGE LOGIN PASSWORD"), std::string::npos);
    EXPECT_EQ(RunImcfg({"--root", root, "web", "nothing"}).exitCode, 1);
}

// Inserts a super administrator with PID 9303, deleted first in case an earlier run left it.
// NimbraURL is a template on port 9, used only to build the printed address.
class ImcfgWebDb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(server = testsupport::TestServer());
        testsupport::PointDbConfigAt(server);
        root = install.appServer();
        ASSERT_TRUE(core::WriteIniValue(core::ImServerCfgPath(), "SmartZorbWs", "NimbraURL",
                                        "http://127.0.0.1:9/smartzorbws/index.php?%s"));
        ASSERT_NO_FATAL_FAILURE(Sql("delete from t_user where PID = 9303"));
        ASSERT_NO_FATAL_FAILURE(
            Sql("insert into t_user (PID, AccountID, LoginName, Password, IsAdmin, superadmin, UserName) "
                "values (9303, 1, 'webcli', 'cli123', 1, 1, 'webcli')"));
    }
    void TearDown() override { Sql("delete from t_user where PID = 9303"); }
    // Opens a new connection for each statement. An ASSERT in this helper only leaves the helper,
    // so SetUp wraps the calls in ASSERT_NO_FATAL_FAILURE.
    void Sql(const std::string& statement) {
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot db(prompter);
        db.ConfigureFactories();
        ASSERT_TRUE(db.ConnectDirectory());
        ASSERT_TRUE(db.Directory().Exec().ExecSql(statement));
    }

    testsupport::SampleInstall install;
    testsupport::TestDbServer server;
    std::string root;
};

TEST_F(ImcfgWebDb, UrlSignsInAndPrintsTheSignedAddress) {
    auto url = RunImcfg({"--root", root, "web", "url", "attrs", "webcli", "cli123"});
    ASSERT_EQ(url.exitCode, 0) << url.err;
    // The printed address is the template with %s replaced by the signed query of login, password
    // and page key.
    EXPECT_EQ(url.out, "http://127.0.0.1:9/smartzorbws/index.php?" +
                           core::SignedQuery("webcli", "cli123", "attrs", core::WebSigningKey()) + "\n");
    // A page can also be named by its form class.
    auto byClass = RunImcfg({"--root", root, "web", "url", "TfrmWebUserDeparture", "webcli", "cli123"});
    EXPECT_EQ(byClass.exitCode, 0) << byClass.err;

    auto wrong = RunImcfg({"--root", root, "web", "url", "attrs", "webcli", "nope"});
    EXPECT_EQ(wrong.exitCode, 1);
    // A wrong password fails with nothing on stdout.
    EXPECT_TRUE(wrong.out.empty());
    EXPECT_EQ(RunImcfg({"--root", root, "web", "url", "nothing", "webcli", "cli123"}).exitCode, 1);
}

} // namespace

namespace {

class ImcfgSms : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(server = testsupport::TestServer());
        testsupport::PointDbConfigAt(server);
        root = install.appServer();
        // bind and unbind talk to the fake provider, and query builds its link on the portal URL.
        ASSERT_TRUE(core::WriteConfig(core::cfg::SmsServiceUrl, provider.Endpoint()));
        ASSERT_TRUE(core::WriteConfig(core::cfg::SmsPortalUrl, "http://portal.test"));
        // The SMS sending service is played by the demo service program, a real process.
        testsupport::WriteFile(root + "services/nimbrasmsserver/service.conf",
                               "exec=" + std::string(IMCFG_BINARY_DIR) +
                                   "/tools/demo-service/imcfg-demo-service\n");
        Clear();
    }
    void TearDown() override {
        // Stops the service a bind started; the result is ignored when it is not running.
        RunImcfg({"--root", root, "service", "stop", "nimbrasmsserver"});
        Clear();
    }
    // Empties the stored SMS user name and password, so every test starts unbound and show prints
    // "-".
    void Clear() {
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot db(prompter);
        db.ConfigureFactories();
        auto& sms = db.SmsFactory();
        ASSERT_TRUE(sms.Connect());
        ASSERT_TRUE(sms.Exec().ExecSql(sms.Sql().UpdateSmsParam("username", "")));
        ASSERT_TRUE(sms.Exec().ExecSql(sms.Sql().UpdateSmsParam("password", "")));
    }

    testsupport::SampleInstall install;
    testsupport::TestDbServer server;
    // The first two arguments are the account and password that the bind test signs in with.
    testsupport::FakeSmsProvider provider{"qinghe", "Sms#2024", "q7Hd2xK9", 40417};
    std::string root;
};

} // namespace

TEST_F(ImcfgSms, BindQueryAndUnbindFollowTheDialog) {
    EXPECT_EQ(RunImcfg({"--root", root, "sms", "show"}).out, "-\n");
    auto wrong = RunImcfg({"--root", root, "sms", "bind", "qinghe", "nope"});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.err, "imcfg: 用户名或密码不正确\n");

    auto bind = RunImcfg({"--root", root, "sms", "bind", "qinghe", "Sms#2024"});
    ASSERT_EQ(bind.exitCode, 0) << bind.err;
    // Binding saves the account and restarts the SMS service, which then reports running.
    EXPECT_EQ(bind.out, "保存成功,正在重启短信服务\n");
    EXPECT_EQ(RunImcfg({"--root", root, "service", "status", "nimbrasmsserver"}).out, "running\n");
    EXPECT_EQ(RunImcfg({"--root", root, "sms", "show"}).out, "qinghe\n");

    auto query = RunImcfg({"--root", root, "sms", "query"});
    ASSERT_EQ(query.exitCode, 0) << query.err;
    // The portal link ends in a hash, so only its start is compared.
    EXPECT_EQ(
        query.out.rfind(
            "http://portal.test/index.php?m=jump&a=entlogin&tourl=index.php%3Fm%3Dacc%26a%3Dindex&hash=", 0),
        0u);

    // Without --yes, unbind refuses and the binding stays.
    auto unconfirmed = RunImcfg({"--root", root, "sms", "unbind"});
    EXPECT_EQ(unconfirmed.exitCode, 1);
    EXPECT_EQ(RunImcfg({"--root", root, "sms", "show"}).out, "qinghe\n");
    auto unbind = RunImcfg({"--root", root, "sms", "unbind", "--yes"});
    ASSERT_EQ(unbind.exitCode, 0) << unbind.err;
    EXPECT_EQ(RunImcfg({"--root", root, "sms", "show"}).out, "-\n");
    // A second unbind, with nothing bound, fails with its own message.
    auto again = RunImcfg({"--root", root, "sms", "unbind", "--yes"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "imcfg: 当前无需进行取消绑定\n");
    EXPECT_EQ(RunImcfg({"--root", root, "sms", "query"}).exitCode, 1);
    EXPECT_EQ(RunImcfg({"--root", root, "sms", "bind", "x"}).exitCode, 1);
    EXPECT_EQ(RunImcfg({"--root", root, "sms", "--help"}).exitCode, 0);
}

TEST(ImcfgVideo, SetChecksTheInterfaceSavesShowsAndRemoves) {
    testsupport::SampleInstall install;
    std::string root = install.appServer();
    // Removed first, so show starts with "-".
    std::filesystem::remove(root + "v2.ini");
    testsupport::LoopbackHttpServer meeting;
    std::string port = std::to_string(meeting.port());
    EXPECT_EQ(RunImcfg({"--root", root, "video", "show"}).out, "-\n");

    // Before the WSDL path is answered, the interface check fails, and set fails the same way
    // without writing v2.ini.
    auto unreachable = RunImcfg({"--root", root, "video", "test", "127.0.0.1", port});
    EXPECT_EQ(unreachable.exitCode, 1);
    EXPECT_EQ(unreachable.err, "imcfg: 接口地址访问失败,请重新配置\n");
    auto refused =
        RunImcfg({"--root", root, "video", "set", "192.0.2.30", "8081", "127.0.0.1", port, "meet", "pw"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "imcfg: 接口地址访问失败,请重新配置\n");
    EXPECT_FALSE(std::filesystem::exists(root + "v2.ini"));

    // A 200 on the WSDL path makes the interface count as reachable.
    meeting.Answer("/fmws/services/WsService?wsdl", {200, "", "<definitions/>"});
    EXPECT_EQ(RunImcfg({"--root", root, "video", "test", "127.0.0.1", port}).exitCode, 0);
    auto noUser =
        RunImcfg({"--root", root, "video", "set", "192.0.2.30", "8081", "127.0.0.1", port, " ", "pw"});
    // A user name of only a space is refused as empty.
    EXPECT_EQ(noUser.err, "imcfg: 请输入用户名\n");
    auto set =
        RunImcfg({"--root", root, "video", "set", "192.0.2.30", "8081", "127.0.0.1", port, "meet", "pw"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    // The password is shown masked.
    EXPECT_EQ(set.out, "saved\n服务器地址: 192.0.2.30:8081\n接口地址: 127.0.0.1:" + port +
                           "\n用户信息: 用户名: meet   密码: ***\n");
    EXPECT_EQ(RunImcfg({"--root", root, "video", "show"}).out,
              "server\t192.0.2.30:8081\ninterface\t127.0.0.1:" + port + "\nuser\tmeet\tpassword\t***\n");
    auto again =
        RunImcfg({"--root", root, "video", "set", "192.0.2.30", "8081", "127.0.0.1", port, "meet", "pw"});
    // Saving the same values again reports "unchanged".
    EXPECT_EQ(again.out.substr(0, 10), "unchanged\n");

    // Remove without --yes fails and keeps the file. With --yes it prints the question with the
    // confirmed answer.
    EXPECT_EQ(RunImcfg({"--root", root, "video", "remove"}).exitCode, 1);
    EXPECT_TRUE(std::filesystem::exists(root + "v2.ini"));
    EXPECT_EQ(RunImcfg({"--root", root, "video", "remove", "--yes"}).out,
              "[提示] 您确认取消当前的视频会议室配置? -> 确定\nremoved\n");
    EXPECT_FALSE(std::filesystem::exists(root + "v2.ini"));
    // video with no subcommand fails.
    EXPECT_EQ(RunImcfg({"--root", root, "video"}).exitCode, 1);
    EXPECT_EQ(RunImcfg({"--root", root, "video", "--help"}).exitCode, 0);
}
