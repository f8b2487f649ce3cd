/*
 * Checks department-path shortening, online-rate rounding and the member status page controller
 * against the test database. The two pure functions are driven by case tables. The database
 * fixture removes an online row for a deleted member after each test, so later tests see the
 * sample data again. Refresh fills listed, members and three labels; when the database can't be
 * reached it zeroes the counts and leaves the previous refresh label alone.
 */
#include "core/org/MemberStatus.h"
#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "support/DbTestSupport.h"
#include "support/RootDbTest.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace core;

// A path is cut into parts at backslashes and blanks, and a quoted stretch counts as one part.
// With six parts or more only the second and the last are shown: "\A\B\C\D\E\F" has parts A to F
// and becomes "B..F". Five parts are shown whole, without the leading separator.
TEST(MemberStatus, DepartmentPathsLongerThanFiveLevelsAreShortened) {
    struct Case {
        const char* path;
        const char* shown;
    } cases[] = {
        {"\\A\\B\\C\\D\\E\\F", "B..F"},
        {"\\A\\B\\C\\D\\E", "A\\B\\C\\D\\E"},
        {"\\总部\\研发中心\\平台部\\架构组\\存储\\小组", "研发中心..小组"},
        {"A\\B", "A\\B"},
        {"\\A B\\C\\D\\E\\F", "B..F"},           // a blank separates parts too
        {"\\\"A B\\C\"\\D\\E\\F\\G\\H", "D..H"}, // a quoted stretch stays one part
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortenDeptPath(c.path), c.shown) << c.path;
}

// The rate is a percentage truncated to an integer, but a nonzero share below 1% becomes 1: 1/300
// is 0.33% and gives 1, 4/300 is 1.33% and gives 1, 299/300 is 99.67% and gives 99. A total of
// zero gives 100.
TEST(MemberStatus, OnlineRateRoundsSmallSharesUpAndTruncatesTheRest) {
    struct Case {
        int online;
        int total;
        int rate;
    } cases[] = {{1, 300, 1},     {2, 300, 1}, {4, 300, 1}, {299, 300, 99},
                 {300, 300, 100}, {0, 300, 0}, {0, 0, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(OnlineRate(c.online, c.total), c.rate) << c.online << "/" << c.total;
}

namespace {

class MemberStatusDb : public testsupport::RootDbTest {
protected:
    void TearDown() override {
        // The root check covers a SetUp that failed before building root; Connect is tried because
        // a test may have left the connection closed.
        if (root && root->Directory().Connect())
            root->Directory().Exec().ExecSql("delete from t_user_online where JID = 'liuyang@qinghe.local'");
        RootDbTest::TearDown();
    }
};

} // namespace

// The sample has five members and three of them online, so the rate is 3/5 = 60%; the inserted
// deleted member must not raise either count.
TEST_F(MemberStatusDb, ListsTheOnlineMembersWithoutTheDeletedOnes) {
    // A deleted member who is still online is neither listed nor counted.
    ASSERT_TRUE(root->Directory().Exec().ExecSql(
        "insert into t_user_online (JID, status, LoginTime) values ('liuyang@qinghe.local', 1, now())"));
    MemberStatusController page(*root);
    page.Refresh("2026-12-12 15:30");
    ASSERT_TRUE(page.listed);
    std::vector<std::string> names;
    for (const auto& m : page.members) {
        names.push_back(m.userName);
        EXPECT_EQ(m.userStatus, "在线");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"系统管理员", "张伟", "赵磊"}));
    EXPECT_EQ(page.refreshLabel, "最近刷新 2026-12-12 15:30");
    EXPECT_EQ(page.countsLabel, "当前在线：3人  总成员数：5人");
    EXPECT_EQ(page.rateLabel, "成员在线率: 60%");
    EXPECT_FALSE(root->Busy());
}

TEST_F(MemberStatusDb, WithoutADatabaseTheCountsAreZero) {
    MemberStatusController page(*root);
    // Preset so the test can show that a failed refresh keeps the last successful label.
    page.refreshLabel = "最近刷新 2026-12-12 09:00";
    root->Directory().Disconnect();
    // Nothing listens on a free loopback port, so the next connect attempt fails.
    root->ConfigDB().Port = std::to_string(testsupport::FreeLoopbackPort());
    page.Refresh("2026-12-12 15:30");
    EXPECT_FALSE(page.listed);
    EXPECT_EQ(page.countsLabel, "当前在线：0人  总成员数：0人");
    EXPECT_EQ(page.rateLabel, "成员在线率: 0%");
    EXPECT_EQ(page.refreshLabel, "最近刷新 2026-12-12 09:00");
    // Restored so that TearDown can reach the server again.
    root->ConfigDB().Port = server.port;
}
