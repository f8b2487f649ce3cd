// The message monitor page: the switch shown from ClientConfig.db, the question, the writes into the IM
// server's config.xml and the restart of a real IM server process under the local supervisor.

#include "core/integrations/MessageMonitorController.h"
#include "core/app/TIMRoot.h"
#include "core/config/ConfigStore.h"
#include "core/deploy/ServiceControl.h"
#include "core/deploy/TXMLCtrl.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Sleeps a tenth of what it is asked.
class TenthClock final : public platform::Clock {
public:
    // Only sleeps are shortened. Now reports the real clock.
    std::chrono::system_clock::time_point Now() const override { return std::chrono::system_clock::now(); }
    // A 300 ms wait asked for by the service control takes 30 ms here, which keeps the restarts in
    // these tests short.
    void Sleep(std::chrono::milliseconds d) override { std::this_thread::sleep_for(d / 10); }
};

// Two msg_monitor nodes in the IM server's config.xml, one under the sessions service and one
// under the conference service. Both are expected to carry the switch value.
const char* const kSessionsNode = "jabber/service[@id=\"sessions\"]/jsm/msg_monitor";
const char* const kConferenceNode = "jabber/service[@id=\"conference\"]/conference/msg_monitor";

class MessageMonitor : public ::testing::Test {
protected:
    // Registers the IM server with the local supervisor as a long-running sleep process, then
    // starts it and requires it to be running, so every test begins with a live process whose pid
    // can be compared.
    void SetUp() override {
        // The IM server: a real process that the local supervisor runs until it is stopped.
        std::string declare =
            "cd '" + install_.appServer() +
            "' && . services/declare-service.sh && declare_service \"$(pwd)\" NimbraIMServer "
            "\"$(pwd)\" '' /bin/sleep 600";
        // std::system returns 0 only when the shell command succeeded. A failure ends SetUp before
        // any start is tried.
        ASSERT_EQ(std::system(declare.c_str()), 0);
        ASSERT_TRUE(control_.StartOrStopService("NimbraIMServer", true, 30));
        ASSERT_TRUE(control_.IsServiceRunning("NimbraIMServer"));
    }
    // Stops the service so the sleep process does not outlive the test.
    void TearDown() override { control_.StartOrStopService("NimbraIMServer", false, 30); }

    // The supervisor's pid file for the service. A different content between two reads shows that
    // the process was restarted.
    std::string ImServerPid() { return ReadFile(core::ServiceStateFolder() + "NimbraIMServer/pid"); }
    // Loads config.xml again on each call, so the result is what the controller wrote to disk. A
    // missing file fails the EXPECT instead of throwing.
    std::string Node(const char* path) {
        core::TXMLCtrl xml;
        EXPECT_TRUE(xml.LoadFromFile(install_.root() + "NimbraIMServer/config.xml"));
        return xml.NodeText(xml.SelectNode(path));
    }

    SampleInstall install_;
    TenthClock clock_;
    // manager_, control_ and groups_ are each initialised from members declared above them, so
    // reordering these declarations would use them before they are built.
    std::unique_ptr<platform::ServiceManager> manager_ = core::MakeServiceManager(clock_);
    core::ServiceControl control_{*manager_, clock_};
    core::ServiceGroups groups_{control_, core::DefaultHealthProbes()};
    ScriptedPrompter prompter_;
};

TEST_F(MessageMonitor, OnlyOneShowsTheSwitchAsOn) {
    struct Case {
        const char* value;
        bool on;
    };
    core::MessageMonitorController page(prompter_, groups_);
    // Only "1" is shown as on. "0", "yes" and the empty value are all shown as off, and the
    // button, status and description texts follow the same flag.
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"yes", false}, Case{"", false}}) {
        ASSERT_TRUE(core::WriteConfig(core::cfg::IsOpenMsgMonitor, c.value));
        page.OnShow();
        EXPECT_EQ(page.View().on, c.on) << c.value;
        EXPECT_EQ(page.View().button, c.on ? "关闭" : "开启");
        EXPECT_EQ(page.View().status, c.on ? "当前状态：已开启" : "当前状态：已关闭");
        // Nine bytes hold the three characters of the expected prefix when they are encoded as
        // UTF-8.
        EXPECT_EQ(page.View().description.substr(0, 9), c.on ? "关闭后" : "开启后");
    }
}

TEST_F(MessageMonitor, CancellingTheQuestionChangesNothing) {
    ASSERT_TRUE(core::WriteConfig(core::cfg::IsOpenMsgMonitor, "0"));
    std::string pid = ImServerPid();
    core::MessageMonitorController page(prompter_, groups_);
    page.OnShow();
    EXPECT_FALSE(page.Toggle()); // Cancel is preselected
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].title, "警告");
    EXPECT_EQ(prompter_.shown[0].text, "此操作将会导致重启即时通讯服务，\r\n客户端会暂时掉线，是否继续？");
    EXPECT_EQ(prompter_.shown[0].defaultAnswer, core::PromptAnswer::Cancel);
    // After Cancel, neither the stored flag nor the IM server's pid has changed.
    EXPECT_EQ(core::ReadConfig(core::cfg::IsOpenMsgMonitor), "0");
    EXPECT_EQ(ImServerPid(), pid);
}

TEST_F(MessageMonitor, SwitchingOnAndOffWritesConfigXmlAndRestartsTheImServer) {
    ASSERT_TRUE(core::WriteConfig(core::cfg::IsOpenMsgMonitor, "0"));
    core::MessageMonitorController page(prompter_, groups_);
    page.OnShow();
    // The loop switches off to on and back again. Each pass scripts one Ok answer and expects the
    // flag, both XML nodes and the view to hold the new value, with a new pid.
    for (const char* expected : {"1", "0"}) {
        std::string pid = ImServerPid();
        prompter_.Script({core::PromptAnswer::Ok});
        ASSERT_TRUE(page.Toggle());
        EXPECT_EQ(core::ReadConfig(core::cfg::IsOpenMsgMonitor), expected);
        EXPECT_EQ(Node(kSessionsNode), expected);
        EXPECT_EQ(Node(kConferenceNode), expected);
        EXPECT_EQ(page.View().on, std::string(expected) == "1");
        EXPECT_TRUE(control_.IsServiceRunning("NimbraIMServer"));
        EXPECT_NE(ImServerPid(), pid) << "the IM server was not restarted";
    }
}

TEST_F(MessageMonitor, WithoutConfigXmlOnlyTheSwitchChangesAndTheServerStillRestarts) {
    // With config.xml removed, SetSwitch still returns true, stores the flag, creates no file and
    // restarts the server.
    fs::remove(install_.root() + "NimbraIMServer/config.xml");
    ASSERT_TRUE(core::WriteConfig(core::cfg::IsOpenMsgMonitor, "0"));
    std::string pid = ImServerPid();
    core::MessageMonitorController page(prompter_, groups_);
    ASSERT_TRUE(page.SetSwitch(true));
    EXPECT_EQ(core::ReadConfig(core::cfg::IsOpenMsgMonitor), "1");
    EXPECT_FALSE(fs::exists(install_.root() + "NimbraIMServer/config.xml"));
    EXPECT_NE(ImServerPid(), pid);
    // Asking for the state it has already changes nothing.
    pid = ImServerPid();
    ASSERT_TRUE(page.SetSwitch(true));
    EXPECT_EQ(ImServerPid(), pid);
}

TEST(MessageMonitorItem, FollowsTheFlagFileAndNotTheSwitch) {
    SampleInstall install;
    ScriptedPrompter prompter;
    core::TIMRoot root(prompter);
    // The sample's MsgMonitor.cfg offers the page, also while the recording is switched off.
    ASSERT_TRUE(core::WriteConfig(core::cfg::IsOpenMsgMonitor, "0"));
    EXPECT_TRUE(root.IsMessageMonitorOn());
    // Removing the flag file hides the item, even though the switch is now "1".
    fs::remove(install.appServer() + "MsgMonitor.cfg");
    ASSERT_TRUE(core::WriteConfig(core::cfg::IsOpenMsgMonitor, "1"));
    EXPECT_FALSE(root.IsMessageMonitorOn());
}

} // namespace
