/*
 * Tests the main window controller on top of a TIMRoot: the texts and visibility after creation,
 * navigation with no database or no sign-in, header and tray text that follow the sign-in, guide
 * steps, and the close confirmation. The first fixture points the database at a port where nothing
 * answers. It attaches a fake UI that records shown pages, dialogs, posted messages and opened
 * URLs, and it answers message boxes from a scripted prompter. Sign-in and guide mode live outside
 * the fixture, so they are reset around each test. A second fixture runs the load against the real
 * test database.
 */
#include "core/app/MainWindowController.h"
#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/backup/BackupDescriptor.h"
#include "core/config/ConfigStore.h"
#include "core/deploy/IniValues.h"
#include "core/integrations/LdapSettings.h"
#include "platform/Files.h"
#include "support/FakeRootUi.h"
#include "support/RootDbTest.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace core;
using testsupport::SampleInstall;
using testsupport::ScriptedPrompter;

namespace {

// A sample installation whose database address answers nowhere.
class MainWindowControllerTest : public ::testing::Test {
protected:
    // Sign-in and guide mode are kept outside the fixture, so without this reset a previous test's
    // sign-in or guide mode would change what Create produces here.
    void SetUp() override {
        ResetSignIn();
        SetGuideMode(false);
        ASSERT_TRUE(WriteConfig(cfg::DbPort, "1")); // nothing listens on port 1
        root = std::make_unique<TIMRoot>(prompter);
        // The fake UI is attached before the controller exists, so the records in ui cover
        // everything from Create on.
        root->AttachUi(&ui);
        controller = std::make_unique<MainWindowController>(*root);
        controller->Create();
    }
    void TearDown() override { ResetSignIn(); }

    SampleInstall install;
    ScriptedPrompter prompter;
    testsupport::FakeRootUi ui;
    std::unique_ptr<TIMRoot> root;
    std::unique_ptr<MainWindowController> controller;
};

// Holds a box raised on another thread (a backup worker) until released; the boxes of the test's own
// thread are answered at once, OK for questions.
class GatePrompter : public Prompter {
public:
    // Records every text. Only for calls from a thread other than the one that built the prompter,
    // it counts the hold, wakes WaitUntilHeld and blocks until Release. OkCancel boxes get Ok and
    // every other button set gets Yes.
    PromptAnswer Show(const PromptRequest& request) override {
        std::unique_lock lock(mutex_);
        texts_.push_back(request.text);
        if (std::this_thread::get_id() != owner_) {
            ++held_;
            changed_.notify_all();
            // The predicate makes the wait return at once if Release already ran, and it ignores
            // wake-ups meant for WaitUntilHeld.
            changed_.wait(lock, [this] { return released_; });
        }
        return request.buttons == PromptButtons::OkCancel ? PromptAnswer::Ok : PromptAnswer::Yes;
    }
    void WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        // Returns once at least one worker box is parked, so the test asks to close while the
        // worker is still inside its box.
        changed_.wait(lock, [this] { return held_ > 0; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    // Returns a copy under the lock because worker threads may still be appending.
    std::vector<std::string> Texts() {
        std::lock_guard lock(mutex_);
        return texts_;
    }

private:
    // Taken when the prompter is constructed, so the constructing test thread is the one whose
    // boxes are answered at once.
    std::thread::id owner_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> texts_;
    // held_ counts parked boxes. Once released_ is set it stays true, so any later worker box
    // passes straight through.
    int held_ = 0;
    bool released_ = false;
};

} // namespace

// State right after Create, before OnShown or Load: the info panel shows the initialising text and
// no database connection has been tried.
TEST_F(MainWindowControllerTest, CreationShowsTheInitialisingPanelAndTheBrandedTexts) {
    EXPECT_EQ(controller->caption, "Velto服务器管理中心");
    EXPECT_TRUE(controller->infoPanelVisible);
    EXPECT_EQ(controller->infoText, "正在进行数据初始化,请稍后...");
    EXPECT_EQ(controller->hotlineText, "热线：400-618-0900");
    EXPECT_EQ(controller->statusBarText, "程序版本: 2.9.0.0");
    EXPECT_EQ(controller->trayHint, "未登录\r\nVelto服务器管理中心");
    EXPECT_EQ(controller->enterpriseLabel, "您的企业");
    EXPECT_EQ(controller->adminLabel, "您还未登录，请使用\"超级管理员\"帐号 ");
    EXPECT_TRUE(controller->loginLinkVisible);
    EXPECT_FALSE(controller->changePasswordLinkVisible);
    EXPECT_FALSE(controller->GroupVisible("用户定制"));
    EXPECT_FALSE(controller->ItemVisible(15)); // 人员回收站
    // Visible here because the sample installation has pwd.db; the test that removes that file
    // expects the item hidden.
    EXPECT_TRUE(controller->ItemVisible(kPasswordEncryptionTag));
    EXPECT_EQ(controller->trayIconPath, install.appServer() + "OEM/mainicon.png");
    EXPECT_EQ(CurrentDatabaseState(), DatabaseState::NotTried);
}

// Replaces ldap.ini with one that holds only server and port, and clears the shared LDAP info so
// that any values must come from a new Create.
TEST_F(MainWindowControllerTest, CreationReadsTheLdapSettingsAndWritesAMissingColumnMap) {
    platform::RemoveFile(install.appServer() + "LDAP/ldap.ini");
    ASSERT_TRUE(WriteIniValues(install.appServer() + "LDAP/ldap.ini",
                               {{"ldap", "server", "ldap.example.test"}, {"ldap", "port", "636"}}));
    CurrentLdapInfo() = TLDAPInfo{};

    // A second controller is needed because the fixture's Create ran before the file was
    // rewritten.
    MainWindowController created(*root);
    created.Create();
    EXPECT_EQ(CurrentLdapInfo().server, "ldap.example.test");
    EXPECT_EQ(CurrentLdapInfo().port, "636");
    std::vector<std::string> keys;
    // A map written from scratch holds every key of LdapColumnKeys, in that order, each with an
    // empty attribute.
    for (const auto& [key, attribute] : ReadLdapColumns()) {
        keys.push_back(key);
        EXPECT_EQ(attribute, "") << key;
    }
    EXPECT_EQ(keys, LdapColumnKeys());
}

// OnShown succeeds even without a database. Load fails, sets the state to Failed, leaves the
// keep-alive off and falls back to the status page.
TEST_F(MainWindowControllerTest, WithoutADatabaseOnlyTheStatusPageOpens) {
    EXPECT_TRUE(controller->OnShown());
    EXPECT_FALSE(controller->Load());
    EXPECT_EQ(CurrentDatabaseState(), DatabaseState::Failed);
    EXPECT_FALSE(controller->keepAliveRunning);
    EXPECT_FALSE(GuideMode());
    EXPECT_EQ(controller->selectedTag, kStatusTag);
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back(), PageId::Status);

    // Cleared so the next checks see only what this navigation shows.
    ui.shown.clear();
    controller->NavigationClicked(10); // 组织信息
    EXPECT_TRUE(controller->infoPanelVisible);
    EXPECT_TRUE(controller->infoPanelInFront);
    EXPECT_EQ(controller->infoText, "数据库连接失败，请检查您的数据库配置是否正确！");
    EXPECT_EQ(controller->selectedTag, 10);
    // The data page's tag is selected but no page is shown: the info panel comes to the front with
    // the connection error instead.
    EXPECT_TRUE(ui.shown.empty());

    controller->NavigationClicked(kStatusTag);
    EXPECT_FALSE(controller->infoPanelInFront);
    EXPECT_EQ(ui.shown, std::vector<PageId>{PageId::Status});
    // Going back to status moves the info panel behind and shows the page without dropping focus.
    EXPECT_EQ(ui.focusDrops, 0);
}

// With the database marked connected but nobody signed in, a data page brings up the sign-in
// notice, and declining it keeps the status page selected.
TEST_F(MainWindowControllerTest, ConnectedButNotSignedInLeadsToTheSignInNotice) {
    SetDatabaseState(DatabaseState::Connected);
    ui.dialogAnswer = false;           // "确定": no sign-in
    controller->NavigationClicked(21); // 群组管理
    EXPECT_EQ(ui.dialogs, std::vector<DialogId>{DialogId::SignInNotice});
    EXPECT_EQ(controller->selectedTag, kStatusTag);
    EXPECT_TRUE(ui.shown.empty());

    // After sign-in the same tag shows the group page and drops the focus once.
    CurrentSignIn().signedIn = true;
    controller->NavigationClicked(21);
    EXPECT_EQ(ui.shown, std::vector<PageId>{PageId::Group});
    EXPECT_EQ(controller->selectedTag, 21);
    EXPECT_EQ(ui.focusDrops, 1);
}

// RefreshHeader rebuilds the header labels, links and tray hint from the SignInState fields.
TEST_F(MainWindowControllerTest, HeaderAndTrayFollowTheSignInState) {
    SignInState& s = CurrentSignIn();
    s.signedIn = true;
    s.enterpriseName = "蓝海科技";
    s.adminName = "系统管理员";
    controller->RefreshHeader();
    EXPECT_EQ(controller->enterpriseLabel, "蓝海科技");
    EXPECT_EQ(controller->adminLabel, "管理员: 系统管理员");
    EXPECT_FALSE(controller->loginLinkVisible);
    EXPECT_TRUE(controller->changePasswordLinkVisible);
    EXPECT_EQ(controller->trayHint, "系统管理员[已登录]\r\nVelto服务器管理中心");
    EXPECT_TRUE(ui.posted.empty());

    // In guide mode the refresh also posts MSG_GUIDE_PAGE with 1 to the UI.
    SetGuideMode(true);
    controller->RefreshHeader();
    EXPECT_EQ(ui.posted, (std::vector<std::pair<int, int>>{{MSG_GUIDE_PAGE, 1}}));
}

// Step 1 shows the guide panel in place of the navigation, whose width drops to 0, and shows no
// page. Steps 2 to 4 each show one page. After step 4, step 3 is the orange one and the earlier
// steps are grey.
TEST_F(MainWindowControllerTest, GuideStepsColourTheCurrentStepAndOpenTheirPages) {
    SetGuideMode(true);
    controller->GuideStep(1);
    EXPECT_TRUE(controller->guidePanelShown);
    EXPECT_TRUE(controller->guidePromptVisible);
    EXPECT_FALSE(controller->downloadLinkVisible);
    EXPECT_EQ(controller->ColumnWidth(), 138);
    EXPECT_EQ(controller->GuidePanelWidth(), 136);
    EXPECT_EQ(controller->NavigationWidth(), 0);
    controller->GuideStep(2);
    controller->GuideStep(3);
    controller->GuideStep(4);
    EXPECT_EQ(ui.shown, (std::vector<PageId>{PageId::Enterprise, PageId::WebOrganisation, PageId::GuideEnd}));
    EXPECT_EQ(controller->StepColour(3), (Rgb{255, 128, 0}));
    EXPECT_EQ(controller->StepColour(1), (Rgb{128, 128, 128}));
    EXPECT_EQ(controller->StepColour(2), (Rgb{128, 128, 128}));

    // A password change is refused while the guide panel is shown.
    controller->ChangePasswordLinkClicked();
    // The refusal goes through the prompter, not through the UI's dialogs.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "服务器管理");
    EXPECT_EQ(prompter.shown[0].text, "请您在完成初始配置后再进行密码修改！");

    // Finishing the guide clears guide mode and opens the download centre through the UI.
    root->FinishGuide();
    EXPECT_FALSE(GuideMode());
    EXPECT_EQ(ui.urls, std::vector<std::string>{"http://127.0.0.1:14132/down"});
}

// While busy, closing is refused without a box. Otherwise an OK/Cancel box with Cancel as its
// default decides, scripted here as Cancel and then Ok.
TEST_F(MainWindowControllerTest, ClosingIsRefusedWhileBusyAndConfirmedOtherwise) {
    root->SetBusy(true);
    EXPECT_FALSE(controller->ConfirmClose());
    EXPECT_TRUE(prompter.shown.empty());
    root->SetBusy(false);
    prompter.Script({PromptAnswer::Cancel, PromptAnswer::Ok});
    EXPECT_FALSE(controller->ConfirmClose());
    EXPECT_TRUE(controller->ConfirmClose());
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].title, "提示");
    EXPECT_EQ(prompter.shown[0].text, "您确认退出Velto服务器管理中心?");
    EXPECT_EQ(prompter.shown[0].buttons, PromptButtons::OkCancel);
    EXPECT_EQ(prompter.shown[0].defaultAnswer, PromptAnswer::Cancel);
}

// Without pwd.db the item is hidden. An address of a single space gives an empty download URL, so
// clicking the link opens nothing.
TEST_F(MainWindowControllerTest, PasswordItemHiddenWithoutPwdDbAndDownloadLinkNeedsAnAddress) {
    platform::RemoveFile(install.appServer() + "pwd.db");
    ASSERT_TRUE(WriteConfig(cfg::Apache22Ip, " "));
    MainWindowController other(*root);
    other.Create();
    EXPECT_FALSE(other.ItemVisible(kPasswordEncryptionTag));
    EXPECT_EQ(root->DownloadCentreUrl(), "");
    other.DownloadCentreClicked();
    EXPECT_TRUE(ui.urls.empty());
}

// The IM server folder sits in the installation's root beside the application folder, not inside
// it.
TEST_F(MainWindowControllerTest, RootKnowsTheIMServerFolderBesideTheInstallation) {
    EXPECT_EQ(root->InstallFolder(), install.appServer());
    EXPECT_EQ(root->IMServerFolder(), install.root() + "NimbraIMServer/");
}

// Each case starts a real worker on a TIMRoot built with a GatePrompter and waits until the
// worker's box is parked. It then expects closing to be refused with the busy text. After release
// and the worker's end, closing asks the normal question, which the gate answers with Ok on the
// test thread.
TEST_F(MainWindowControllerTest, ClosingIsRefusedWhileABackupOrRestoreWorkerRuns) {
    testsupport::TempDir damaged;
    // An unknown BackupType makes the restore calculation report the folder as damaged, which
    // raises the box the gate holds.
    ASSERT_TRUE(WriteDescriptorNumber(damaged.path(), "BackupType", 7));
    struct Case {
        const char* name;
        std::function<void(TIMRoot&)> start; // starts a worker that raises a box and waits for it
        std::function<void(TIMRoot&)> wait;
    } cases[] = {
        // The database answers nowhere: the backup size calculation warns.
        {"backup", [](TIMRoot& r) { r.BackupManager().StartCalculate(); },
         [](TIMRoot& r) { r.BackupManager().WaitForWorkers(); }},
        // A backup of an unknown type: the restore size calculation reports it damaged.
        {"restore",
         [&](TIMRoot& r) {
             r.RestoreManager().SetChosenFolder(damaged.path());
             r.RestoreManager().StartCalculate();
         },
         [](TIMRoot& r) { r.RestoreManager().WaitForWorkers(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GatePrompter gate;
        // Each case gets its own root, so the gate, not the fixture's scripted prompter, answers
        // the worker's box.
        TIMRoot busyRoot(gate);
        MainWindowController window(busyRoot);
        c.start(busyRoot);
        // Without this wait, ConfirmClose could run before the worker has raised its box.
        gate.WaitUntilHeld();
        EXPECT_FALSE(window.ConfirmClose());
        EXPECT_EQ(gate.Texts().back(), "您正在执行任务，不允许退出！");
        gate.Release();
        // The worker must have finished so that nothing is busy when closing is asked again.
        c.wait(busyRoot);
        EXPECT_TRUE(window.ConfirmClose());
        EXPECT_EQ(gate.Texts().back(), "您确认退出Velto服务器管理中心?");
    }
}

namespace {

// The main window's load against the test database.
class MainWindowLoadDbTest : public testsupport::RootDbTest {
protected:
    // attachUi makes RootDbTest attach its fake UI, which the load test reads through ui.shown.
    MainWindowLoadDbTest() { attachUi = true; }
    // Restores the OrgMgr guide row the test rewrites. It deletes whatever the last case left and
    // reinserts the saved index if there was one, and does nothing when the base fixture built no
    // root.
    void TearDown() override {
        if (root) {
            Exec("delete from t_guidemodule where GuideModuleName = 'OrgMgr'");
            if (!savedGuideIndex.empty())
                Exec("insert into t_guidemodule (GuideModuleName, GuideIndex) values ('OrgMgr', " +
                     savedGuideIndex + ")");
        }
        RootDbTest::TearDown();
    }
    bool Exec(const std::string& sql) {
        // Connects before every statement, and returns false if either the connection or the
        // statement fails.
        return root->Directory().Connect() && root->Directory().Exec().ExecSql(sql);
    }
    std::string savedGuideIndex;
};

} // namespace

// Saves the current guide index for TearDown. For each case it then rewrites the OrgMgr row,
// resets the sign-in and loads a fresh window. The load must connect, bring back the same account,
// hide the info panel, start the keep-alive and show only the status page.
TEST_F(MainWindowLoadDbTest, AConnectedLoadShowsTheStatusPageStartsTheKeepAliveAndReadsTheGuide) {
    ASSERT_TRUE(root->Directory().Exec().Query(
        "select GuideIndex from t_guidemodule where GuideModuleName = 'OrgMgr'"));
    // Column 0 of the row the query returned; when there is no row, the empty result tells
    // TearDown there is nothing to restore.
    savedGuideIndex = root->Entity().ReadValue(0);
    std::string accountId = CurrentSignIn().accountId;
    ASSERT_NE(accountId, "-1");

    struct Case {
        const char* name;
        const char* guideRow; // the OrgMgr row of t_guidemodule, none when null
        bool guideMode;
    } cases[] = {{"no row", nullptr, true}, {"index 1", "1", true}, {"index 2", "2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Exec("delete from t_guidemodule where GuideModuleName = 'OrgMgr'"));
        if (c.guideRow) {
            ASSERT_TRUE(Exec(std::string("insert into t_guidemodule (GuideModuleName, GuideIndex) values "
                                         "('OrgMgr', ") +
                             c.guideRow + ")"));
        }
        ResetSignIn();
        ui.shown.clear();
        MainWindowController window(*root);
        window.Create();
        // Creation alone must not turn on guide mode; the guide row affects it only after Load.
        EXPECT_FALSE(GuideMode());
        EXPECT_TRUE(window.OnShown());
        EXPECT_TRUE(window.Load());
        EXPECT_EQ(CurrentDatabaseState(), DatabaseState::Connected);
        EXPECT_EQ(CurrentSignIn().accountId, accountId);
        EXPECT_FALSE(window.infoPanelVisible);
        EXPECT_EQ(window.infoText, "");
        EXPECT_TRUE(window.keepAliveRunning);
        EXPECT_EQ(window.selectedTag, kStatusTag);
        EXPECT_EQ(ui.shown, std::vector<PageId>{PageId::Status});
        EXPECT_EQ(GuideMode(), c.guideMode);
        // The guide panel itself waits for the sign-in.
        EXPECT_FALSE(window.guidePanelShown);
        // One keep-alive tick on a live connection must leave the state Connected.
        window.KeepAlive();
        EXPECT_EQ(CurrentDatabaseState(), DatabaseState::Connected);
    }
}
