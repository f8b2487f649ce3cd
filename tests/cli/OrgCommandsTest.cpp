/*
 * Runs the imcfg enterprise, groups and users commands against a test database server and checks
 * their exact output, error text and exit codes. The ImcfgOrg fixture points the database
 * configuration at that server. It opens its own TIMRoot connection to seed one group room with
 * two role rows. Commands go through Run, which adds --root. Value reads results back from the
 * database to prove what a command wrote. TearDown removes the seeded rows and puts back the
 * enterprise fields that the save test changes, so every test starts from the same sample data.
 */
#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::RunImcfg;

namespace {

class ImcfgOrg : public ::testing::Test {
protected:
    // The order matters. The server must be obtained before the configuration is pointed at it,
    // and ConfigureFactories must run before Connect. The seeded room has an owner row with role
    // '10' and a second member row with role '1'; the handover test depends on both rows.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(server = testsupport::TestServer());
        testsupport::PointDbConfigAt(server);
        root = install.appServer();
        db = std::make_unique<core::TIMRoot>(prompter);
        db->ConfigureFactories();
        ASSERT_TRUE(db->IMFactory().Connect());
        ASSERT_TRUE(db->IMFactory().Exec().ExecSql(
            "insert into t_conference_info (roomid, roomname, owner, persistant) values "
            "('h1cli@conference.qinghe.local', '命令行群', 'lina@qinghe.local', 1)"));
        ASSERT_TRUE(
            db->IMFactory().Exec().ExecSql("insert into t_conference_roles (roomid, userid, role) values "
                                           "('h1cli@conference.qinghe.local', 'lina@qinghe.local', '10'), "
                                           "('h1cli@conference.qinghe.local', 'zhaolei@qinghe.local', '1')"));
    }
    // db is checked for null because a failing ASSERT in SetUp returns before db is created. The
    // 'h1cli%' pattern also removes the room after a handover has changed its owner. The
    // enterprise fields and OrganizeVersion 3 are restored because
    // EnterpriseSaveChangesOnlyTheGivenFields bumps the version to 4.
    void TearDown() override {
        if (db && db->IMFactory().Connect()) {
            db->IMFactory().Exec().ExecSql("delete from t_conference_info where roomid like 'h1cli%'");
            db->IMFactory().Exec().ExecSql("delete from t_conference_roles where roomid like 'h1cli%'");
        }
        if (db && db->Directory().Connect()) {
            db->Directory().Exec().ExecSql("update t_enterprise set AccountName = '青禾信息技术有限公司', "
                                           "OrganizeVersion = 3 where AccountID = 1");
            db->Directory().Exec().ExecSql(
                "update t_enterprise_info set LawOnwer = '陈晓明', Tel = '0571-86001234', "
                "Province = '浙江省', City = '杭州市', District = '西湖区' "
                "where AccountID = 1");
        }
        core::ResetSignIn();
    }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void. The result is read from db->Entity() whichever factory ran the query.
    std::string Value(core::TMySqlDBFac& factory, const std::string& sql) {
        EXPECT_TRUE(factory.Connect());
        EXPECT_TRUE(factory.Exec().Query(sql)) << sql;
        return db->Entity().ReadValue(0);
    }
    // words is taken by value, so --root and the install's root can be put in front without
    // touching the caller's list.
    testsupport::CommandResult Run(std::vector<std::string> words) {
        words.insert(words.begin(), {"--root", root});
        return RunImcfg(words);
    }

    testsupport::SampleInstall install;
    testsupport::TestDbServer server;
    testsupport::ScriptedPrompter prompter;
    std::unique_ptr<core::TIMRoot> db;
    std::string root;
};

} // namespace

// rfind(..., 0) == 0 checks that the output starts with the three header lines. Each lookup prints
// one entry per line. districts takes a province and a city, and cities with no province exits 1.
TEST_F(ImcfgOrg, EnterpriseShowAndLookups) {
    auto show = Run({"enterprise", "show"});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(
        show.out.rfind("企业标识: qinghe.local\n组织全称: 青禾信息技术有限公司\n组织简称: 青禾科技\n", 0), 0u)
        << show.out;
    EXPECT_NE(
        show.out.find("成立时间: 2015-06-01\n所属行业: 信息技术 软件开发\n所在省市: 浙江省 杭州市 西湖区\n"),
        std::string::npos)
        << show.out;
    EXPECT_EQ(Run({"enterprise", "lookup", "districts", "北京市", "北京市"}).out, "朝阳区\n海淀区\n");
    EXPECT_EQ(Run({"enterprise", "lookup", "provinces"}).out, "北京市\n浙江省\n广东省\n");
    EXPECT_EQ(Run({"enterprise", "lookup", "sub-industries", "制造业"}).out, "电子制造\n机械制造\n");
    EXPECT_EQ(Run({"enterprise", "lookup", "cities"}).exitCode, 1);
}

// AccountName keeps its sample value, which shows that fields not given on the command line are
// left alone. OrganizeVersion goes from 3 to 4 on one successful save.
TEST_F(ImcfgOrg, EnterpriseSaveChangesOnlyTheGivenFields) {
    auto saved = Run({"enterprise", "save", "--contact", "李经理", "--province", "北京市", "--city", "北京市",
                      "--district", "海淀区", "--tel", "010-1234"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(saved.out, "[服务器管理] 企业信息修改成功!\n");
    EXPECT_EQ(Value(db->Directory(), "select concat_ws('|', LawOnwer, Tel, Province, City, District) from "
                                     "t_enterprise_info where AccountID = 1"),
              "李经理|010-1234|北京市|北京市|海淀区");
    EXPECT_EQ(Value(db->Directory(), "select OrganizeVersion from t_enterprise where AccountID = 1"), "4");
    EXPECT_EQ(Value(db->Directory(), "select AccountName from t_enterprise where AccountID = 1"),
              "青禾信息技术有限公司");
}

// Each case must exit 1 with exactly that error text. For example, 21 'x' characters go one over
// the limit of 20, and month 13 is not a date. 北京市 with no --city gets the page's city message.
// The final check finds OrganizeVersion still at 3, which shows that no refused save wrote
// anything.
TEST_F(ImcfgOrg, EnterpriseSaveRefusesWhatThePageRefuses) {
    struct Case {
        std::vector<std::string> words;
        const char* err;
    } cases[] = {
        {{"--qq", "12a"}, "imcfg: --qq holds a character the field does not take\n"},
        {{"--short-name", std::string(21, 'x')}, "imcfg: --short-name takes at most 20 characters\n"},
        {{"--founded", "2020-13-01"}, "imcfg: --founded takes a date as yyyy-mm-dd\n"},
        {{"--province", "火星省"},
         "imcfg: province \"火星省\" is not in the list (北京市, 浙江省, 广东省)\n"},
        {{"--province", "北京市"}, "[服务器管理] 请您选择一个城市信息!\n"},
        {{"--full-name", "青禾's"},
         "[服务器管理] 企业名称不能含有非法字符!(\"\\\"、 \"/\"、\"`\"、\"\"\"、\"''\"、\";\")\n"},
        {{"--address", "a/b"},
         "[服务器管理] 办公地址不能含有非法字符!(\"\\\"、 \"/\"、\"`\"、\"\"\"、\"''\"、\";\")\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words{"enterprise", "save"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        auto r = Run(words);
        EXPECT_EQ(r.exitCode, 1) << c.err;
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(Value(db->Directory(), "select OrganizeVersion from t_enterprise where AccountID = 1"), "3");
}

// The list must leave out the archived room and end with the group count. A search for part of a
// room name puts the seeded room first. members prints both seeded role rows in order, and a room
// that does not exist exits 1.
TEST_F(ImcfgOrg, GroupsListSearchAndMembers) {
    auto list = Run({"groups", "list"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find("dev@conference.qinghe.local\t研发讨论组\t张伟\tzhangwei@qinghe.local\t"),
              std::string::npos);
    EXPECT_EQ(list.out.find("archived@"), std::string::npos);
    EXPECT_NE(list.out.find("当前群组个数: 5个\n"), std::string::npos);
    auto search = Run({"groups", "search", "命令"});
    EXPECT_EQ(search.out.rfind("h1cli@conference.qinghe.local\t命令行群\t李娜\tlina@qinghe.local\t", 0), 0u);
    EXPECT_EQ(Run({"groups", "members", "h1cli@conference.qinghe.local"}).out,
              "lina@qinghe.local\nzhaolei@qinghe.local\n");
    auto gone = Run({"groups", "members", "nosuch@conference.qinghe.local"});
    EXPECT_EQ(gone.exitCode, 1);
    EXPECT_EQ(gone.err, "imcfg: 当前群组已经不存在!\n");
}

// Matching of the new owner ignores case: the mixed-case ZhaoLei@ is accepted and stored in lower
// case. Without --yes the delete prompt is answered 否 and nothing happens. Deleting twice reports
// the room as gone the second time.
TEST_F(ImcfgOrg, GroupsHandOverAndDelete) {
    const std::string room = "h1cli@conference.qinghe.local";
    EXPECT_EQ(Run({"groups", "handover", room, "zhaolei@qinghe.local"}).err,
              "imcfg: nothing changed: give --yes to confirm\n");
    auto stranger = Run({"groups", "handover", room, "wangfang@qinghe.local", "--yes"});
    EXPECT_EQ(stranger.exitCode, 1);
    EXPECT_EQ(stranger.err,
              "imcfg: \"wangfang@qinghe.local\" is not a member of the group who can take it over\n");
    auto same = Run({"groups", "handover", room, "LINA@qinghe.local", "--yes"});
    EXPECT_EQ(same.exitCode, 1);
    // The owner is left out of the offered members.
    EXPECT_EQ(same.err, "imcfg: \"LINA@qinghe.local\" is not a member of the group who can take it over\n");
    auto handed = Run({"groups", "handover", room, "ZhaoLei@qinghe.local", "--yes"});
    ASSERT_EQ(handed.exitCode, 0) << handed.err;
    EXPECT_EQ(handed.out, "[服务器管理] 您确认将当前群组的群主转让给 [赵磊]? -> 是\nok\n");
    EXPECT_EQ(Value(db->IMFactory(), "select owner from t_conference_info where roomid = '" + room + "'"),
              "zhaolei@qinghe.local");

    auto declined = Run({"groups", "delete", room});
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_EQ(declined.out, "[服务器管理] 您确认删除群组 [命令行群]? -> 否\n");
    EXPECT_EQ(declined.err, "imcfg: nothing changed: give --yes to confirm\n");
    auto deleted = Run({"groups", "delete", room, "--yes"});
    ASSERT_EQ(deleted.exitCode, 0) << deleted.err;
    EXPECT_EQ(Value(db->IMFactory(), "select count(*) from t_conference_roles where roomid = '" + room + "'"),
              "0");
    auto again = Run({"groups", "delete", room, "--yes"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "imcfg: 当前群组已经不存在!\n");
}

// A search matches by initials or by a character of the name. Each line prints name, account and
// upper-case initials, and no match prints nothing.
TEST_F(ImcfgOrg, UsersSearchByInitialsOrName) {
    EXPECT_EQ(Run({"users", "search", "zw"}).out, "张伟\tzhangwei@qinghe.local\tZW\n");
    EXPECT_EQ(Run({"users", "search", "王"}).out, "王芳\twangfang@qinghe.local\tWF\n");
    EXPECT_EQ(Run({"users", "search", "xyz"}).out, "");
}

// Each malformed command exits 1 and its error starts with a usage block. Each group's --help
// exits 0 and starts with that group's own usage line.
TEST_F(ImcfgOrg, WrongWordsGiveTheUsageAndHelpIsOnEveryLevel) {
    for (std::vector<std::string> words : {std::vector<std::string>{"enterprise"},
                                           {"enterprise", "print"},
                                           {"enterprise", "save", "--qq"},
                                           {"groups", "list", "--yes"},
                                           {"groups", "handover", "x"},
                                           {"users", "find", "x"}}) {
        auto r = Run(words);
        EXPECT_EQ(r.exitCode, 1) << words[0];
        EXPECT_EQ(r.err.rfind("usage:\n", 0), 0u) << r.err;
    }
    for (const char* group : {"enterprise", "groups", "users"}) {
        auto help = Run({group, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.out.rfind(std::string("usage:\n  ") + group, 0), 0u) << help.out;
    }
}
