// The executor: results left open for the readers, and one line in KVDebug.log per failed statement.

#include "DbFixture.h"

#include "core/db/TMySqlExecute.h"

#include <gtest/gtest.h>
#include <regex>
#include <thread>

namespace {

using testsupport::DbFixture;

class ExecutorTest : public DbFixture {};

// Query leaves the rows in the shared UniQuery_MySql for the readers. FieldIndex ignores case, so
// PROVINCE finds column 2, and ExecSql closes the result.
TEST_F(ExecutorTest, QueryLeavesTheResultOpenAndExecSqlClosesIt) {
    ASSERT_TRUE(db->Directory().Connect());
    ASSERT_TRUE(db->Directory().Exec().Query(db->Directory().Sql().SelectProvinces()));
    const core::MySqlQuery& q = db->Module().UniQuery_MySql;
    ASSERT_TRUE(q.Active());
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.FieldIndex("PROVINCE"), 2) << "columns are found by name without regard to case";
    EXPECT_EQ(q.Text(1, "province"), "浙江省");
    ASSERT_TRUE(db->Directory().Exec().ExecSql(db->Directory().Sql().SetPwdType()));
    EXPECT_FALSE(q.Active());
}

// Each failure appends one line: the date and time, " | ", the method name with "Exception:", the
// server's message and CRLF.
TEST_F(ExecutorTest, AFailingExecSqlAppendsExactlyOneLine) {
    ASSERT_TRUE(db->Directory().Connect());
    EXPECT_EQ(Log(), "");
    EXPECT_FALSE(db->Directory().Exec().ExecSql("update t_missing set a = 1"));
    std::string log = Log();
    std::regex line(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} \| ExecSQL Exception: .*t_missing.*\r\n)");
    EXPECT_TRUE(std::regex_match(log, line)) << log;
    EXPECT_FALSE(db->Module().UniQuery_MySql.Active());

    EXPECT_FALSE(db->Directory().Exec().Query("select nothing from nowhere"));
    std::string after = Log();
    // The earlier text must be an exact prefix of the new log, which shows the file is appended to
    // rather than rewritten.
    ASSERT_EQ(after.compare(0, log.size(), log), 0) << "appended, not rewritten";
    std::regex second(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} \| Query Exception: .*\r\n)");
    EXPECT_TRUE(std::regex_match(after.substr(log.size()), second)) << after;
    EXPECT_EQ(db->Entity().ReadValue(0), "") << "readers after a failed Query find no result";
    // A failed Query leaves no result behind, so IsEmpty is false, as it is when nothing is open.
    EXPECT_FALSE(db->Entity().IsEmpty());
}

// Without Connect, both methods return false and write nothing to the log.
TEST_F(ExecutorTest, AStatementWhileClosedReturnsFalseWithoutLogging) {
    EXPECT_FALSE(db->Directory().Exec().Query("select 1"));
    EXPECT_FALSE(db->Directory().Exec().ExecSql("select 1"));
    EXPECT_EQ(Log(), "");
}

// Four threads write 50 lines each through one executor. Each of the 200 lines must be whole, must
// match the line pattern and must hold the GBK bytes of the text, so the log is written in GBK.
TEST_F(ExecutorTest, TheLogIsGbkAndWritersDoNotMixTheirLines) {
    core::TMySqlExecute exec(db->Module().UniQuery_MySql, LogPath());
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&exec, t] {
            for (int i = 0; i < 50; ++i)
                exec.WriteLog("写入 " + std::to_string(t) + "-" + std::to_string(i));
        });
    for (auto& w : writers)
        w.join();
    std::string log = Log();
    size_t lines = 0;
    size_t start = 0;
    std::regex line(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} \| .+ \d-\d+)");
    while (start < log.size()) {
        size_t end = log.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        std::string one = log.substr(start, end - start);
        EXPECT_TRUE(std::regex_match(one, line)) << one;
        EXPECT_NE(one.find(testsupport::Gbk("写入")), std::string::npos);
        ++lines;
        start = end + 2;
    }
    EXPECT_EQ(lines, 200u);
}

// An empty log name writes nothing, and a missing folder is not created. WriteLog returns normally
// in both cases.
TEST(ExecutorLogTest, NoLogFileNameWritesNothingAndAnUnwritableLogIsIgnored) {
    testsupport::TempDir dir;
    core::MySqlConnection conn;
    core::MySqlQuery query(conn);
    core::TMySqlExecute none(query, "");
    none.WriteLog("nothing");
    core::TMySqlExecute missingFolder(query, dir.path() + "no/such/folder/KVDebug.log");
    missingFolder.WriteLog("lost");
    EXPECT_EQ(testsupport::ReadFile(dir.path() + "no/such/folder/KVDebug.log"), "");
}

} // namespace
