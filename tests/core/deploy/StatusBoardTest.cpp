/*
 * Drives the status board against a fake service manager, a counting clock and scripted health
 * probes, so each test decides which services run, which ports answer, whether the database
 * replies and which local addresses the machine reports. The fixture wires these into
 * ServiceControl and ServiceGroups, and the board reaches them through the groups, the address
 * watcher and the prompter. Effects on the page come back through the hooks, which record repairs,
 * busy toggles and opened windows. Tests call Build, Tick, PressRowButton and the other entry
 * points, then check each row's state, caption and label key and the configuration the board
 * stores.
 */
#include "core/deploy/StatusBoard.h"

#include "ServiceFakes.h"
#include "core/config/ConfigStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <set>

using deploytest::CountingClock;
using deploytest::FakeServiceManager;
using platform::ServiceState;

namespace {

class Board : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the eight services that carry a registry bit are registered with the fake manager;
        // the push and SMS services are absent here.
        for (const char* name :
             {"NimbraMysql", "NimbraApache", "NimbraIMServer", "NimbraConfigServer", "NimbraFileArkServer",
              "NimbraOfflineServer", "NimbraP2PServer", "NimbraTransferServer"})
            manager_.Add(name);
        // A port answers only when it is in answering_, and the host argument is ignored.
        probes_.canConnect = [this](const std::string&, int port) { return answering_.count(port) > 0; };
        probes_.localIPs = [this] { return localIPs_; };
        probes_.testDatabaseConnection = [this] { return databaseAnswers_; };
        // The configured server address equals the only local address, so by default the watcher
        // sees no change; tests alter localIPs_ to cause one.
        core::WriteConfig(core::cfg::ConfigServerIp, "192.0.2.10");
        localIPs_ = {"192.0.2.10"};
        // The groups are built only after the probe callbacks are assigned, so they see the
        // fixture's callbacks.
        groups_ = std::make_unique<core::ServiceGroups>(control_, probes_);
        hooks_.repair = [this](const std::string& button) { repaired_.push_back(button); };
        hooks_.setBusy = [this](bool busy) { busyCalls_.push_back(busy); };
        hooks_.showBackupWindow = [this] { ++backupWindows_; };
        hooks_.showRestoreWindow = [this] { ++restoreWindows_; };
    }

    // Marks one service running without touching the probes, so health still fails unless
    // AllHealthy is also called.
    void Run(const std::string& name) { manager_.services[name].state = ServiceState::Running; }
    // Every service running and every endpoint answering.
    void AllHealthy() {
        for (auto& [name, s] : manager_.services)
            s.state = ServiceState::Running;
        // The healthy expectations in these tests rely on exactly these ports answering together
        // with the database reply.
        answering_ = {5223, 6026, 6028, 7801, 14132, 5526};
        databaseAnswers_ = true;
    }

    // Declared first, so the sample installation exists before the other members are built and is
    // removed only after them.
    testsupport::SampleInstall install_;
    FakeServiceManager manager_;
    CountingClock clock_;
    // control_ uses manager_ and clock_, so both must be declared above it.
    core::ServiceControl control_{manager_, clock_};
    core::HealthProbes probes_;
    std::set<int> answering_;
    std::vector<std::string> localIPs_;
    bool databaseAnswers_ = false;
    std::unique_ptr<core::ServiceGroups> groups_;
    testsupport::ScriptedPrompter prompter_;
    // The watcher calls back into localIPs_ on every check, so changing the vector between ticks
    // changes its answer.
    core::TKV_IPAddrChangeMgr watcher_{[this] { return localIPs_; }};
    core::StatusBoardHooks hooks_;
    std::vector<std::string> repaired_;
    std::vector<bool> busyCalls_;
    int backupWindows_ = 0;
    int restoreWindows_ = 0;
};

TEST_F(Board, RowsCaptionsAndLabelStylesAreThePagesOwn) {
    ASSERT_EQ(core::kStatusRows.size(), 8u);
    EXPECT_STREQ(core::kStatusRows[0].button, "Btn_IM");
    EXPECT_EQ(core::kStatusRows[1].mask, 0x30u);
    EXPECT_EQ(core::kStatusRows[2].mask, 0xC0u);
    EXPECT_STREQ(core::kStatusRows[5].configButton, "Btn_dbcfg");
    EXPECT_STREQ(core::kStatusRows[7].configButton, "Btn_WLanIPcfg");
    // Label keys 1, 2 and 4 share the numbers of the row states stopped, running and abnormal,
    // which lets a row's labelKey equal its state; the negative keys label the time before and
    // during a check.
    EXPECT_STREQ(core::StatusLabel(-100).text, "等待状态检测");
    EXPECT_EQ(core::StatusLabel(-100).rgb, 0x7D7D7Du);
    EXPECT_STREQ(core::StatusLabel(-99).text, "...正在检测服务状态");
    EXPECT_STREQ(core::StatusLabel(1).text, "当前状态：服务已停止");
    EXPECT_EQ(core::StatusLabel(1).rgb, 0xF7B300u);
    EXPECT_STREQ(core::StatusLabel(2).text, "当前状态：运行正常");
    EXPECT_EQ(core::StatusLabel(2).rgb, 0x399F67u);
    EXPECT_STREQ(core::StatusLabel(4).text, "服务运行异常，不能正常使用");
}

TEST_F(Board, BuildTakesTheInitialStateFromTheCaptionKeyAndWaits) {
    // A stored "2" under this caption key gives every row state 2 with the stop caption, shown
    // with the waiting label because no check has run yet.
    core::WriteConfigValue("ClientConfig.db", "buttonstatus", "启动服务", "2");
    core::StatusBoard board(*groups_, prompter_, watcher_, hooks_);
    board.Build();
    ASSERT_EQ(board.Rows().size(), 6u);
    for (const auto& row : board.Rows()) {
        EXPECT_EQ(row.state, 2);
        EXPECT_EQ(row.caption, "停止服务");
        EXPECT_EQ(row.labelKey, core::kLabelWaiting);
    }
    // Build only arms a 500 ms timer; the first evaluation happens at the first Tick.
    EXPECT_TRUE(board.FirstRefreshPending());
    EXPECT_EQ(board.RefreshIntervalMs(), 500);
    EXPECT_TRUE(board.RefreshTimerActive());
}

// The evaluation: address change, health check, stored button state, partly running groups.
TEST_F(Board, EvaluationTable) {
    struct Case {
        const char* name;
        bool healthy;
        bool addressChanged;
        const char* stored; // stored button state of Btn_wjg
        std::vector<std::string> running;
        int expected;
    };
    // Expected 2 is running, 1 stopped and 4 abnormal: a changed address gives 4 even when
    // healthy, and an unhealthy group gives 1 only when "1" is stored and every one of its
    // services is down, otherwise 4.
    const Case cases[] = {
        {"healthy", true, false, "", {}, 2},
        {"address changed beats health", true, true, "", {}, 4},
        {"stopped through the page, all down", false, false, "1", {}, 1},
        {"stopped through the page, offline still runs", false, false, "1", {"NimbraOfflineServer"}, 4},
        {"never stopped through the page", false, false, "", {}, 4},
        {"abnormal before", false, false, "-1", {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // State is reset at the start of each case because the fixture carries it over between
        // iterations.
        for (auto& [name, s] : manager_.services)
            s.state = ServiceState::Stopped;
        answering_.clear();
        if (c.healthy)
            AllHealthy();
        for (const auto& name : c.running)
            Run(name);
        // .99 differs from the configured .10 and so counts as an address change.
        localIPs_ = {c.addressChanged ? "192.0.2.99" : "192.0.2.10"};
        core::WriteConfig(core::cfg::BtnWjgState, c.stored);
        // A fresh board for each case, so no row state from the previous case carries over.
        core::StatusBoard board(*groups_, prompter_, watcher_, hooks_);
        board.Build();
        board.Tick("12:00");
        const core::StatusRow* row = board.FindRow("Btn_wjg");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->state, c.expected);
        EXPECT_EQ(row->labelKey, c.expected);
        // The caption follows the state: start for stopped, stop for running, repair for abnormal.
        const char* caption = c.expected == 1 ? "启动服务" : c.expected == 2 ? "停止服务" : "修复";
        EXPECT_EQ(row->caption, caption);
        // The evaluation writes its result back as Btn_wjg's stored state: "1" for stopped, empty
        // for running and "-1" for abnormal.
        const char* stored = c.expected == 1 ? "1" : c.expected == 2 ? "" : "-1";
        EXPECT_EQ(core::ReadConfig(core::cfg::BtnWjgState), stored);
    }
}

TEST_F(Board, AnAddressChangeMakesEveryRowAbnormalAndOpensTheNotice) {
    AllHealthy();
    // Neither local address matches the configured one, and the notice reports the first of them
    // as the new address.
    localIPs_ = {"192.0.2.77", "192.0.2.78"};
    std::vector<std::pair<std::string, std::string>> notices;
    // Captured by reference; notices lives until the end of the test, past both ticks.
    watcher_.noticeHost = [&](const std::string& last, const std::string& now) {
        notices.emplace_back(last, now);
    };
    core::StatusBoard board(*groups_, prompter_, watcher_, hooks_);
    board.Build();
    board.Tick("08:15");
    EXPECT_TRUE(board.AddressChanged());
    for (const auto& row : board.Rows()) {
        EXPECT_EQ(row.state, 4);
        EXPECT_EQ(row.caption, "修复");
        EXPECT_STREQ(core::StatusLabel(row.labelKey).text, "服务运行异常，不能正常使用");
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], std::make_pair(std::string("192.0.2.10"), std::string("192.0.2.77")));
    // Once the address has changed, the refresh interval grows from 500 ms to one minute.
    EXPECT_EQ(board.RefreshIntervalMs(), 60000);
    // While the change persists every tick refreshes the notice.
    board.Tick("08:16");
    // The second tick adds a second notice call while the change persists.
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(Board, TicksRefreshOnlyWhenPendingOrAtSixOClock) {
    AllHealthy();
    core::StatusBoard board(*groups_, prompter_, watcher_, hooks_);
    board.Build();
    // The first tick refreshes because the first refresh is pending, and the busy hook is set true
    // and then false around it.
    board.Tick("05:59");
    EXPECT_EQ(board.FindRow("Btn_IM")->state, 2);
    EXPECT_EQ(busyCalls_, (std::vector<bool>{true, false}));
    // The same time again, with nothing pending and not six o'clock, runs no refresh and makes no
    // busy calls.
    board.Tick("05:59");
    EXPECT_EQ(busyCalls_.size(), 2u);
    // At 06:00 a refresh runs again and adds another true/false pair, and the timer stays armed.
    board.Tick("06:00");
    EXPECT_EQ(busyCalls_.size(), 4u);
    EXPECT_TRUE(board.RefreshEnabled());
    EXPECT_TRUE(board.RefreshTimerActive());
}

TEST_F(Board, StartAndStopThroughTheRowButton) {
    core::StatusBoard board(*groups_, prompter_, watcher_, hooks_);
    board.Build();
    core::StatusRow* im = board.FindRow("Btn_IM");
    // Forcing state 1 makes the button a start button, so the press starts the IM service through
    // the fake manager.
    board.ApplyState(*im, 1);
    board.PressRowButton("Btn_IM");
    EXPECT_EQ(im->state, 2);
    EXPECT_EQ(im->caption, "停止服务");
    EXPECT_EQ(manager_.services["NimbraIMServer"].state, ServiceState::Running);
    // The second press stops the service and stores "1" as the IM button state, and neither press
    // shows a message.
    board.PressRowButton("Btn_IM");
    EXPECT_EQ(im->state, 1);
    EXPECT_EQ(core::ReadConfig(core::cfg::BtnIMState), "1");
    EXPECT_TRUE(prompter_.shown.empty());

    // A refused start: the message, then the repair state.
    manager_.services["NimbraIMServer"].acceptStart = false;
    // When the start is refused, the row goes to 4 and exactly one error message is shown.
    board.PressRowButton("Btn_IM");
    EXPECT_EQ(im->state, 4);
    ASSERT_EQ(prompter_.Texts(), std::vector<std::string>{"启动服务失败，请点击修复按钮修复！"});
    EXPECT_EQ(prompter_.shown[0].title, "错误提示");

    // A refused stop keeps the state.
    core::StatusRow* web = board.FindRow("Btn_web");
    Run("NimbraApache");
    // Forcing state 2 makes the press a stop; when the stop is refused, the row keeps 2 and a
    // message is shown.
    board.ApplyState(*web, 2);
    manager_.services["NimbraApache"].acceptStop = false;
    board.PressRowButton("Btn_web");
    EXPECT_EQ(web->state, 2);
    EXPECT_EQ(prompter_.Texts().back(), "服务无法停止!");
}

TEST_F(Board, RepairOpensTheRepairThenRefreshes) {
    core::StatusBoard board(*groups_, prompter_, watcher_, hooks_);
    board.Build();
    core::StatusRow* sys = board.FindRow("Btn_sys");
    // State 4 makes the button a repair: the hook receives the button name, and the refresh after
    // it finds everything healthy and sets 2.
    board.ApplyState(*sys, 4);
    AllHealthy();
    board.PressRowButton("Btn_sys");
    EXPECT_EQ(repaired_, std::vector<std::string>{"Btn_sys"});
    EXPECT_EQ(sys->state, 2);
}

TEST_F(Board, TheDatabaseRowRefusesWhenTheDatabaseIsElsewhere) {
    // The database address matches no local address, so the database row refuses any action.
    core::WriteConfig(core::cfg::DbIp, "192.0.2.200");
    core::StatusBoard board(*groups_, prompter_, watcher_, hooks_);
    board.Build();
    core::StatusRow* db = board.FindRow("Btn_db");
    board.ApplyState(*db, 1);
    board.PressRowButton("Btn_db");
    EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"您的数据库不是装在本机，无法启停或修复服务"});
    EXPECT_EQ(db->state, 1);
    // No call at all reached the fake service manager.
    EXPECT_TRUE(manager_.calls.empty());
}

// Only a stored value of exactly "0" prompts; an empty value or "x" asks nothing.
TEST_F(Board, ResumePromptsOnlyForAStoredZero) {
    core::StatusBoard board(*groups_, prompter_, watcher_, hooks_);
    board.Build();
    // Missing: no question.
    core::WriteConfig(core::cfg::BakDone, "");
    core::WriteConfig(core::cfg::ResDone, "x");
    board.ResumePrompts();
    EXPECT_TRUE(prompter_.shown.empty());

    core::WriteConfig(core::cfg::BakDone, "0");
    core::WriteConfig(core::cfg::ResDone, "0");
    // Answering Yes to the backup question opens the backup window and leaves its flag at "0";
    // answering No to the restore question writes "1" and opens no window.
    prompter_.Script({core::PromptAnswer::Yes, core::PromptAnswer::No});
    board.ResumePrompts();
    ASSERT_EQ(prompter_.Texts(),
              (std::vector<std::string>{"系统检测到上次备份未完成，是否要继续执行上次的备份？",
                                        "系统检测到上次还原未完成，是否要继续执行上次的还原？"}));
    EXPECT_EQ(prompter_.shown[0].title, "警告");
    EXPECT_EQ(backupWindows_, 1);
    EXPECT_EQ(restoreWindows_, 0);
    EXPECT_EQ(core::ReadConfig(core::cfg::BakDone), "0");
    EXPECT_EQ(core::ReadConfig(core::cfg::ResDone), "1");
}

TEST_F(Board, ClosingRunsTheStoredStatement) {
    std::vector<std::string> statements;
    // runStatement receives the stored statement text as it is.
    hooks_.runStatement = [&](const std::string& sql) { statements.push_back(sql); };
    core::StatusBoard board(*groups_, prompter_, watcher_, hooks_);
    board.Build();
    core::WriteConfig(core::cfg::SqlStr6, "select 2");
    board.Close();
    EXPECT_EQ(statements, std::vector<std::string>{"select 2"});
    // A single space counts as blank, so the second Close runs nothing.
    core::WriteConfig(core::cfg::SqlStr6, " ");
    board.Close();
    EXPECT_EQ(statements.size(), 1u);
}

} // namespace

namespace {

// The rebuild happens inside a hook call during RefreshAll; the refresh still finishes over the
// rebuilt rows and leaves all six running, not waiting.
TEST_F(Board, ShowingThePageDuringARefreshLeavesThatRefreshItsRows) {
    AllHealthy();
    bool rebuilt = false;
    core::StatusBoard* current = nullptr;
    // The hook takes RefreshEnabled() being false as the sign that a refresh is under way, and it
    // rebuilds only once.
    hooks_.changed = [&] {
        // The first repaint of the refresh shows the page again.
        if (current && !current->RefreshEnabled() && !rebuilt) {
            rebuilt = true;
            current->Build();
        }
    };
    core::StatusBoard board(*groups_, prompter_, watcher_, hooks_);
    // current is set before Build; until then it is null and the hook does nothing.
    current = &board;
    board.Build();
    board.RefreshAll();
    EXPECT_TRUE(rebuilt);
    ASSERT_EQ(board.Rows().size(), 6u);
    for (const auto& row : board.Rows())
        EXPECT_EQ(row.state, 2);
}

} // namespace
