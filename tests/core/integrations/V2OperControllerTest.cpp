// The video conference wizard's steps, and the interface check against a meeting server's web-service
// interface played on loopback.

#include "core/integrations/V2OperController.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/deploy/ServiceFakes.h"
#include "core/integrations/LoopbackHttpServer.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using namespace core;
namespace fs = std::filesystem;

namespace {

// V2InterfaceCheckUrl appends this path, and the loopback server answers on it.
constexpr const char* kWsdlTarget = "/fmws/services/WsService?wsdl";

// The interface counts as reachable only when the final answer is 200 with a non-empty body. A 302
// is followed with a new GET to its Location, and a port from FreeLoopbackPort, where this test
// starts no server, is unreachable.
TEST(CheckV2Interface, ReachableOnlyWithANonEmptyBodyAfterRedirects) {
    testsupport::LoopbackHttpServer meeting;
    std::string port = std::to_string(meeting.port());
    EXPECT_EQ(V2InterfaceCheckUrl("127.0.0.1", port), "http://127.0.0.1:" + port + kWsdlTarget);

    meeting.Answer(kWsdlTarget, {200, "Content-Type: text/xml\r\n", "<definitions/>"});
    EXPECT_TRUE(CheckV2Interface("127.0.0.1", port));
    meeting.Answer(kWsdlTarget, {200, "", ""});
    EXPECT_FALSE(CheckV2Interface("127.0.0.1", port));
    meeting.Answer(kWsdlTarget, {302, "Location: /real.wsdl\r\n", ""});
    meeting.Answer("/real.wsdl", {200, "", "<definitions/>"});
    EXPECT_TRUE(CheckV2Interface("127.0.0.1", port));
    EXPECT_EQ(meeting.RequestLines().back(), "GET /real.wsdl HTTP/1.1");

    EXPECT_FALSE(CheckV2Interface("127.0.0.1", std::to_string(testsupport::FreeLoopbackPort())));
}

// Each case carries a fragment, query, user part, path, or an empty address or port that would
// move the request elsewhere. It is refused before any request is made, as the count of two
// requests at the end confirms.
TEST(CheckV2Interface, AnAddressOrPortThatWouldChangeTheCheckedAddressIsUnreachable) {
    testsupport::LoopbackHttpServer meeting;
    std::string port = std::to_string(meeting.port());
    meeting.Answer(kWsdlTarget, {200, "", "<definitions/>"});
    meeting.Answer("/other", {200, "", "<html/>"});
    // Each of these would still reach the loopback server, on a path or port the text chose.
    struct Case {
        std::string address, port;
    } cases[] = {
        {"127.0.0.1:" + port + std::string(kWsdlTarget) + "#", "1"},
        {"127.0.0.1:" + port + "/other?", "1"},
        {"user@127.0.0.1", port},
        {"127.0.0.1", port + "/other?"},
        {"127.0.0.1", port + "#"},
        {"127.0.0.1", ""},
        {"", port},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(CheckV2Interface(c.address, c.port)) << c.address << " " << c.port;
    EXPECT_TRUE(CheckV2Interface("127.0.0.1", port));
    // A host name is accepted as well as a dotted address.
    EXPECT_TRUE(CheckV2Interface("localhost", port));
    // Only the two plain addresses were asked.
    EXPECT_EQ(meeting.RequestLines().size(), 2u);
}

// The controller gets a scripted prompter, service control over a fake service manager and
// counting clock, and a check function. That function records each address and port it is asked
// about and answers with reachable.
class V2Wizard : public ::testing::Test {
protected:
    void SetUp() override {
        // The service starts as running, so the restart after saving shows up as a stop followed
        // by a start.
        manager.Add("NimbraConfigServer", platform::ServiceState::Running);
        // Each change copies the current message, keeping passing texts such as checking and
        // restarting that the final view no longer shows.
        controller.changed = [this] { messages.push_back(controller.View().message); };
    }
    std::string App(const std::string& relative) const { return install.appServer() + relative; }
    std::string V2(const char* key) const { return ReadIniValue(App("v2.ini"), "V2Config", key); }

    testsupport::SampleInstall install;
    testsupport::ScriptedPrompter prompter;
    deploytest::FakeServiceManager manager;
    deploytest::CountingClock clock;
    ServiceControl services{manager, clock};
    std::vector<std::pair<std::string, std::string>> checks;
    bool reachable = true;
    V2OperController controller{prompter, services, [this](const std::string& a, const std::string& p) {
                                    checks.emplace_back(a, p);
                                    return reachable;
                                }};
    std::vector<std::string> messages;
};

// Without v2.ini the wizard opens on step 0 with no Previous button.
TEST_F(V2Wizard, NewConfigurationWalksThreeStepsChecksTheInterfaceSavesAndRestarts) {
    fs::remove(App("v2.ini"));
    ASSERT_TRUE(WriteConfig(cfg::WLanIp, "203.0.113.9"));
    ASSERT_TRUE(WriteConfig(cfg::Apache22Ip, "10.1.1.4"));
    controller.Open();
    EXPECT_EQ(controller.View().step, 0);
    EXPECT_FALSE(controller.View().PreviousVisible());

    TV2ConfigInfo f;
    // Each refusal keeps the wizard on step 0 with a red message and focus on the faulty field. An
    // address of only a space counts as missing.
    struct Refusal {
        TV2ConfigInfo fields;
        const char* message;
        V2OperView::Focus focus;
    } step0[] = {
        {{" ", "80", "", "", "", ""}, v2_texts::kEnterAddress, V2OperView::Focus::ServerIp},
        {{"192.0.2.30", "", "", "", "", ""}, v2_texts::kEnterPort, V2OperView::Focus::ServerPort},
    };
    for (const auto& r : step0) {
        EXPECT_FALSE(controller.Next(r.fields));
        EXPECT_EQ(controller.View().message, r.message);
        EXPECT_TRUE(controller.View().messageRed);
        EXPECT_EQ(controller.View().focus, r.focus);
        EXPECT_EQ(controller.View().step, 0);
    }
    f = {"192.0.2.30", "8081", "", "", "", ""};
    // Next returns true only when the step is left.
    ASSERT_TRUE(controller.Next(f));
    EXPECT_EQ(controller.View().step, 1);
    // The server's address is offered as the interface address.
    f = controller.View().fields;
    EXPECT_EQ(f.apiIp, "192.0.2.30");
    EXPECT_EQ(f.apiPort, "8081");

    // An unreachable interface keeps step 1 with focus on the interface address. The buttons are
    // enabled again after the check, and the checking text was shown exactly once.
    f.apiIp = "127.0.0.1";
    reachable = false;
    EXPECT_FALSE(controller.Next(f));
    EXPECT_EQ(controller.View().message, v2_texts::kUnreachable);
    EXPECT_EQ(controller.View().focus, V2OperView::Focus::ApiIp);
    EXPECT_TRUE(controller.View().buttonsEnabled);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), v2_texts::kChecking), 1);
    reachable = true;
    ASSERT_TRUE(controller.Next(f));
    EXPECT_EQ(controller.View().step, 2);
    // The check gets the edited interface address with the port carried over from step 0.
    EXPECT_EQ(checks.back(), (std::pair<std::string, std::string>{"127.0.0.1", "8081"}));

    f.user = "会议管理员";
    // A user without a password is refused on the account step.
    EXPECT_FALSE(controller.Next(f));
    EXPECT_EQ(controller.View().message, v2_texts::kEnterPassword);
    f.password = "pw";
    // Completing the account step saves, moves to the summary step 3 and restarts the service. The
    // first recorded sleep is one second.
    ASSERT_TRUE(controller.Next(f));
    EXPECT_TRUE(controller.Saved());
    EXPECT_EQ(controller.View().step, 3);
    EXPECT_EQ(controller.View().message, "");
    EXPECT_EQ(controller.View().summaryServer, "192.0.2.30:8081");
    EXPECT_EQ(controller.View().summaryInterface, "127.0.0.1:8081");
    // The summary shows the user with the password masked as three stars. The Next caption changes
    // and Close is hidden.
    EXPECT_EQ(controller.View().summaryUser, "用户名: 会议管理员   密码: ***");
    EXPECT_STREQ(controller.View().NextCaption(), "完成");
    EXPECT_FALSE(controller.View().CloseVisible());
    EXPECT_NE(std::find(messages.begin(), messages.end(), v2_texts::kRestarting), messages.end());
    EXPECT_EQ(manager.calls,
              (std::vector<std::string>{"stop NimbraConfigServer", "start NimbraConfigServer"}));
    ASSERT_FALSE(clock.sleeps.empty());
    EXPECT_EQ(clock.sleeps.front(), std::chrono::milliseconds(1000));

    // v2.ini keeps the server and interface addresses apart. Its browser URL uses the WLAN
    // address, while the LAN client copy uses the web server address. outconfig.php's URL uses the
    // interface address.
    EXPECT_EQ(V2("IP"), "192.0.2.30");
    EXPECT_EQ(V2("APIIP"), "127.0.0.1");
    EXPECT_EQ(V2("Pwd"), "pw");
    const std::string list =
        "/Meeting/www/list.php?website=%s&userid=%s&username=%s&isAdmin=%s&limitedNum=%s";
    EXPECT_EQ(V2("browserurl"), "http://203.0.113.9:14132" + list);
    EXPECT_EQ(ReadIniValue(App("xampp/htdocs/uc/www/update/IMServerCfg.inf"), "V2Config", "browserurl"),
              "http://10.1.1.4:14132" + list);
    EXPECT_NE(testsupport::ReadFile(App("xampp/htdocs/uc/app/config/outconfig.php"))
                  .find("'http://127.0.0.1:8081/fmws"),
              std::string::npos);

    // Next on the summary step closes the wizard.
    ASSERT_TRUE(controller.Next(controller.View().fields));
    EXPECT_TRUE(controller.View().closed);
}

// The sample is already configured, so the wizard opens on the summary. Here the user line is the
// stored user, two spaces and the stars.
TEST_F(V2Wizard, IdenticalValuesSkipTheCheckAndWriteNothing) {
    std::string before = testsupport::ReadFile(App("v2.ini"));
    controller.Open();
    ASSERT_EQ(controller.View().step, 3); // the sample is configured
    EXPECT_EQ(controller.View().summaryUser, V2("User") + "  ***");
    controller.Previous();
    controller.Previous();
    controller.Previous();
    controller.Previous();
    // Three Previous calls reach step 0 from step 3; the fourth leaves it there.
    EXPECT_EQ(controller.View().step, 0);
    TV2ConfigInfo f = controller.View().fields;
    ASSERT_TRUE(controller.Next(f));
    // Leaving step 0 put the server's address into the interface fields; the sample's are the same.
    f = controller.View().fields;
    // Leaving step 0 copied the server's address and port into the interface fields, so the
    // sample's interface values are put back to leave nothing changed.
    f.apiIp = V2("APIIP");
    f.apiPort = V2("APIPort");
    ASSERT_TRUE(controller.Next(f));
    ASSERT_TRUE(controller.Next(controller.View().fields));
    EXPECT_EQ(controller.View().step, 3);
    // With no field changed there is no interface check, no save and no restart, and v2.ini stays
    // byte-identical.
    EXPECT_TRUE(checks.empty());
    EXPECT_FALSE(controller.Saved());
    EXPECT_TRUE(manager.calls.empty());
    EXPECT_EQ(testsupport::ReadFile(App("v2.ini")), before);
}

TEST_F(V2Wizard, AFailedSaveStaysOnTheAccountStepAndLeavesV2IniAlone) {
    // Without the outconfig.php template, saving has to fail.
    fs::remove(App("ConfigModel/htdocs_uc_app_config/outconfig.php"));
    std::string before = testsupport::ReadFile(App("v2.ini"));
    controller.Open();
    // One Previous from the summary reaches the account step, where the next Next saves.
    controller.Previous();
    TV2ConfigInfo f = controller.View().fields;
    f.password = "changed";
    EXPECT_FALSE(controller.Next(f));
    // The failed save leaves the wizard on step 2 with a red message and usable buttons. There is
    // no service restart, and v2.ini is not rewritten.
    EXPECT_EQ(controller.View().step, 2);
    EXPECT_EQ(controller.View().message, v2_texts::kSaveFailed);
    EXPECT_TRUE(controller.View().messageRed);
    EXPECT_TRUE(controller.View().buttonsEnabled);
    EXPECT_TRUE(manager.calls.empty());
    EXPECT_EQ(testsupport::ReadFile(App("v2.ini")), before);
}

TEST_F(V2Wizard, RemovingAsksThenDeletesV2IniAndBlanksTheClientCopiesWithoutARestart) {
    // outconfig.php is first made to match the sample's v2.ini, so the later comparison shows that
    // removing leaves it alone.
    ASSERT_TRUE(ApplyV2Config(ReadV2Config()));
    std::string outconfig = testsupport::ReadFile(App("xampp/htdocs/uc/app/config/outconfig.php"));
    controller.Open();
    // Cancel keeps everything and leaves the wizard open. The prompt's default answer is Cancel.
    prompter.Script({PromptAnswer::Cancel});
    EXPECT_FALSE(controller.RemoveConfig());
    EXPECT_TRUE(fs::exists(App("v2.ini")));
    EXPECT_TRUE(controller.View().closed == false);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, v2_texts::kConfirmRemove);
    EXPECT_EQ(prompter.shown[0].defaultAnswer, PromptAnswer::Cancel);

    // Confirming closes the wizard, deletes v2.ini and blanks the client copies. outconfig.php is
    // unchanged and no restart happens.
    prompter.Script({PromptAnswer::Ok});
    EXPECT_TRUE(controller.RemoveConfig());
    EXPECT_TRUE(controller.View().closed);
    EXPECT_FALSE(fs::exists(App("v2.ini")));
    EXPECT_EQ(ReadIniValue(App("xampp/htdocs/uc/www/update/IMServerCfg.inf"), "V2Config", "ip"), "");
    EXPECT_EQ(testsupport::ReadFile(App("xampp/htdocs/uc/app/config/outconfig.php")), outconfig);
    EXPECT_TRUE(manager.calls.empty());

    // Built without a check function, a new controller opens on step 0 with empty fields once
    // v2.ini is gone.
    V2OperController reopened(prompter, services);
    reopened.Open();
    EXPECT_EQ(reopened.View().step, 0);
    EXPECT_EQ(reopened.View().fields.serverIp, "");
}

} // namespace
