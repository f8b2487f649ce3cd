/*
 * Tests the helper that turns member lines into a quoted list, and the user picker controller run
 * against a seeded test database. QuotedJidList takes newline-separated addresses and returns a
 * lower-cased, single-quoted, comma-joined list. The database tests build a UserSelectController
 * from such text, call Load, then check its user rows, its search collection and the record that
 * Accept fills. The fixture removes any user with PID 9001 after each test. The namesake and
 * backslash tests insert that row, so the seeded users stay as the other tests expect.
 */
#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/org/UserSelectController.h"
#include "support/DbTestSupport.h"
#include "support/RootDbTest.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace core;

// Each line is trimmed and lower-cased, so blank or whitespace-only input gives an empty list. A
// quote inside an address is doubled ("it's" becomes 'it''s'), and the trailing CRLF adds no empty
// entry.
TEST(UserSelect, MemberLinesBecomeAQuotedLowerCaseList) {
    EXPECT_EQ(QuotedJidList(""), "");
    EXPECT_EQ(QuotedJidList(" \r\n"), "");
    EXPECT_EQ(QuotedJidList("Lina@QingHe.local\r\nit's@x\r\n"), "'lina@qinghe.local','it''s@x'");
    // An escaped address (\20 for a blank) keeps its backslash as the server will read it.
    EXPECT_EQ(QuotedJidList("Zhao\\20Lei@x"), "'zhao\\\\20lei@x'");
}

namespace {

class UserSelectDb : public testsupport::RootDbTest {
protected:
    // The delete runs only when the directory connects, so a failed connection skips it; it runs
    // before the base TearDown.
    void TearDown() override {
        if (root && root->Directory().Connect())
            root->Directory().Exec().ExecSql("delete from t_user where PID = 9001");
        RootDbTest::TearDown();
    }

    // Names keeps the rows' order, so comparisons against it check order as well as membership.
    std::vector<std::string> Names(const UserSelectController& picker) {
        std::vector<std::string> names;
        for (const auto& u : picker.Users().rows)
            names.push_back(u.UserName);
        return names;
    }
};

} // namespace

// With no member text, every seeded active user is listed, and the search collection holds one
// item per row.
TEST_F(UserSelectDb, AnEmptyMemberListOffersEveryActiveUser) {
    UserSelectController picker(*root, "");
    picker.Load();
    EXPECT_EQ(Names(picker), (std::vector<std::string>{"系统管理员", "张伟", "李娜", "王芳", "赵磊"}));
    EXPECT_EQ(picker.Collection().Count(), 5);
    EXPECT_EQ(picker.Collection().Placeholder(), "查找用户(输入姓名或字母)");
}

// Leading blanks and upper case in the member text still match. Search returns pairs, and the
// second element of a pair is what Choose takes.
TEST_F(UserSelectDb, MembersAreFoundWithoutRegardToCaseAndChosenThroughTheSearch) {
    UserSelectController picker(*root,
                                "  ZhangWei@qinghe.local\r\nlina@qinghe.local\r\nliuyang@qinghe.local\r\n");
    picker.Load();
    EXPECT_EQ(Names(picker), (std::vector<std::string>{"张伟", "李娜"})); // liuyang is deleted
    auto matches = picker.Collection().Search(kSearchBopomofo, "ln");
    ASSERT_EQ(matches.size(), 1u);
    picker.Collection().Choose(matches[0].second);
    TTranUserRcd picked;
    ASSERT_TRUE(picker.Accept(picked));
    EXPECT_EQ(picked.PID, "3");
    EXPECT_EQ(picked.UserName, "李娜");
    EXPECT_EQ(picked.JID, "lina@qinghe.local");
    // Entering the field again rebuilds the items and stays on the user.
    picker.Collection().Fill();
    EXPECT_EQ(picker.CurrentRow(), 1);
    EXPECT_EQ(picker.Collection().Count(), 2);
}

// Row 0 is selected first so that the move to row 1 shows. Choosing the second of the two "zw"
// matches still lands on row 1, the first namesake, and Accept returns that row's JID.
TEST_F(UserSelectDb, ChoosingEitherOfTwoNamesakesSelectsTheFirst) {
    ASSERT_TRUE(root->Directory().Exec().ExecSql(
        "insert into t_user (PID, AccountID, LoginName, UserName, JID) values "
        "(9001, 1, 'zhangwei2', '张伟', 'zhangwei2@qinghe.local')"));
    UserSelectController picker(*root, "");
    picker.Load();
    picker.SelectRow(0);
    auto matches = picker.Collection().Search(kSearchBopomofo, "zw");
    ASSERT_EQ(matches.size(), 2u);
    picker.Collection().Choose(matches[1].second);
    EXPECT_EQ(picker.CurrentRow(), 1);
    TTranUserRcd picked;
    ASSERT_TRUE(picker.Accept(picked));
    EXPECT_EQ(picked.JID, "zhangwei@qinghe.local");
}

// An address that matches no user leaves the row set closed, so Accept returns false and leaves
// the record's PID empty.
TEST_F(UserSelectDb, AnEmptyListGivesNothingToAccept) {
    UserSelectController picker(*root, "nobody@qinghe.local");
    picker.Load();
    EXPECT_FALSE(picker.Users().open);
    TTranUserRcd picked;
    EXPECT_FALSE(picker.Accept(picked));
    EXPECT_EQ(picked.PID, "");
}

TEST_F(UserSelectDb, AMemberAddressWithABackslashIsFoundWithTheOthers) {
    // The C++ literal puts two backslashes into the SQL text; the member text below carries one.
    ASSERT_TRUE(root->Directory().Exec().ExecSql(
        "insert into t_user (PID, AccountID, LoginName, UserName, JID) values "
        "(9001, 1, 'zhaolei2', '赵磊', 'zhao\\\\20lei@qinghe.local')"));
    UserSelectController picker(*root, "Zhao\\20Lei@qinghe.local\r\nlina@qinghe.local\r\n");
    picker.Load();
    EXPECT_EQ(Names(picker), (std::vector<std::string>{"李娜", "赵磊"}));
}
