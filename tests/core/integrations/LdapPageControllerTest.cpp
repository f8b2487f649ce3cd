// The LDAP page's logic: showing, the checks of "确定", saving with the restart of the configuration
// server, the column map, "立刻同步" and its completion.

#include "core/integrations/LdapPageController.h"
#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/deploy/ServiceFakes.h"
#include "core/integrations/LdapSync.h"
#include "core/integrations/TKV_LDAPDLL.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Fixture for every page test: a sample installation, a fake service manager, a clock that records
// each sleep, a prompter that records each message box and answers from a script, and a provider
// library that is never loaded, so the page runs without a provider.
class LdapPage : public ::testing::Test {
protected:
    void SetUp() override {
        // The configuration server is registered as Running so that Save's stop and start calls
        // have a service to act on and can be checked in manager_.calls.
        manager_.Add("NimbraConfigServer", platform::ServiceState::Running);
        // The current LDAP settings are process-wide, so they are cleared here; otherwise a
        // previous test's saved server would still be set.
        core::CurrentLdapInfo() = core::TLDAPInfo{};
    }

    std::string LdapIni(const std::string& section, const std::string& key) {
        return core::ReadIniValue(install_.appServer() + "LDAP/ldap.ini", section, key, "<none>");
    }

    void FillEntries(core::LdapPageController& page) {
        // Valid values in the order server, port, base DN, filter, admin DN, password, secure
        // flag; the server's surrounding spaces let a test see Save trim them, as " ldap.example "
        // is stored as "ldap.example".
        page.Fields().entries = {" ldap.example ",      "389", "dc=example", "(uid=*)",
                                 "cn=admin,dc=example", "pw",  false};
    }

    SampleInstall install_;
    deploytest::FakeServiceManager manager_;
    deploytest::CountingClock clock_;
    core::ServiceControl control_{manager_, clock_};
    ScriptedPrompter prompter_;
    core::TIMRoot root_{prompter_};
    core::TKV_LDAPDLL library_;
};

TEST_F(LdapPage, ShowingFillsThePageFromTheStoredSettings) {
    ASSERT_TRUE(core::WriteConfig(core::cfg::LdapAuthEnable, "1"));
    WriteFile(install_.appServer() + "LDAP/ldap.ini",
              "[ldap]\r\nserver=dir.example\r\nport=1389\r\nbasedn=dc=x\r\n[columns]\r\nuserid="
              "uid\r\nemployee=empno\r\n");
    core::LdapPageController page(root_, control_, library_);
    page.OnShow();
    const core::LdapPageView& v = page.View();
    EXPECT_TRUE(v.authEnabled);
    EXPECT_TRUE(v.entriesEnabled);
    EXPECT_EQ(v.entries.server, "dir.example");
    EXPECT_EQ(v.entries.port, "1389");
    // Rows keep the file's order; a key with a known label shows the label, so "userid" appears as
    // "用户ID", while "employee" has none and stays itself.
    EXPECT_EQ(v.grid,
              (std::vector<std::pair<std::string, std::string>>{{"用户ID", "uid"}, {"employee", "empno"}}));
    // No provider was loaded, so the schedule hour falls back to 0 and automatic synchronisation
    // to off.
    EXPECT_EQ(v.scheduleHour, 0); // no provider
    EXPECT_FALSE(v.autoSync);
    EXPECT_EQ(v.tab, 0);
    page.SetAuthEnabled(false);
    // Switching authentication off only greys out the entries; their values stay in the view.
    EXPECT_FALSE(page.View().entriesEnabled);
    // "重置" discards edits.
    page.Fields().entries.server = "edited";
    page.Reset();
    // The server comes back from ldap.ini, not from an earlier copy of the view.
    EXPECT_EQ(page.View().entries.server, "dir.example");
}

TEST_F(LdapPage, WithAuthenticationOnTheFirstMissingEntryStopsTheSave) {
    struct Case {
        void (*edit)(core::TLDAPInfo&);
        core::LdapField field;
        const char* message;
    };
    // Each case spoils one field of otherwise valid entries; the table follows the order of the
    // checks. A port must be a positive whole number: empty, "0", "-389" and "38a" are all
    // refused. A server or password of spaces only counts as missing.
    const Case cases[] = {
        {[](core::TLDAPInfo& e) { e.server = "  "; }, core::LdapField::Server, "请您输入服务器名称"},
        {[](core::TLDAPInfo& e) { e.port = ""; }, core::LdapField::Port, "请您输入服务器端口"},
        {[](core::TLDAPInfo& e) { e.port = "0"; }, core::LdapField::Port, "请您输入服务器端口"},
        {[](core::TLDAPInfo& e) { e.port = "-389"; }, core::LdapField::Port, "请您输入服务器端口"},
        {[](core::TLDAPInfo& e) { e.port = "38a"; }, core::LdapField::Port, "请您输入服务器端口"},
        {[](core::TLDAPInfo& e) { e.baseDn = ""; }, core::LdapField::BaseDn, "请您输入Base_DN"},
        {[](core::TLDAPInfo& e) { e.filter = ""; }, core::LdapField::Filter, "请您输入Filter"},
        {[](core::TLDAPInfo& e) { e.adminDn = ""; }, core::LdapField::AdminDn, "请您输入用户DN"},
        {[](core::TLDAPInfo& e) { e.adminPassword = " "; }, core::LdapField::Password, "请您输入密码"},
    };
    core::LdapPageController page(root_, control_, library_);
    page.OnShow();
    std::string before = ReadFile(install_.appServer() + "LDAP/ldap.ini");
    for (const Case& c : cases) {
        // Set on every pass, because the checks run only while authentication is on; the next test
        // shows Save skipping them when it is off.
        page.SetAuthEnabled(true);
        FillEntries(page);
        // The edit works on the page's own fields, so the spoiled value is what Save checks.
        c.edit(page.Fields().entries);
        // The message is streamed only so that a failing case names itself.
        EXPECT_FALSE(page.Save()) << c.message;
        EXPECT_EQ(page.View().errorField, c.field) << c.message;
        EXPECT_EQ(page.View().errorText, c.message);
    }
    // A failed check only fills errorField and errorText on the page; it shows no message box and
    // calls no service.
    EXPECT_TRUE(prompter_.shown.empty());
    EXPECT_TRUE(manager_.calls.empty());
    // Nine refused saves leave ldap.ini byte for byte as it was, and ldap.php is never created:
    // every check comes before any write.
    EXPECT_EQ(ReadFile(install_.appServer() + "LDAP/ldap.ini"), before);
    EXPECT_FALSE(fs::exists(install_.appServer() + "xampp/htdocs/uc/app/config/ldap.php"));
}

TEST_F(LdapPage, SavingWithAuthenticationOffSkipsTheChecksAndSwitchesEverythingOff) {
    ASSERT_TRUE(core::WriteConfig(core::cfg::LdapAuthEnable, "1"));
    core::LdapPageController page(root_, control_, library_);
    page.OnShow();
    page.SetAuthEnabled(false);
    // With authentication off, an empty port, base DN, filter, admin DN and password are all
    // accepted.
    page.Fields().entries = {" ldap.example ", "", "", "", "", "", false};
    ASSERT_TRUE(page.Save());
    // Success is reported once, in a box titled "提示".
    EXPECT_EQ(prompter_.Texts(), (std::vector<std::string>{"LDAP配置保存成功!"}));
    EXPECT_EQ(prompter_.shown[0].title, "提示");
    EXPECT_EQ(LdapIni("ldap", "server"), "ldap.example");
    // An empty port is stored as the default 389.
    EXPECT_EQ(LdapIni("ldap", "port"), "389");
    // The switch is off in three places: ldap.ini's isenable, the configuration store and the
    // client file under the update folder.
    EXPECT_EQ(LdapIni("ldap", "isenable"), "0");
    EXPECT_EQ(core::ReadConfig(core::cfg::LdapAuthEnable), "0");
    EXPECT_EQ(core::ReadIniValue(install_.appServer() + "xampp/htdocs/uc/www/update/IMServerCfg.inf", "LDAP",
                                 "LDAPAuthEnable"),
              "0");
    std::string php = ReadFile(install_.appServer() + "xampp/htdocs/uc/app/config/ldap.php");
    // ldap.php receives the port as typed, here empty, while ldap.ini holds 389.
    EXPECT_NE(php.find("'port' => ''"), std::string::npos);
    EXPECT_NE(ReadFile(install_.appServer() + "xampp/htdocs/uc/app/config/config.php").find("false"),
              std::string::npos);
    // Each save also leaves a copy of the settings in ldapback.ini.
    EXPECT_TRUE(fs::exists(install_.appServer() + "LDAP/ldapback.ini"));
    // The configuration server is restarted as a stop followed by a start.
    EXPECT_EQ(manager_.calls,
              (std::vector<std::string>{"stop NimbraConfigServer", "start NimbraConfigServer"}));
    ASSERT_FALSE(clock_.sleeps.empty());
    // The first recorded sleep is 1000 ms.
    EXPECT_EQ(clock_.sleeps.front(), std::chrono::milliseconds(1000));
    // After the save the process-wide settings hold the trimmed values, and the view is shown
    // again from them with busy cleared.
    EXPECT_EQ(core::CurrentLdapInfo().server, "ldap.example");
    EXPECT_FALSE(page.View().busy);
    EXPECT_EQ(page.View().entries.server, "ldap.example");
}

// With authentication on and valid entries, isenable and the stored switch become "1", and the
// view keeps authentication on after the reload.
TEST_F(LdapPage, SavingWithAuthenticationOnSwitchesTheClientsToLdap) {
    core::LdapPageController page(root_, control_, library_);
    page.OnShow();
    page.SetAuthEnabled(true);
    FillEntries(page);
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(LdapIni("ldap", "isenable"), "1");
    EXPECT_EQ(LdapIni("ldap", "server"), "ldap.example");
    EXPECT_EQ(core::ReadConfig(core::cfg::LdapAuthEnable), "1");
    EXPECT_TRUE(page.View().authEnabled);
}

TEST_F(LdapPage, AFailedLdapPhpLeavesTheSettingsAndSwitchesUnchanged) {
    core::LdapPageController page(root_, control_, library_);
    page.OnShow();
    std::string before = ReadFile(install_.appServer() + "LDAP/ldap.ini");
    // Without the ldap.php template the PHP step cannot succeed.
    fs::remove(install_.appServer() + "ConfigModel/htdocs_uc_app_config/ldap.php");
    page.SetAuthEnabled(true);
    FillEntries(page);
    EXPECT_FALSE(page.Save());
    // The failure is a single warning box; no success message follows.
    ASSERT_EQ(prompter_.Texts(), (std::vector<std::string>{"LDAP配置保存失败!"}));
    EXPECT_EQ(prompter_.shown[0].icon, core::PromptIcon::Warning);
    // Nothing else is changed: ldap.ini, the stored switch (still "0") and the services stay as
    // they were.
    EXPECT_EQ(ReadFile(install_.appServer() + "LDAP/ldap.ini"), before);
    EXPECT_EQ(core::ReadConfig(core::cfg::LdapAuthEnable), "0");
    EXPECT_TRUE(manager_.calls.empty());
    EXPECT_FALSE(page.View().busy);
    // The filled entries are discarded; the view is read again from the untouched, empty settings.
    EXPECT_EQ(page.View().entries.server, ""); // shown again from the stored settings
}

TEST_F(LdapPage, TheColumnGridIsWrittenBackUnderItsKeys) {
    // Both column keys start empty.
    WriteFile(install_.appServer() + "LDAP/ldap.ini", "[columns]\r\nuserid=\r\nemployee=\r\n");
    core::LdapPageController page(root_, control_, library_);
    page.OnShow();
    ASSERT_EQ(page.View().grid.size(), 2u);
    page.Fields().grid[0].second = "UID";
    page.Fields().grid[1].second = "employeeNumber";
    // SaveColumns writes only the grid; the entries play no part here.
    ASSERT_TRUE(page.SaveColumns());
    // Values are written in lower case under each row's key, so "UID" becomes "uid" and
    // "employeeNumber" becomes "employeenumber".
    EXPECT_EQ(LdapIni("columns", "userid"), "uid");
    EXPECT_EQ(LdapIni("columns", "employee"), "employeenumber");
    EXPECT_EQ(prompter_.Texts(), (std::vector<std::string>{"LDAP配置保存成功!"}));
    // The new column value also reaches ldap.php.
    EXPECT_NE(ReadFile(install_.appServer() + "xampp/htdocs/uc/app/config/ldap.php").find("'uid' => 'uid'"),
              std::string::npos);
}

TEST_F(LdapPage, WithoutAProviderSynchronisingStartsNothingAndKeepsTheButton) {
    core::LdapPageController page(root_, control_, library_);
    page.OnShow();
    // The first confirmation is answered Cancel and the second Ok.
    prompter_.Script({core::PromptAnswer::Cancel, core::PromptAnswer::Ok});
    EXPECT_FALSE(page.SyncNow());
    // Both calls return false: Cancel stops the first, and after Ok the second cannot start
    // without a provider.
    EXPECT_FALSE(page.SyncNow());
    // Exactly two boxes are shown, one confirmation per call, so the failed start adds no box of
    // its own.
    ASSERT_EQ(prompter_.shown.size(), 2u);
    EXPECT_EQ(prompter_.shown[0].text, "同步操作将会丢失您对已经同步过的节点的修改,确定要同步吗?");
    EXPECT_EQ(prompter_.shown[0].buttons, core::PromptButtons::OkCancel);
    // The button stays enabled and the running flag stays false, so nothing waits for a completion
    // that will never come.
    EXPECT_TRUE(page.SyncEnabled());
    EXPECT_FALSE(core::LdapSyncRunning());
}

TEST_F(LdapPage, TheCompletionTellsTheOutcomeAndGivesTheButtonBack) {
    int notified = 0;
    // The listener counts every notification about the running flag.
    core::SetLdapSyncListener([&] { ++notified; });
    core::SetLdapSyncRunning(true);
    core::LdapSyncFinished(root_, false);
    // The outcomes come in turn: a failure first, then a success.
    core::LdapSyncFinished(root_, true);
    // Cleared before the checks so that no later notification calls this lambda after its captured
    // counter has gone out of scope.
    core::SetLdapSyncListener(nullptr);
    EXPECT_EQ(prompter_.Texts(), (std::vector<std::string>{"LDAP同步失败", "LDAP同步成功"}));
    EXPECT_EQ(prompter_.shown[0].title, "提示");
    // A finish clears the running flag and gives the button back.
    EXPECT_FALSE(core::LdapSyncRunning());
    // The count of 3 is one notification for SetLdapSyncRunning(true) and one for each
    // LdapSyncFinished, including the second, when the flag was already false.
    EXPECT_EQ(notified, 3);
}

} // namespace
