// The result readers on real results of the sample databases.

#include "DbFixture.h"

#include "core/db/DateTimeValue.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using testsupport::DbFixture;

// Connects to the directory database before each test. Open reports whether the shared query still
// holds a result, which shows the tests which readers close it.
class TEntityTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        ASSERT_TRUE(db->Directory().Connect());
    }
    bool Query(const std::string& sql) { return db->Directory().Exec().Query(sql); }
    core::TMySqlText& Sql() { return db->Directory().Sql(); }
    core::TEntity& Entity() { return db->Entity(); }
    bool Open() const { return db->Module().UniQuery_MySql.Active(); }
};

// ReadValue returns column n of a single-row result and closes the query in every case shown here.
// Two rows, no rows and an out-of-range column all give an empty text.
TEST_F(TEntityTest, ReadValueNeedsExactlyOneRowAndClosesTheQuery) {
    ASSERT_TRUE(Query(Sql().SelectOrgGuide()));
    EXPECT_EQ(Entity().ReadValue(1), "2");
    EXPECT_FALSE(Open());
    ASSERT_TRUE(Query("select PID from t_user where PID in (1, 2)"));
    EXPECT_EQ(Entity().ReadValue(0), "") << "two rows";
    EXPECT_FALSE(Open());
    ASSERT_TRUE(Query("select PID from t_user where PID = 0"));
    EXPECT_EQ(Entity().ReadValue(0), "") << "no rows";
    ASSERT_TRUE(Query(Sql().SelectFirstAccount()));
    // This out-of-range read also closes the query, so the read that follows finds nothing open.
    EXPECT_EQ(Entity().ReadValue(5), "") << "no such position";
    EXPECT_EQ(Entity().ReadValue(0), "") << "nothing open any more";
}

// IsEmpty is true only for an open result with no rows and is false when nothing is open. Unlike
// ReadValue, it leaves the result open for the next reader.
TEST_F(TEntityTest, IsEmptyTellsRowsFromNoRowsAndLeavesTheResultOpen) {
    EXPECT_FALSE(Entity().IsEmpty()) << "no result open";
    ASSERT_TRUE(Query(Sql().SelectPwdType()));
    EXPECT_TRUE(Entity().IsEmpty());
    ASSERT_TRUE(Query(Sql().SelectOrgGuide()));
    EXPECT_FALSE(Entity().IsEmpty());
    EXPECT_TRUE(Open());
    EXPECT_EQ(Entity().ReadValue(0), "OrgMgr");
}

TEST_F(TEntityTest, ReadUserFillsTheRecordFromSelectUserDetail) {
    // ReadUser fills the record by the column names of SelectUserDetail. DepartmentPath comes from
    // the server's Getfulldepartment, with backslashes between the department names.
    ASSERT_TRUE(Query(Sql().SelectUserDetail("3")));
    core::TEditUser u = Entity().ReadUser();
    EXPECT_EQ(u.PID, "3");
    EXPECT_EQ(u.JID, "lina@qinghe.local");
    EXPECT_EQ(u.AccountID, "1");
    EXPECT_EQ(u.UserName, "李娜");
    EXPECT_EQ(u.LoginName, "lina");
    EXPECT_EQ(u.Password, "284713");
    EXPECT_EQ(u.NickName, "娜娜");
    EXPECT_EQ(u.DepartmentPath, "总部\\研发中心\\软件部\\测试组");
    EXPECT_EQ(u.IsAdmin, 0);
    EXPECT_EQ(u.superadmin, 0);
    EXPECT_EQ(u.Title, "测试工程师");
    EXPECT_EQ(u.Tel, "86001237");
    EXPECT_EQ(u.TelAreaCode, "0571");
    EXPECT_EQ(u.Mobile, "13800000003");
    EXPECT_EQ(u.Email, "lina@qinghe.example");
    EXPECT_EQ(u.Country, "中国");
    EXPECT_EQ(u.Province, "浙江省");
    EXPECT_EQ(u.City, "杭州市");
    EXPECT_EQ(u.District, "滨江区");
    EXPECT_EQ(u.Addr, "江南大道 100 号");
    EXPECT_EQ(u.BirthDay, "1990-09-30");
    EXPECT_EQ(u.DeptID, "4");
    EXPECT_EQ(u.DeptMapping, "1,2,3,4");
    EXPECT_EQ(u.DeptName, "测试组");
    EXPECT_FALSE(Open());

    ASSERT_TRUE(Query(Sql().SelectUserDetail("1")));
    core::TEditUser admin = Entity().ReadUser();
    EXPECT_EQ(admin.LoginName, "admin");
    EXPECT_EQ(admin.superadmin, 1);
    EXPECT_EQ(admin.IsAdmin, 1);

    // An empty PID is quoted as '' and matches no row, so ReadUser returns an empty record.
    ASSERT_TRUE(Query(Sql().SelectUserDetail("")));
    core::TEditUser none = Entity().ReadUser();
    EXPECT_EQ(none.PID, "");
    EXPECT_EQ(none.UserName, "");
}

TEST_F(TEntityTest, ReadEntInfoReadsTheEnterpriseWithItsDate) {
    ASSERT_TRUE(Query(Sql().SelectEntInfo("1")));
    core::TEntInfo e = Entity().ReadEntInfo();
    EXPECT_EQ(e.AccountName, "青禾信息技术有限公司");
    EXPECT_EQ(e.AccountNameExt, "青禾科技");
    EXPECT_EQ(e.Domain, "qinghe.local");
    EXPECT_EQ(e.HomeUrl, "http://www.qinghe.example/");
    EXPECT_EQ(e.Industry, "信息技术");
    EXPECT_EQ(e.SubIndustry, "软件开发");
    EXPECT_EQ(e.Province, "浙江省");
    EXPECT_EQ(e.City, "杭州市");
    EXPECT_EQ(e.District, "西湖区");
    EXPECT_EQ(e.Addr, "文三路 90 号 8 楼");
    EXPECT_EQ(e.LawOnwer, "陈晓明");
    EXPECT_EQ(e.Email, "contact@qinghe.example");
    EXPECT_EQ(e.QQ, "800012345");
    EXPECT_EQ(e.Tel, "0571-86001234");
    EXPECT_EQ(e.Memo, "企业即时通讯示例数据");
    EXPECT_EQ(e.DomainBeChange, 0);
    // CreateDate arrives as days since 1899-12-30, and 42156.0 is 2015-06-01, as DateTimeValueTest
    // shows.
    EXPECT_DOUBLE_EQ(e.CreateDate, 42156.0);

    // A missing account gives empty texts and a CreateDate of 0.0.
    ASSERT_TRUE(Query(Sql().SelectEntInfo("99")));
    core::TEntInfo none = Entity().ReadEntInfo();
    EXPECT_EQ(none.AccountName, "");
    EXPECT_DOUBLE_EQ(none.CreateDate, 0.0);
}

TEST_F(TEntityTest, CountsIntegersPidsAndMemberLists) {
    ASSERT_TRUE(Query(Sql().CountUsers("1")));
    EXPECT_EQ(Entity().ReadFirstInt(), 5) << "the deleted user is not counted";
    ASSERT_TRUE(Query(Sql().SelectFirstAccount()));
    // CountRows closes the result, so a second call finds none and returns 0.
    EXPECT_EQ(Entity().CountRows(), 1);
    EXPECT_EQ(Entity().CountRows(), 0) << "no result open";
    // ReadFirstInt gives 0 for a value that does not parse as an integer, such as 'x12'.
    ASSERT_TRUE(Query("select 'x12'"));
    EXPECT_EQ(Entity().ReadFirstInt(), 0) << "not an integer";
    ASSERT_TRUE(Query(Sql().SelectAccountByLoginName("zhangwei")));
    core::TPidAndAccount p = Entity().ReadPidAndAccount();
    EXPECT_EQ(p.PID, "2");
    EXPECT_EQ(p.AccountID, "1");
    // ReadPidAndAccount, like ReadValue, needs exactly one row.
    ASSERT_TRUE(Query("select PID, AccountID from t_user"));
    EXPECT_EQ(Entity().ReadPidAndAccount().PID, "") << "several rows";

    ASSERT_TRUE(db->IM().Connect());
    ASSERT_TRUE(db->IM().Exec().Query(db->IM().Sql().SelectRoomRoles("dev@conference.qinghe.local")));
    // ReadUserIdList joins the userid column with CRLF in result order and skips empty texts and
    // NULL.
    EXPECT_EQ(Entity().ReadUserIdList(),
              "zhangwei@qinghe.local\r\nlina@qinghe.local\r\nzhaolei@qinghe.local");
    ASSERT_TRUE(db->IM().Exec().Query("select '' as userid union all select 'a@d' union all select NULL"));
    EXPECT_EQ(Entity().ReadUserIdList(), "a@d") << "empty values are left out";
}

// Text(row, column) reads any row of the open result by column name. The statement sets no order,
// so both lists are sorted before they are compared.
TEST_F(TEntityTest, GridPagesWalkTheOpenResultByColumnName) {
    ASSERT_TRUE(db->IM().Connect());
    ASSERT_TRUE(db->IM().Exec().Query(db->IM().Sql().SelectRooms("qinghe.local", "")));
    const core::MySqlQuery& q = db->Module().UniQuery_MySql;
    ASSERT_EQ(q.RecordCount(), 4) << "rooms with persistant 2 are never listed";
    std::vector<std::string> owners;
    for (int row = 0; row < q.RecordCount(); ++row)
        owners.push_back(q.Text(row, "UserName"));
    std::sort(owners.begin(), owners.end());
    std::vector<std::string> expected{"张伟", "王芳", "系统管理员", "李娜"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(owners, expected);
    // With a keyword, only rooms whose name or owner contains it are listed.
    ASSERT_TRUE(db->IM().Exec().Query(db->IM().Sql().SelectRooms("qinghe.local", "研发")));
    EXPECT_EQ(db->Entity().CountRows(), 1);
}

// Values count days since 1899-12-30 and hold the time as the fraction, so 0.75 is 18:00. Empty
// text, an impossible day, the zero date and a T separator are rejected, while fractional seconds
// are accepted.
TEST(DateTimeValueTest, DaysSince1899AndTheDayText) {
    EXPECT_EQ(core::DateTimeFromSqlText("1899-12-30 00:00:00"), 0.0);
    EXPECT_EQ(core::DateTimeFromSqlText("2015-06-01"), 42156.0);
    EXPECT_EQ(core::DateTimeFromSqlText("2015-06-01 18:00:00"), 42156.75);
    EXPECT_EQ(core::DateTimeFromSqlText("2015-06-01 18:00:00.000000"), 42156.75);
    EXPECT_FALSE(core::DateTimeFromSqlText(""));
    EXPECT_FALSE(core::DateTimeFromSqlText("2015-02-30"));
    EXPECT_FALSE(core::DateTimeFromSqlText("0000-00-00 00:00:00"));
    EXPECT_FALSE(core::DateTimeFromSqlText("2015-06-01T18:00:00"));
    // SqlDayText keeps only the day. For -1.25 the day part is -1, one day before the epoch, and
    // the fraction is dropped.
    EXPECT_EQ(core::SqlDayText(42156.75), "2015-06-01 00:00:00");
    EXPECT_EQ(core::SqlDayText(0), "1899-12-30 00:00:00");
    EXPECT_EQ(core::SqlDayText(-1.25), "1899-12-29 00:00:00");
}

} // namespace
