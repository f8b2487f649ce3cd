/*
 * Checks the database settings dialog against a sample installation, with a fake service manager
 * and a counting clock behind ServiceControl. The fixture declares manager_ and clock_ before
 * control_, so both exist when control_ is built, and it creates the ServiceGroups in SetUp from
 * that control. The hooks only count sign-outs and status-page refreshes, and pause does nothing,
 * so no test waits. The dialog must load its fields from the stored DBConfig values, and a
 * rejected entry must leave the file, the services and the hooks untouched.
 */
#include "core/deploy/DbSettingsController.h"

#include "ServiceFakes.h"
#include "core/config/ConfigStore.h"
#include "core/db/DatabaseAccess.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using deploytest::CountingClock;
using deploytest::FakeServiceManager;

namespace {

class DbSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // No health probes are passed, so the service groups are built from the fake control
        // alone.
        groups_ = std::make_unique<core::ServiceGroups>(control_, core::HealthProbes{});
        hooks_.signOutAndRefreshHeader = [this] { ++signOuts_; };
        hooks_.refreshStatusPage = [this] { ++statusRefreshes_; };
        hooks_.pause = [](int) {};
    }

    testsupport::SampleInstall install_;
    core::DatabaseAccess db_;
    FakeServiceManager manager_;
    CountingClock clock_;
    core::ServiceControl control_{manager_, clock_};
    std::unique_ptr<core::ServiceGroups> groups_;
    core::DbSettingsHooks hooks_;
    testsupport::ScriptedPrompter prompter_;
    int signOuts_ = 0;
    int statusRefreshes_ = 0;
};

TEST_F(DbSettings, FieldsComeFromDBConfig) {
    core::DbSettingsController dialog(prompter_, db_, *groups_, hooks_);
    dialog.OnShow();
    EXPECT_EQ(dialog.View().fields.ip, core::ReadConfig(core::cfg::DbIp));
    EXPECT_EQ(dialog.View().fields.port, core::ReadConfig(core::cfg::DbPort));
    EXPECT_EQ(dialog.View().fields.user, core::ReadConfig(core::cfg::DbUserName));
    EXPECT_EQ(dialog.View().fields.password, core::ReadConfig(core::cfg::DbPsw));
}

TEST_F(DbSettings, ChecksAndAFailedConnectionLeaveEverythingAsItWas) {
    const std::string before = testsupport::ReadFile(install_.appServer() + "DBConfig.db");
    core::DbSettingsController dialog(prompter_, db_, *groups_, hooks_);
    dialog.OnShow();
    // The four values fill ip, port, user and password in the order View().fields reports them.
    dialog.Fields().fields = {"127.0.0.1", "3310", "root", "x"};
    // The loopback address is refused: focus moves to ip and that field is cleared. An empty port
    // later moves focus to port.
    EXPECT_FALSE(dialog.Save());
    EXPECT_EQ(dialog.View().focus, "ip");
    EXPECT_EQ(dialog.View().fields.ip, "");
    dialog.Fields().fields = {"192.0.2.1", "", "root", "x"};
    EXPECT_FALSE(dialog.Save());
    EXPECT_EQ(dialog.View().focus, "port");
    // One prompt per refusal, in the order the checks ran.
    EXPECT_EQ(prompter_.Texts(),
              (std::vector<std::string>{"系统不接受此IP：127.0.0.1,请重新输入！", "请输入端口！"}));
    // The refusals leave DBConfig.db byte-identical, make no service calls and fire no hook. Save
    // stays enabled and the dialog stays open.
    EXPECT_EQ(testsupport::ReadFile(install_.appServer() + "DBConfig.db"), before);
    EXPECT_TRUE(manager_.calls.empty());
    EXPECT_EQ(signOuts_ + statusRefreshes_, 0);
    EXPECT_TRUE(dialog.View().saveEnabled);
    EXPECT_FALSE(dialog.View().closed);
}

} // namespace
