// The quoting styles: ordinary values as the catalogue's texts show them, and values that could
// otherwise end a literal or change a statement kept as one value, checked on the real server.

#include "DbFixture.h"

#include "core/db/SqlQuote.h"

#include <gtest/gtest.h>

namespace {

namespace sql = core::sql;
using testsupport::DbFixture;

// Each row gives a value and its expected text in the styles Q, E, W and R. In these rows Q and W
// agree and double a quote, while E escapes it with a backslash. R leaves numeric text such as 17
// or -3.5 bare and quotes anything else. Every style doubles a backslash, writes a NUL byte as \0,
// and leaves %, _ and multibyte text alone.
TEST(SqlQuoteTest, StylesOfOrdinaryAndAwkwardValues) {
    struct {
        std::string value, q, e, w, r;
    } cases[] = {
        {"it's", "'it''s'", "'it\\'s'", "'it''s'", "'it''s'"},
        {"plain", "'plain'", "'plain'", "'plain'", "'plain'"},
        {"17", "'17'", "'17'", "'17'", "17"},
        {"-3.5", "'-3.5'", "'-3.5'", "'-3.5'", "-3.5"},
        {"", "''", "''", "''", "''"},
        {"a\\b", "'a\\\\b'", "'a\\\\b'", "'a\\\\b'", "'a\\\\b'"},
        {"100%_x", "'100%_x'", "'100%_x'", "'100%_x'", "'100%_x'"},
        {"青禾", "'青禾'", "'青禾'", "'青禾'", "'青禾'"},
        {std::string("a\0b", 3), "'a\\0b'", "'a\\0b'", "'a\\0b'", "'a\\0b'"},
        {"1 or 1=1", "'1 or 1=1'", "'1 or 1=1'", "'1 or 1=1'", "'1 or 1=1'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sql::Q(c.value), c.q) << c.value;
        EXPECT_EQ(sql::E(c.value), c.e) << c.value;
        EXPECT_EQ(sql::W(c.value), c.w) << c.value;
        EXPECT_EQ(sql::R(c.value), c.r) << c.value;
    }
    // N writes integers bare, including values beyond 32 bits such as 10737418240.
    EXPECT_EQ(sql::N(-42), "-42");
    EXPECT_EQ(sql::N(10737418240LL), "10737418240");
}

// RList keeps items that are bare numbers or complete quoted literals and quotes any other item as
// one value. For "1,2) or (1=1" the item 1 stays and the rest becomes '2) or (1=1', so no item can
// close the surrounding in(...).
TEST(SqlQuoteTest, ListsKeepCleanItemsAndQuoteTheRest) {
    struct {
        const char* list;
        const char* text;
    } cases[] = {
        {"1,2,3", "1,2,3"},
        {"1, 2 ,3", "1, 2 ,3"},
        {"'a@d','b@d'", "'a@d','b@d'"},
        {"'o''brien@d', 7", "'o''brien@d', 7"},
        {"", ""},
        {"1) or (1=1", "'1) or (1=1'"},
        {"0) or (1=1", "'0) or (1=1'"},
        {"1,2) or (1=1", "1,'2) or (1=1'"},
        {"'x') or ('1'='1", "'''x'') or (''1''=''1'"},
        {"'a\\', 1", "'''a\\\\''', 1"},
        // Literals as Q writes them keep their escaped backslashes and quotes.
        {"'a\\\\20b@d', 2", "'a\\\\20b@d', 2"},
        {"'it\\'s@d'", "'it\\'s@d'"},
        // An escaped quote does not end the literal: the text is no list, and each part stays one value.
        {"'a\\'' or 1=1, 'b'", "'''a\\\\'''' or 1=1','''b'''"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sql::RList(c.list), c.text) << c.list;
}

// %s and %d take the next value, %n:s takes value n and may repeat it, %% gives one percent sign,
// and an unknown directive such as %x is copied as it stands.
TEST(SqlQuoteTest, FormatFillsInOrderAndByPosition) {
    EXPECT_EQ(sql::Format("a %s b %d c %s", {"1", "2", "3"}), "a 1 b 2 c 3");
    EXPECT_EQ(sql::Format("%0:s %1:s %0:s %2:s", {"x", "y", "z"}), "x y x z");
    EXPECT_EQ(sql::Format("100%% of %s", {"'a'"}), "100% of 'a'");
    EXPECT_EQ(sql::Format("keep %x and %s", {"v"}), "keep %x and v");
    EXPECT_EQ(sql::Format("%s %s", {"'%s'", "b"}), "'%s' b") << "values are not scanned again";
}

// Each test runs in a transaction that is begun after connecting to the directory database and
// rolled back afterwards, so no change outlives the test. A failed statement would add a line to
// KVDebug.log, which TearDown requires to stay empty.
class QuotingOnServerTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        ASSERT_TRUE(db->Directory().Connect());
        ASSERT_TRUE(db->Connection().StartTransaction());
    }
    void TearDown() override {
        EXPECT_TRUE(db->Connection().Rollback());
        EXPECT_EQ(Log(), "") << "no statement failed";
        DbFixture::TearDown();
    }
    core::TMySqlText& Sql() { return db->Directory().Sql(); }
    bool Exec(const std::string& s) { return db->Directory().Exec().ExecSql(s); }
    bool Query(const std::string& s) { return db->Directory().Exec().Query(s); }
};

// The values hold a quote, a trailing backslash, LIKE wildcards, multibyte text with both kinds of
// quote, and a statement terminator followed by a comment.
const char* const kAwkward[] = {
    "O'Brien", "back\\slash\\", "100% _sure_", "青禾 \"引号\" 'x'", "\\'; drop table t_user; -- ", "end\\"};

TEST_F(QuotingOnServerTest, AwkwardValuesRoundTripInEveryStyle) {
    for (const char* value : kAwkward) {
        // E style (and W for the account id).
        core::TEntInfo e;
        e.AccountName = value;
        // AccountNameExt gets a value different from AccountName, so a swap of the two columns
        // would show when they are read back.
        e.AccountNameExt = std::string(value) + "x";
        e.HomeUrl = value;
        e.Industry = value; // W
        ASSERT_TRUE(Exec(Sql().UpdateEnterprise("1", e))) << value;
        e.LawOnwer = value;
        e.Memo = value;
        ASSERT_TRUE(Exec(Sql().UpdateEnterpriseInfo("1", e))) << value;
        ASSERT_TRUE(Query(Sql().SelectEntInfo("1")));
        core::TEntInfo back = db->Entity().ReadEntInfo();
        EXPECT_EQ(back.AccountName, value);
        EXPECT_EQ(back.AccountNameExt, std::string(value) + "x");
        EXPECT_EQ(back.Industry, value);
        EXPECT_EQ(back.LawOnwer, value);
        EXPECT_EQ(back.Memo, value);

        // Q style.
        core::TUserRcd u;
        u.AccountID = "1";
        u.LoginName = value;
        u.UserName = value;
        u.DepartmentID = "3";
        u.CreateDate = "2024-03-02 10:00:00";
        ASSERT_TRUE(Exec(Sql().InsertUser(u))) << value;
        // Both lookups must return the row just inserted. ReadValue gives an empty text unless
        // exactly one row matches.
        ASSERT_TRUE(Query(Sql().SelectPidByLoginName("1", value)));
        std::string pid = db->Entity().ReadValue(0);
        EXPECT_NE(pid, "") << value;
        ASSERT_TRUE(Query(Sql().SelectPidByUserName("1", value)));
        EXPECT_EQ(db->Entity().ReadValue(0), pid);
        ASSERT_TRUE(Query(Sql().SelectUserDetail(pid)));
        EXPECT_EQ(db->Entity().ReadUser().UserName, value);
        // Deleting the row returns t_user to the sample rows before the next value is inserted.
        ASSERT_TRUE(Exec(Sql().DeleteUsers(pid)));
    }
}

// The statements run on the SMS database, yet their results are read through db->Entity(). The
// readers work on the one query that each factory's executor fills.
TEST_F(QuotingOnServerTest, SmsParametersRoundTripInStyleW) {
    ASSERT_TRUE(db->Sms().Connect());
    for (const char* value : kAwkward) {
        ASSERT_TRUE(db->Sms().Exec().ExecSql(db->Sms().Sql().UpdateSmsParam("username", value))) << value;
        ASSERT_TRUE(db->Sms().Exec().Query(db->Sms().Sql().SelectSmsParam("username")));
        EXPECT_EQ(db->Entity().ReadValue(0), value);
        ASSERT_TRUE(db->Sms().Exec().Query(db->Sms().Sql().SelectSmsParam("password")));
        EXPECT_EQ(db->Entity().ReadValue(0), "") << "no other row changed";
    }
}

// Texts that do not form clean lists are quoted whole. The JID text becomes one literal that
// matches no JID, and the delete and the move with "0) or (1=1" reach no user, so the counts stay
// at 5 users and 2 in department 5.
TEST_F(QuotingOnServerTest, RawValuesCannotWidenAStatement) {
    ASSERT_TRUE(Query(Sql().SelectUsersByJid("1", "'x') or ('1'='1")));
    EXPECT_EQ(db->Entity().CountRows(), 0);
    ASSERT_TRUE(Exec(Sql().DeleteUsers("0) or (1=1")));
    ASSERT_TRUE(Exec(Sql().MoveUsers("0) or (1=1", "5", "1,5")));
    ASSERT_TRUE(Query(Sql().CountUsers("1")));
    EXPECT_EQ(db->Entity().ReadFirstInt(), 5);
    ASSERT_TRUE(Query("select count(*) from t_user where DepartmentID = 5"));
    EXPECT_EQ(db->Entity().ReadFirstInt(), 2);
    // R quotes this non-numeric text, so it is compared as one value and the result has a single
    // row.
    ASSERT_TRUE(Query(Sql().SelectDomain("1 or 1=1")));
    EXPECT_EQ(db->Entity().CountRows(), 1);
    // A clean list of quoted JIDs passes through RList unchanged and matches both users.
    ASSERT_TRUE(Query(Sql().SelectUsersByJid("1", "'zhangwei@qinghe.local','lina@qinghe.local'")));
    EXPECT_EQ(db->Entity().CountRows(), 2);
}

// Ids written without quotes (style R): a text that is no number matches nothing, where the same text
// taken as SQL would match or change every row.
TEST_F(QuotingOnServerTest, UnquotedIdsThatAreNoNumberMatchNothing) {
    const std::string hostile = "0 or 1=1";
    core::TUserRcd user;
    user.PID = hostile;
    user.UserName = "widened";
    user.DepartmentID = "3";
    user.DepartmentMapping = "1,2,3";
    struct {
        const char* operation;
        std::string statement;
        const char* count; // rows the statement must not have reached, counted afterwards
    } cases[] = {
        {"SelectDomain", Sql().SelectDomain(hostile), nullptr},
        {"SelectUserDetail", Sql().SelectUserDetail(hostile), nullptr},
        {"UpdateUser", Sql().UpdateUser(user), "select count(*) from t_user where UserName = 'widened'"},
        {"UpdateVcardOwner", Sql().UpdateVcardOwner(hostile, "widened@d"),
         "select count(*) from t_syn_vcard_temp where owner_jid = 'widened@d'"},
    };
    // Cases without a count query are selects that must return no rows. The others are executed
    // and then checked by their count query.
    for (const auto& c : cases) {
        if (!c.count) {
            ASSERT_TRUE(Query(c.statement)) << c.operation;
            EXPECT_EQ(db->Entity().CountRows(), 0) << c.operation;
            continue;
        }
        ASSERT_TRUE(Exec(c.statement)) << c.operation;
        ASSERT_TRUE(Query(c.count)) << c.operation;
        EXPECT_EQ(db->Entity().ReadFirstInt(), 0) << c.operation;
    }
}

// SelectUserList puts the keyword between % signs without escaping it. An underscore therefore
// matches any one character, and all five users of account 1 match.
TEST_F(QuotingOnServerTest, LikePatternsTreatPercentAndUnderscoreAsWildcards) {
    ASSERT_TRUE(Query(Sql().SelectUserList("", "1", "1,2")));
    EXPECT_EQ(db->Entity().CountRows(), 3) << "users below 研发中心";
    ASSERT_TRUE(Query(Sql().SelectUserList("张", "1", "")));
    EXPECT_EQ(db->Entity().CountRows(), 1);
    ASSERT_TRUE(Query(Sql().SelectUserList("_", "1", "")));
    EXPECT_EQ(db->Entity().CountRows(), 5) << "an underscore matches any one character";
}

} // namespace
