/*
 * Runs imcfg's login, admin password and members online commands on a copy of the sample
 * installation whose database settings point at the test server. Every test gets a new copy, but
 * the database is shared, so TearDown sets the admin password back for the next test. Failures are
 * expected on stderr as "imcfg: " plus the command's message, with exit code 1.
 */
#include "support/DbTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::RunImcfg;

namespace {

class ImcfgAdmin : public ::testing::Test {
protected:
    // The assertion stops SetUp if TestServer fails. PointDbConfigAt then aims the copy at that
    // server, and root must be set before any command runs.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(server = testsupport::TestServer());
        testsupport::PointDbConfigAt(server);
        root = install.appServer();
    }
    // The old password given is the value the tests change it to. When no test changed it, the
    // command fails on the old password, the password stays as it was, and the result is not
    // checked.
    void TearDown() override {
        // Back to the sample password, whatever a test changed.
        RunImcfg({"--root", root, "admin", "password", "admin", "Zz9", "tulip482", "tulip482"});
    }

    testsupport::SampleInstall install;
    testsupport::TestDbServer server;
    // The app-server folder of install, passed as --root to every command.
    std::string root;
};

} // namespace

TEST_F(ImcfgAdmin, LoginPrintsOkOrTheSignInMessage) {
    auto ok = RunImcfg({"--root", root, "login", "admin", "tulip482"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(ok.out, "ok\n");
    // One case per refusal: an unknown user, a wrong password, an account that is not a super
    // administrator, and a name of only a space, which counts as empty.
    struct Case {
        const char* name;
        const char* password;
        const char* message;
    } cases[] = {
        {"ghost", "x", "用户不存在"},
        {"admin", "nope", "密码不正确"},
        {"lina", "284713", "您不是超级管理员帐户"},
        {" ", "x", "请您输入用户名"},
    };
    for (const auto& c : cases) {
        auto r = RunImcfg({"--root", root, "login", c.name, c.password});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.err, std::string("imcfg: ") + c.message + "\n");
    }
}

TEST_F(ImcfgAdmin, PasswordsGivenAsADashComeFromStandardInputInTheirOrder) {
    // The trailing CR LF is dropped from the line read, so the password matches.
    auto in = RunImcfg({"--root", root, "login", "admin", "-"}, "tulip482\r\n");
    EXPECT_EQ(in.exitCode, 0) << in.err;
    EXPECT_EQ(in.out, "ok\n");
    auto wrong = RunImcfg({"--root", root, "login", "admin", "-"}, "nope\n");
    EXPECT_EQ(wrong.err, "imcfg: 密码不正确\n");
    // With no input at all the command fails, and the message mentions standard input.
    auto none = RunImcfg({"--root", root, "login", "admin", "-"}, "");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("standard input"), std::string::npos) << none.err;

    // Old from the command line, new and confirmation from two lines of input.
    auto change =
        RunImcfg({"--root", root, "admin", "password", "admin", "tulip482", "-", "-"}, "Zz9\nZz9\n");
    EXPECT_EQ(change.exitCode, 0) << change.err;
    EXPECT_EQ(RunImcfg({"--root", root, "login", "admin", "Zz9"}).out, "ok\n");
    // All three passwords come from input in order, so the second and third lines disagree and the
    // mismatch message wins.
    auto mismatch = RunImcfg({"--root", root, "admin", "password", "admin", "-", "-", "-"}, "Zz9\nA1\nB1\n");
    EXPECT_EQ(mismatch.err, "imcfg: 两次输入的新密码不一致\n");
}

// Each case is correct in every check before its fault, so the message shows which check runs at
// that point.
TEST_F(ImcfgAdmin, PasswordChangeChecksInTheDialogsOrder) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"admin", "", "a1", "a1"}, "请您输入旧密码"},
        {{"admin", "bad", "a1", "a1"}, "您输入的旧密码不正确"},
        {{"admin", "tulip482", "", "a1"}, "请您输入新密码"},
        {{"admin", "tulip482", "Zz9", "zz9"}, "两次输入的新密码不一致"},
        {{"admin", "tulip482", "a b", "a b"}, "注：密码只能为字母或数字，区分大小写。"},
        {{"zhangwei", "284713", "a1", "a1"}, "您不是超级管理员帐户"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--root", root, "admin", "password"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunImcfg(args);
        EXPECT_EQ(r.exitCode, 1) << c.message;
        EXPECT_EQ(r.err, std::string("imcfg: ") + c.message + "\n");
    }
    // A successful change prints its message line before the usual "ok".
    auto changed = RunImcfg({"--root", root, "admin", "password", "admin", "tulip482", "Zz9", "Zz9"});
    EXPECT_EQ(changed.exitCode, 0) << changed.err;
    EXPECT_EQ(changed.out, "[服务器管理] 恭喜您，修改密码成功！\nok\n");
    EXPECT_EQ(RunImcfg({"--root", root, "login", "admin", "Zz9"}).out, "ok\n");
}

// db save points the settings at a free loopback port where nothing listens. The save itself
// succeeds, and only the login reports the database message.
TEST_F(ImcfgAdmin, AnUnreachableDatabaseIsReported) {
    auto r = RunImcfg({"--root", root, "db", "save", "127.0.0.1",
                       std::to_string(testsupport::FreeLoopbackPort()), server.user, server.password});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto login = RunImcfg({"--root", root, "login", "admin", "tulip482"});
    EXPECT_EQ(login.exitCode, 1);
    EXPECT_NE(login.err.find("当前数据库服务不正常，请检查！"), std::string::npos);
}

TEST_F(ImcfgAdmin, MembersOnlineListsThemWithTheRate) {
    auto r = RunImcfg({"--root", root, "members", "online"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // rfind at position 0 tests that the output starts with the administrator's row.
    EXPECT_EQ(r.out.rfind("系统管理员\t", 0), 0u) << r.out;
    // 3 online out of 5 members gives the 60% rate.
    EXPECT_NE(r.out.find("\n当前在线：3人  总成员数：5人\n成员在线率: 60%\n"), std::string::npos) << r.out;
}
