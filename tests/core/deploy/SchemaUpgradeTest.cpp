// The schema upgrade scripts, run for real against the test server.

#include "core/deploy/SchemaUpgrade.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/db/DatabaseAccess.h"
#include "support/DbTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Fixture for the upgrade tests. SetUp starts the test database server and writes two different
// system versions, so a test can tell whether the old version was overwritten with the new one.
class SchemaUpgrade : public ::testing::Test {
protected:
    void SetUp() override {
        // The helpers are wrapped so that a fatal failure inside them ends SetUp before any
        // upgrade runs.
        ASSERT_NO_FATAL_FAILURE(server = TestServer());
        ASSERT_NO_FATAL_FAILURE(PointDbConfigAt(server));
        ASSERT_TRUE(core::WriteConfig(core::cfg::NewSysVer, "2.9.1.5"));
        ASSERT_TRUE(core::WriteConfig(core::cfg::OldSysVer, "2.9.0.12"));
    }
    // How often the script has run on the server (rows it leaves in nimbradb.t_schema_update).
    int Runs(const char* script) {
        core::DatabaseAccess db;
        db.ConfigureFactories();
        // A failed connection or a failed count query is reported as zero runs.
        if (!db.IM().Connect() ||
            !db.IM().Exec().Query(std::string("select count(*) from t_schema_update where script = '") +
                                  script + "'"))
            return 0;
        // The count(*) result is the first integer of the first row.
        return db.Entity().ReadFirstInt();
    }

    // This is the sample installation under whose appServer folder the tests read, delete and
    // overwrite the upgrade scripts.
    SampleInstall install;
    TestDbServer server;
};

TEST_F(SchemaUpgrade, RunsTheUpgradeScriptAndRecordsTheVersion) {
    int before = Runs("UpdateSQL");
    EXPECT_TRUE(core::RunSchemaUpgrade());
    EXPECT_EQ(Runs("UpdateSQL"), before + 1);
    EXPECT_EQ(core::ReadConfig(core::cfg::OldSysVer), "2.9.1.5");
    // The script was written with the current credentials.
    std::string script = ReadFile(install.appServer() + "dbscript/UpdateSQLScript.bat");
    // The port of the running test server must appear quoted after -P in the generated script.
    EXPECT_NE(script.find("-P '" + server.port + "'"), std::string::npos);
    // It runs each time it is called; the console compares no versions.
    EXPECT_TRUE(core::RunSchemaUpgrade());
    EXPECT_EQ(Runs("UpdateSQL"), before + 2);
}

TEST_F(SchemaUpgrade, AbsentNewVersionIsRecordedAsEmpty) {
    // The NewsysVer key is written straight into sysver.db as an empty value. The upgrade still
    // succeeds and copies that empty value.
    ASSERT_TRUE(core::WriteConfigValue("sysver.db", "Version", "NewsysVer", ""));
    EXPECT_TRUE(core::RunSchemaUpgrade());
    EXPECT_EQ(core::ReadConfig(core::cfg::OldSysVer), "");
}

TEST_F(SchemaUpgrade, UnreachableServerOrMissingDatabaseRunsNothing) {
    int before = Runs("UpdateSQL");
    std::string port = server.port;
    // The first case points the port at a free loopback port, which should have no server behind
    // it. The second case restores the port but sets a wrong password. Each must fail without
    // touching OldSysVer.
    ASSERT_TRUE(
        core::WriteConfigValue("DBConfig.db", "DBConfig", "Port", std::to_string(FreeLoopbackPort())));
    EXPECT_FALSE(core::RunSchemaUpgrade());
    EXPECT_EQ(core::ReadConfig(core::cfg::OldSysVer), "2.9.0.12");
    ASSERT_TRUE(core::WriteConfigValue("DBConfig.db", "DBConfig", "Port", port));
    ASSERT_TRUE(core::WriteConfigValue("DBConfig.db", "DBConfig", "DBPsw", "wrong password"));
    EXPECT_FALSE(core::RunSchemaUpgrade());
    EXPECT_EQ(core::ReadConfig(core::cfg::OldSysVer), "2.9.0.12");
    // Runs connects with the stored settings, so the correct ones must be restored before the
    // count is read.
    ASSERT_NO_FATAL_FAILURE(PointDbConfigAt(server));
    EXPECT_EQ(Runs("UpdateSQL"), before);
}

TEST_F(SchemaUpgrade, AScriptThatCannotStartLeavesTheVersion) {
    // Both copies of the script are removed, so no script can start.
    std::filesystem::remove(install.appServer() + "ConfigModel/UpdateSQLScript.bat");
    std::filesystem::remove(install.appServer() + "dbscript/UpdateSQLScript.bat");
    EXPECT_FALSE(core::RunSchemaUpgrade());
    EXPECT_EQ(core::ReadConfig(core::cfg::OldSysVer), "2.9.0.12");
    // The script-only entry point also reports the missing script as a failure.
    EXPECT_FALSE(core::RunSchemaUpgradeScript());
}

TEST_F(SchemaUpgrade, AScriptThatFailsInsideStillCountsAsRun) {
    // The replacement script exits with status 3. This still counts as a successful run, and the
    // new version is recorded.
    WriteFile(install.appServer() + "ConfigModel/UpdateSQLScript.bat", "#!/bin/sh\nexit 3\n");
    EXPECT_TRUE(core::RunSchemaUpgrade());
    EXPECT_EQ(core::ReadConfig(core::cfg::OldSysVer), "2.9.1.5");
}

// This script is counted under its own name in t_schema_update and leaves OldSysVer at its SetUp
// value.
TEST_F(SchemaUpgrade, ReviewlessScriptRunsWithoutBookkeeping) {
    int before = Runs("UpdateSQLNotRunByReview");
    EXPECT_TRUE(core::RunReviewlessScript());
    EXPECT_EQ(Runs("UpdateSQLNotRunByReview"), before + 1);
    EXPECT_EQ(core::ReadConfig(core::cfg::OldSysVer), "2.9.0.12");
}

// The script-only entry point both runs the script and records the new version.
TEST_F(SchemaUpgrade, ScriptOnlyUpgradeSkipsTheConnectionTests) {
    int before = Runs("UpdateSQL");
    EXPECT_TRUE(core::RunSchemaUpgradeScript());
    EXPECT_EQ(Runs("UpdateSQL"), before + 1);
    EXPECT_EQ(core::ReadConfig(core::cfg::OldSysVer), "2.9.1.5");
}

} // namespace
