// The shared connection through the factories, the credential test and a server that stops or restarts.

#include "DbFixture.h"

#include "core/config/ConfigStore.h"
#include "core/db/MySqlConnection.h"
#include "support/LoopbackAcceptor.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using core::DatabaseState;
using testsupport::DbFixture;

// Runs the statement through the factory and reads the first value from the shared entity. The
// answer therefore shows whichever database the last Connect selected.
std::string CurrentDatabase(core::DatabaseAccess& db, core::TMySqlDBFac& fac) {
    EXPECT_TRUE(fac.Exec().Query("select database()"));
    return db.Entity().ReadValue(0);
}

// connection_id() names the server session, so equal ids across factories show that they share one
// login.
std::string ConnectionId(core::DatabaseAccess& db, core::TMySqlDBFac& fac) {
    EXPECT_TRUE(fac.Exec().Query("select connection_id()"));
    return db.Entity().ReadValue(0);
}

// DbFixture supplies db, server, install and Log(); nothing is connected when a test starts.
class ConnectionTest : public DbFixture {};

// ConfigureFactories gives each factory its database name and loads DBConfig.db from the install
// folder into ConfigDB, whose connection string includes the port.
TEST_F(ConnectionTest, ConfigureFactoriesNamesTheDatabasesAndLoadsDBConfig) {
    EXPECT_EQ(db->Directory().DatabaseName(), "zorb5");
    EXPECT_EQ(db->IM().DatabaseName(), "nimbradb");
    EXPECT_EQ(db->Sms().DatabaseName(), "smsdb");
    EXPECT_EQ(db->ConfigDB().FileName, install.appServer() + "DBConfig.db");
    EXPECT_EQ(db->ConfigDB().IP, server.host);
    EXPECT_EQ(db->ConfigDB().Port, server.port);
    EXPECT_EQ(db->ConfigDB().DBUserName, server.user);
    EXPECT_EQ(db->ConfigDB().DBPsw, server.password);
    EXPECT_NE(db->ConfigDB().ConnStr.find("Port=" + server.port), std::string::npos);
}

TEST_F(ConnectionTest, ConnectSwitchesTheCurrentDatabaseWithoutANewLogin) {
    // The state is NotTried before any attempt and becomes Connected after the first successful
    // Connect.
    EXPECT_EQ(core::CurrentDatabaseState(), DatabaseState::NotTried);
    ASSERT_TRUE(db->Directory().Connect());
    EXPECT_EQ(core::CurrentDatabaseState(), DatabaseState::Connected);
    std::string session = ConnectionId(*db, db->Directory());
    EXPECT_EQ(CurrentDatabase(*db, db->Directory()), "zorb5");

    ASSERT_TRUE(db->IM().Connect());
    EXPECT_EQ(CurrentDatabase(*db, db->IM()), "nimbradb");
    EXPECT_EQ(ConnectionId(*db, db->IM()), session) << "the same session, no new login";
    // A directory statement now needs the directory's own Connect first.
    EXPECT_FALSE(db->Directory().Exec().Query(db->Directory().Sql().PingDirectory()));
    ASSERT_TRUE(db->Directory().Connect());
    EXPECT_TRUE(db->Directory().Exec().Query(db->Directory().Sql().PingDirectory()));
    ASSERT_TRUE(db->Sms().Connect());
    EXPECT_EQ(CurrentDatabase(*db, db->Sms()), "smsdb");
    EXPECT_EQ(ConnectionId(*db, db->Sms()), session);
}

// The name lookup sends Chinese text, and the department path brings Chinese text back with its
// backslash separators intact.
TEST_F(ConnectionTest, ChineseValuesRoundTripThroughUtf8mb4) {
    ASSERT_TRUE(db->Directory().Connect());
    ASSERT_TRUE(db->Directory().Exec().Query(db->Directory().Sql().SelectPidByUserName("1", "张伟")));
    EXPECT_EQ(db->Entity().ReadValue(0), "2");
    ASSERT_TRUE(db->Directory().Exec().Query(db->Directory().Sql().SelectDeptPath("1", "4", "1,2,3,4")));
    EXPECT_EQ(db->Entity().ReadValue(0), "总部\\研发中心\\软件部\\测试组");
    // Both the connection and its results must use utf8mb4.
    ASSERT_TRUE(db->Directory().Exec().Query("select @@character_set_connection, @@character_set_results"));
    EXPECT_EQ(db->Module().UniQuery_MySql.Text(0, 0), "utf8mb4");
    EXPECT_EQ(db->Module().UniQuery_MySql.Text(0, 1), "utf8mb4");
}

// Selecting a missing database fails with state Failed. This holds both on a first login and on a
// switch over a session that is already open, and the failed switch does not close that session.
TEST_F(ConnectionTest, AMissingDatabaseFailsAndSetsStateTwo) {
    db->Directory().SetDatabaseName("no_such_database");
    EXPECT_FALSE(db->Directory().Connect());
    EXPECT_EQ(core::CurrentDatabaseState(), DatabaseState::Failed);
    // Connected through another factory, switching to the missing one fails the same way.
    ASSERT_TRUE(db->IM().Connect());
    EXPECT_FALSE(db->Directory().Connect());
    EXPECT_EQ(core::CurrentDatabaseState(), DatabaseState::Failed);
    EXPECT_TRUE(db->IM().Connect()) << "the connection itself stays usable";
}

TEST_F(ConnectionTest, WrongCredentialsFailAndLogNothing) {
    // The bad password only takes effect once ConfigureFactories reloads the settings that Connect
    // uses.
    ASSERT_TRUE(core::WriteConfig(core::cfg::DbPsw, "wrong-password"));
    db->ConfigureFactories();
    EXPECT_FALSE(db->Directory().Connect());
    EXPECT_EQ(core::CurrentDatabaseState(), DatabaseState::Failed);
    EXPECT_FALSE(db->Directory().Exec().Query("select 1"));
    EXPECT_EQ(Log(), "") << "a statement on a closed connection is not logged";
}

// ReconnectAll logs in afresh, which gives a new connection id. It rereads the stored settings, so
// a changed user name makes it fail.
TEST_F(ConnectionTest, ReconnectAllLogsInAgainWithNewSettings) {
    ASSERT_TRUE(db->Directory().Connect());
    std::string before = ConnectionId(*db, db->Directory());
    EXPECT_TRUE(db->ReconnectAll());
    EXPECT_EQ(CurrentDatabase(*db, db->Sms()), "smsdb") << "the SMS factory connects last";
    EXPECT_NE(ConnectionId(*db, db->Sms()), before);

    ASSERT_TRUE(core::WriteConfig(core::cfg::DbUserName, "nobody"));
    EXPECT_FALSE(db->ReconnectAll());
    EXPECT_EQ(core::CurrentDatabaseState(), DatabaseState::Failed);
}

// Disconnecting through one factory closes the connection that all the factories share; later
// statements fail, and Disconnect still returns true.
TEST_F(ConnectionTest, DisconnectClosesTheSharedConnection) {
    ASSERT_TRUE(db->IM().Connect());
    EXPECT_TRUE(db->Directory().Disconnect());
    EXPECT_FALSE(db->Module().UniConn_MySql.Connected());
    EXPECT_FALSE(db->IM().Exec().Query("select 1"));
    EXPECT_TRUE(db->Directory().Disconnect()) << "always true";
}

// TestConnection uses its own UniConn_MySqlTest connection. It stays open after a success with the
// given database selected, or none when that is empty, and it is closed after a failure.
TEST_F(ConnectionTest, TestConnectionUsesItsOwnConnection) {
    ASSERT_TRUE(db->Directory().Connect());
    std::string session = ConnectionId(*db, db->Directory());
    EXPECT_TRUE(db->TestConnection(server.host, server.user, server.password, server.port, ""));
    EXPECT_TRUE(db->Module().UniConn_MySqlTest.Connected()) << "a successful test stays open";
    EXPECT_EQ(db->Module().UniConn_MySqlTest.Params().database, "") << "no database selected";
    EXPECT_TRUE(db->TestConnection(server.host, server.user, server.password, server.port, "nimbradb"));
    EXPECT_FALSE(db->TestConnection(server.host, server.user, server.password, server.port, "nowhere"));
    EXPECT_FALSE(db->TestConnection(server.host, server.user, "bad", server.port, ""));
    EXPECT_FALSE(db->Module().UniConn_MySqlTest.Connected());
    EXPECT_EQ(ConnectionId(*db, db->Directory()), session) << "the shared connection is untouched";
    EXPECT_EQ(core::CurrentDatabaseState(), DatabaseState::Connected) << "tests do not change the state";
}

// Transactions are started and committed on the shared connection, so statements run through a
// factory after its Connect take part in them.
TEST_F(ConnectionTest, TransactionsRunOnTheSharedConnection) {
    core::TMySqlText& sql = db->Sms().Sql();
    ASSERT_TRUE(db->Sms().Connect());
    ASSERT_TRUE(db->Connection().StartTransaction());
    ASSERT_TRUE(db->Sms().Exec().ExecSql(sql.UpdateSmsParam("username", "qinghe")));
    ASSERT_TRUE(db->Connection().Commit());
    ASSERT_TRUE(db->Sms().Exec().Query(sql.SelectSmsParam("username")));
    EXPECT_EQ(db->Entity().ReadValue(0), "qinghe");
    ASSERT_TRUE(db->Connection().StartTransaction());
    ASSERT_TRUE(db->Sms().Exec().ExecSql(sql.UpdateSmsParam("username", "")));
    ASSERT_TRUE(db->Connection().Commit());
    ASSERT_TRUE(db->Sms().Exec().Query(sql.SelectSmsParam("username")));
    EXPECT_EQ(db->Entity().ReadValue(0), "");
}

// A text that is not a whole number, or is out of range like -1 or 70000, falls back to 3310,
// while surrounding blanks are dropped, so " 3311 " gives 3311.
TEST(MySqlPortTest, AnEmptyOrNonNumericPortMeans3310) {
    struct {
        const char* text;
        int port;
    } cases[] = {{"", 3310},      {"abc", 3310},  {"33o6", 3310},  {"-1", 3310},
                 {"70000", 3310}, {"3306", 3306}, {" 3311 ", 3311}};
    for (const auto& c : cases)
        EXPECT_EQ(core::MySqlPortOf(c.text), c.port) << '"' << c.text << '"';
}

// A server of the test's own, stopped and started again under the console's open connection.
class StoppedServerTest : public ::testing::Test {
protected:
    // Each test starts its own server and points DBConfig.db at it before configuring the
    // factories, so the factories read the private server's settings and stopping it touches no
    // other test.
    void SetUp() override {
        ASSERT_TRUE(own.Start()) << "cannot start a private MariaDB server";
        ASSERT_NO_FATAL_FAILURE(testsupport::PointDbConfigAt(own.Server()));
        db = std::make_unique<core::DatabaseAccess>();
        db->ConfigureFactories();
    }
    // Resetting db first closes its connections before own and install are destroyed.
    void TearDown() override { db.reset(); }

    testsupport::SampleInstall install;
    testsupport::PrivateDbServer own;
    std::unique_ptr<core::DatabaseAccess> db;
};

// After a stop, Connect, queries and TestConnection all fail and the state is Failed. After the
// restart, the next Connect logs in again, even through a different factory.
TEST_F(StoppedServerTest, AStoppedServerFailsCleanlyAndARestartedOneWorksAgain) {
    core::TMySqlText& sql = db->Directory().Sql();
    ASSERT_TRUE(db->Directory().Connect());
    ASSERT_TRUE(db->Directory().Exec().Query(sql.CountUsers("1")));
    EXPECT_EQ(db->Entity().ReadFirstInt(), 5);

    own.Stop();
    EXPECT_FALSE(db->Directory().Connect());
    EXPECT_EQ(core::CurrentDatabaseState(), DatabaseState::Failed);
    EXPECT_FALSE(db->Directory().Exec().Query(sql.CountUsers("1")));
    EXPECT_FALSE(db->TestConnection(own.Server().host, own.Server().user, own.Server().password,
                                    own.Server().port, ""));

    ASSERT_TRUE(own.Start());
    ASSERT_TRUE(db->IM().Connect()) << "the next operation logs in again";
    EXPECT_EQ(core::CurrentDatabaseState(), DatabaseState::Connected);
    ASSERT_TRUE(db->IM().Exec().Query(db->IM().Sql().PingIMDatabase()));
    EXPECT_EQ(db->Entity().CountRows(), 1);
}

TEST_F(StoppedServerTest, ARestartBetweenStatementsIsNoticedBeforeTheNextOne) {
    core::TMySqlText& sql = db->Directory().Sql();
    ASSERT_TRUE(db->Directory().Connect());
    own.Stop();
    ASSERT_TRUE(own.Start());
    // No Connect in between: the session that the old server ended is renewed by the statement itself.
    ASSERT_TRUE(db->Directory().Exec().Query(sql.CountUsers("1")));
    EXPECT_EQ(db->Entity().ReadFirstInt(), 5);
    // Renewing the session must leave no entry in KVDebug.log.
    std::string log = testsupport::ReadFile(install.appServer() + "KVDebug.log");
    EXPECT_EQ(log, "");
}

// A restart ends the transaction on the server, so the second statement and the commit both fail.
// Reading the password back afterwards confirms that the second update was not stored.
TEST_F(StoppedServerTest, ARestartInsideATransactionFailsItInsteadOfCommittingHalf) {
    core::TMySqlText& sql = db->Sms().Sql();
    ASSERT_TRUE(db->Sms().Connect());
    ASSERT_TRUE(db->Connection().StartTransaction());
    ASSERT_TRUE(db->Sms().Exec().ExecSql(sql.UpdateSmsParam("username", "first")));
    own.Stop();
    ASSERT_TRUE(own.Start());
    EXPECT_FALSE(db->Sms().Exec().ExecSql(sql.UpdateSmsParam("password", "second")));
    EXPECT_FALSE(db->Connection().Commit());
    ASSERT_TRUE(db->Sms().Connect()) << "after the transaction the connection is renewed";
    ASSERT_TRUE(db->Sms().Exec().Query(sql.SelectSmsParam("password")));
    EXPECT_EQ(db->Entity().ReadValue(0), "");
}

// SET GLOBAL only affects new sessions, hence the reconnect. The global mode must hold
// NO_BACKSLASH_ESCAPES, the session mode must not, and a value with backslashes and a quote must
// come back unchanged.
TEST_F(StoppedServerTest, ASessionOfAServerWithoutBackslashEscapesGetsThemBack) {
    ASSERT_TRUE(db->Sms().Connect());
    ASSERT_TRUE(
        db->Sms().Exec().ExecSql("SET GLOBAL sql_mode = CONCAT(@@GLOBAL.sql_mode, ',NO_BACKSLASH_ESCAPES')"));
    db->Sms().Disconnect();
    ASSERT_TRUE(db->Sms().Connect());
    ASSERT_TRUE(db->Sms().Exec().Query("select @@GLOBAL.sql_mode, @@SESSION.sql_mode"));
    const core::MySqlQuery& q = db->Module().UniQuery_MySql;
    EXPECT_NE(q.Text(0, 0).find("NO_BACKSLASH_ESCAPES"), std::string::npos);
    EXPECT_EQ(q.Text(0, 1).find("NO_BACKSLASH_ESCAPES"), std::string::npos);
    const std::string value = "a\\' b\\";
    ASSERT_TRUE(db->Sms().Exec().ExecSql(db->Sms().Sql().UpdateSmsParam("username", value)));
    ASSERT_TRUE(db->Sms().Exec().Query(db->Sms().Sql().SelectSmsParam("username")));
    EXPECT_EQ(db->Entity().ReadValue(0), value);
}

} // namespace

// A server that takes the connection but never greets: the login gives up instead of waiting for
// ever (without the connect time-out the watchdog would end this test).
TEST(MySqlConnectTimeoutTest, ASilentServerFailsTheLogin) {
    // Reads and discards whatever the client sends until it closes and never writes a greeting, so
    // only a connect time-out can end the login.
    testsupport::LoopbackAcceptor silent([](int client) {
        char buffer[256];
        while (::read(client, buffer, sizeof buffer) > 0) {
        }
    });
    core::MySqlConnection connection;
    core::MySqlConnectParams params;
    params.host = "127.0.0.1";
    params.port = silent.port();
    params.user = "root";
    // The login must give up and the connection must not report itself as connected.
    EXPECT_FALSE(connection.Open(params));
    EXPECT_FALSE(connection.Connected());
}
