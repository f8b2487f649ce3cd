// imcfg db and sql-text against a copy of the sample installation and the test server.

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/ZlibStream.h"
#include "support/DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

using testsupport::RunImcfg;

// The fixture fails rather than skips when no test server is set up, which an empty host shows.
class DbCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = testsupport::TestServer();
        ASSERT_FALSE(server.host.empty()) << "the test database is required";
        ASSERT_NO_FATAL_FAILURE(testsupport::PointDbConfigAt(server));
    }
    // Takes the words by value so --root can be put in front.
    testsupport::CommandResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--root", install.appServer()});
        return RunImcfg(args);
    }

    testsupport::SampleInstall install;
    testsupport::TestDbServer server;
};

TEST_F(DbCommandsTest, DbTestConnectsWithTheStoredSettings) {
    auto ok = Run({"db", "test"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(ok.out, "ok\n");
    // --database overrides only the database name in the stored settings.
    EXPECT_EQ(Run({"db", "test", "--database", "nimbradb"}).exitCode, 0);

    auto missing = Run({"db", "test", "--database", "no_such_db"});
    EXPECT_EQ(missing.exitCode, 1);
    // The error names the database that was not found.
    EXPECT_NE(missing.err.find("no_such_db"), std::string::npos) << missing.err;

    // A wrong stored password makes the test fail with nothing on stdout.
    ASSERT_TRUE(core::WriteConfig(core::cfg::DbPsw, "wrong"));
    auto denied = Run({"db", "test"});
    EXPECT_EQ(denied.exitCode, 1);
    EXPECT_EQ(denied.out, "");
    // --database without a value is rejected.
    EXPECT_EQ(Run({"db", "test", "--database"}).exitCode, 1) << "incomplete option";
}

TEST_F(DbCommandsTest, DbSaveWritesTheSettingsAndThePublishedCopy) {
    // The password has non-ASCII characters and a quote, and is written to the file without
    // escaping.
    auto r = Run({"db", "save", "10.0.0.8", "3307", "imadmin", "密码'1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string plain = testsupport::ReadFile(install.appServer() + "DBConfig.db");
    EXPECT_NE(plain.find("IP=10.0.0.8\r\n"), std::string::npos);
    EXPECT_NE(plain.find("Port=3307\r\n"), std::string::npos);
    EXPECT_NE(plain.find("DBUserName=imadmin\r\n"), std::string::npos);
    EXPECT_NE(plain.find(testsupport::Gbk("DBPsw=密码'1\r\n")), std::string::npos) << "GBK on disk";
    // ConnStr is derived from the four saved values.
    EXPECT_NE(plain.find(testsupport::Gbk("ConnStr=Driver={MySQL ODBC 5.1 Driver};Server=10.0.0.8;Port=3307;"
                                          "User=imadmin;Password=密码'1;Option=3;\r\n")),
              std::string::npos);
    EXPECT_NE(plain.find("SqlStr3="), std::string::npos) << "other keys are kept";
    // The published copy under the web folder is the zlib form of the same bytes.
    std::string published;
    ASSERT_TRUE(core::DecompressConfigStream(
        testsupport::ReadFile(install.appServer() + "xampp/htdocs/xms/www/conf/DBConfig.db"), published));
    EXPECT_EQ(published, plain);
    // Fewer than four values are rejected.
    EXPECT_EQ(Run({"db", "save", "1.2.3.4"}).exitCode, 1);

    // The password from standard input.
    auto piped = RunImcfg({"--root", install.appServer(), "db", "save", "10.0.0.8", "3307", "imadmin", "-"},
                          "管道'2\n");
    // "-" reads the password from input with the newline dropped, and the quote kept as is.
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(core::ReadConfig(core::cfg::DbPsw), "管道'2");
}

TEST_F(DbCommandsTest, SqlTextPrintsTheCataloguesStatements) {
    auto r = Run({"sql-text", "SelectPidByLoginName", "1", "it's"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Arguments are put into the statement with single quotes doubled: it's becomes it''s.
    EXPECT_EQ(r.out, "select PID from t_user where AccountID = '1' and LoginName = 'it''s'\n");
    // Integer arguments are inserted as given, and the multiplication is left to SQL.
    EXPECT_EQ(
        Run({"sql-text", "UpdateFileArkQuota", "A", "50", "10", "100", "3"}).out,
        "UPDATE t_fa_filearkconfigtable set UsedPersonFileArkSize = 10 * 50 * 1024,EachPersonFileArkSize = "
        "50 * 1024, UsedConferenceFileArkSize = 3 * 100 * 1024,EachConferenceFileArkSize = 100 * 1024 "
        "WHERE AccountID = 'A'\n");
    EXPECT_EQ(Run({"sql-text", "ResetPasswords"}).out,
              "update t_user set password = (case when loginname = 'admin' then 'tulip482' else '284713' "
              "end),IMPassword = (case when loginname = 'admin' then 'tulip482' else '284713' end)\n");
    // Only the start is checked for this long statement.
    EXPECT_EQ(Run({"sql-text", "SelectUserDetail", "17"}).out.substr(0, 6), "SELECT");

    // --list shows each operation's parameters, with ":int" on integer ones.
    auto list = Run({"sql-text", "--list"});
    EXPECT_NE(list.out.find("UpdateFileArkQuota AccountID EachPersonMB:int PersonCount:int"),
              std::string::npos);
    // A non-integer for an integer parameter is refused, and the error names the value.
    auto badInt = Run({"sql-text", "InsertOrgGuide", "two"});
    EXPECT_EQ(badInt.exitCode, 1);
    EXPECT_NE(badInt.err.find("two"), std::string::npos);
    // A missing argument is refused with the operation's signature in the error.
    auto arity = Run({"sql-text", "SelectRoom"});
    EXPECT_EQ(arity.exitCode, 1);
    EXPECT_NE(arity.err.find("SelectRoom RoomID"), std::string::npos) << arity.err;
    EXPECT_EQ(Run({"sql-text", "NoSuchOperation"}).exitCode, 1);
}

} // namespace
