/*
 * Exercises administrator sign-in, the sign-in and password dialogs, automatic sign-in, the guide
 * check, the account notice file and the password hashing mode against the sample database reached
 * through the root. The fixture attaches a fake UI, so posted messages and opened dialogs can be
 * inspected, and a scripted prompter records each message box. Tests change the user table, guide
 * rows and server port directly. TearDown renames the user table back if a test left it renamed,
 * resets the administrator's passwords and removes users with PID 9000 or above, so each test
 * starts from the same rows.
 */
#include "core/org/AdminAccount.h"
#include "core/app/ProcessState.h"
#include "core/app/SuiteCommon.h"
#include "core/app/TIMRoot.h"
#include "core/config/IniFile.h"
#include "core/db/TEntity.h"
#include "core/org/AccountNotice.h"
#include "core/org/LoginDialogController.h"
#include "core/org/PasswordDialogController.h"
#include "core/org/PasswordMode.h"
#include "platform/Files.h"

#include "support/DbTestSupport.h"
#include "support/FakeRootUi.h"
#include "support/RootDbTest.h"
#include "support/ScriptedPrompter.h"
#include <cstdio>

#include <gtest/gtest.h>

using namespace core;
using testsupport::ScriptedPrompter;

namespace {

// A sample installation on the test server, with the root connected and the current account loaded.
class AdminAccountTest : public testsupport::RootDbTest {
protected:
    // Set in the constructor because gtest builds the fixture before SetUp runs, so the base
    // fixture already sees the flag; the tests below read ui.posted and ui.dialogs.
    AdminAccountTest() { attachUi = true; }
    void TearDown() override {
        if (root) {
            // Renamed back first because the password reset and the delete below both need t_user
            // under its own name. A test that stops between its two renames would otherwise leave
            // the table away for every later test.
            if (userTableAway)
                Exec("rename table t_user_away to t_user");
            // Tests store a new or digested password for PID 1; both columns go back to the plain
            // sample value so later sign-ins in other tests succeed.
            Exec("update t_user set Password = 'tulip482', IMPassword = 'tulip482' where PID = 1");
            // PIDs from 9000 up are the tests' own inserts, such as the duplicate login name
            // below.
            Exec("delete from t_user where PID >= 9000");
        }
        RootDbTest::TearDown();
    }
    bool Exec(const std::string& sql) {
        // Connects before every statement because some tests disconnect the directory or point it
        // at a dead port. False covers both a failed connect and a failed statement.
        return root->Directory().Connect() && root->Directory().Exec().ExecSql(sql);
    }
    // True only between a test's rename of t_user and its rename back, so TearDown knows whether
    // to undo it.
    bool userTableAway = false;
    std::string StoredPassword() {
        // Column 0 of this query's result is read back through root->Entity(), so this query must
        // be the last one run before ReadValue.
        root->Directory().Exec().Query("select Password from t_user where PID = 1");
        return root->Entity().ReadValue(0);
    }
};

} // namespace

// The failures run first, against the state the fixture loaded, and each must fail with its own
// message and post nothing. The two quote-laden inputs expect the same messages as a plain unknown
// login and a plain wrong password, so quotes in either field do not widen the lookup.
TEST_F(AdminAccountTest, SignInChecksLoginPasswordAndSuperFlagInOrder) {
    EXPECT_EQ(CurrentSignIn().accountId, "1");
    struct Case {
        const char* login;
        const char* password;
        const char* message;
    } cases[] = {
        {"nobody", "tulip482", "用户不存在"},           {"admin", "wrong", "密码不正确"},
        {"zhangwei", "284713", "您不是超级管理员帐户"}, {"admin' or '1'='1", "x", "用户不存在"},
        {"admin", "x' or '1'='1", "密码不正确"},
    };
    for (const auto& c : cases) {
        SignInResult r = SignIn(*root, c.login, c.password);
        EXPECT_FALSE(r.ok) << c.login;
        EXPECT_EQ(r.message, c.message) << c.login << "/" << c.password;
    }
    // Failed sign-ins post no UI message; only the successful one below posts anything.
    EXPECT_TRUE(ui.posted.empty());

    SignInResult ok = SignIn(*root, "admin", "tulip482");
    ASSERT_TRUE(ok.ok);
    const SignInState& s = CurrentSignIn();
    EXPECT_EQ(s.adminUserId, "1");
    EXPECT_EQ(s.adminName, "系统管理员");
    EXPECT_EQ(s.adminLoginName, "admin");
    EXPECT_EQ(s.adminSuperFlag, 1);
    EXPECT_FALSE(s.enterpriseName.empty());
    EXPECT_FALSE(s.domain.empty());
    // Exactly one message is posted after success: the header refresh, with argument 0.
    EXPECT_EQ(ui.posted, (std::vector<std::pair<int, int>>{{MSG_REFRESH_HEADER, 0}}));
}

// A second row with the same login name makes the lookup ambiguous. Even with the right password
// the test expects the unknown-user message rather than a sign-in as either row.
TEST_F(AdminAccountTest, ALoginNameThatExistsTwiceIsNotFound) {
    ASSERT_TRUE(Exec("insert into t_user (PID, AccountID, LoginName, Password, superadmin) "
                     "values (9001, 1, 'admin', 'tulip482', 1)"));
    EXPECT_EQ(SignIn(*root, "admin", "tulip482").message, "用户不存在");
}

TEST_F(AdminAccountTest, LoginDialogDigestsThePasswordWhenPasswordsAreHashed) {
    LoginDialogController dialog(*root);
    // Input is trimmed before the blank checks, so two spaces count as no login name and one space
    // as no password; each failure moves focus to its own field.
    EXPECT_FALSE(dialog.Submit("  ", "x"));
    EXPECT_EQ(dialog.message, "请您输入用户名");
    EXPECT_EQ(dialog.focus, LoginField::LoginName);
    EXPECT_FALSE(dialog.Submit("admin", " "));
    EXPECT_EQ(dialog.message, "请您输入密码");
    EXPECT_EQ(dialog.focus, LoginField::Password);

    // With hashed mode on, the dialog hashes what is typed before comparing. Typing the stored
    // digest therefore fails. The plain password, with its surrounding spaces trimmed, succeeds
    // and clears the message.
    ASSERT_TRUE(Exec("update t_user set Password = md5('tulip482') where PID = 1"));
    root->SetPasswordsHashed(true);
    EXPECT_FALSE(dialog.Submit("admin", MD5("tulip482"))); // the digest itself is not the password
    EXPECT_EQ(dialog.message, "密码不正确");
    EXPECT_EQ(dialog.colour, MessageColour::Error);
    EXPECT_TRUE(dialog.Submit(" admin ", " tulip482 "));
    EXPECT_TRUE(CurrentSignIn().signedIn);
    EXPECT_EQ(dialog.message, "");
}

// The checks run in a fixed order: old password given, old password right, new given, confirmation
// given, confirmation equal. The first failure sets the message and focus. The comparison is
// case-sensitive (Abc123 against abc123 fails). No failing case shows a box or changes the stored
// password.
TEST_F(AdminAccountTest, PasswordDialogChecksInOrderAndStoresTheNewPassword) {
    ASSERT_TRUE(SignIn(*root, "admin", "tulip482").ok);
    PasswordDialogController dialog(*root);
    EXPECT_EQ(dialog.AccountLine(), "当前帐号: admin");
    struct Case {
        const char* oldPassword;
        const char* newPassword;
        const char* confirm;
        const char* message;
        PasswordField focus;
    } cases[] = {
        {"", "", "", "请您输入旧密码", PasswordField::Old},
        {"wrong", "", "", "您输入的旧密码不正确", PasswordField::Old},
        {"tulip482", "", "", "请您输入新密码", PasswordField::New},
        {"tulip482", "Abc123", " ", "请再次输入您的新密码", PasswordField::Confirm},
        {"tulip482", "Abc123", "abc123", "两次输入的新密码不一致", PasswordField::Confirm},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(dialog.Submit(c.oldPassword, c.newPassword, c.confirm));
        EXPECT_EQ(dialog.message, c.message);
        EXPECT_EQ(dialog.focus, c.focus) << c.message;
    }
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(StoredPassword(), "tulip482");

    // Spaces around the old and new passwords are trimmed before comparing and storing, so 'Abc123
    // ' matches the confirmation and 'Abc123' is stored.
    ASSERT_TRUE(dialog.Submit(" tulip482", "Abc123 ", "Abc123"));
    EXPECT_EQ(StoredPassword(), "Abc123");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "服务器管理");
    EXPECT_EQ(prompter.shown[0].text, "恭喜您，修改密码成功！");

    // Hashed passwords: the database receives digests.
    root->SetPasswordsHashed(true);
    // The stored value is made a digest so the old-password check passes in hashed mode; the new
    // password is then stored as its digest, not as typed.
    ASSERT_TRUE(Exec("update t_user set Password = md5('Abc123') where PID = 1"));
    ASSERT_TRUE(dialog.Submit("Abc123", "Xyz789", "Xyz789"));
    EXPECT_EQ(StoredPassword(), MD5("Xyz789"));
}

TEST_F(AdminAccountTest, AutoSignInSignsTheBuiltInAdministratorIn) {
    // Clears the process-wide sign-in state first, so AutoSignIn must load administrator 1 and
    // account 1 on its own.
    ResetSignIn();
    ASSERT_TRUE(AutoSignIn(*root));
    EXPECT_TRUE(CurrentSignIn().signedIn);
    EXPECT_EQ(CurrentSignIn().adminUserId, "1");
    EXPECT_EQ(CurrentSignIn().accountId, "1");
    EXPECT_FALSE(GuideMode()); // the sample's OrgMgr guide index is 2
}

// After a normal sign-in only the signedIn flag is cleared, and the administrator fields stay
// filled. With t_user renamed away the reload fails. The test expects AutoSignIn to clear
// adminUserId rather than keep the earlier values.
TEST_F(AdminAccountTest, AutoSignInFailsWhenTheAdministratorCannotBeReadAfterAnEarlierSignIn) {
    ASSERT_TRUE(SignIn(*root, "admin", "tulip482").ok);
    CurrentSignIn().signedIn = false;
    ASSERT_TRUE(Exec("rename table t_user to t_user_away"));
    userTableAway = true;
    EXPECT_FALSE(AutoSignIn(*root));
    EXPECT_FALSE(CurrentSignIn().signedIn);
    EXPECT_EQ(CurrentSignIn().adminUserId, "");
    ASSERT_TRUE(Exec("rename table t_user_away to t_user"));
    userTableAway = false;
}

// A guide is needed while the OrgMgr row's GuideIndex is below 2 or the row is missing.
// Re-inserting it with 2 turns the need off and leaves the sample as it was.
TEST_F(AdminAccountTest, GuideIsNeededBelowIndexTwoOrWithoutItsRow) {
    EXPECT_FALSE(root->IsGuideNeeded());
    ASSERT_TRUE(Exec("update t_guidemodule set GuideIndex = 1 where GuideModuleName = 'OrgMgr'"));
    EXPECT_TRUE(root->IsGuideNeeded());
    ASSERT_TRUE(Exec("delete from t_guidemodule where GuideModuleName = 'OrgMgr'"));
    EXPECT_TRUE(root->IsGuideNeeded());
    ASSERT_TRUE(Exec("insert into t_guidemodule (GuideModuleName, GuideIndex) values ('OrgMgr', 2)"));
    EXPECT_FALSE(root->IsGuideNeeded());
}

TEST_F(AdminAccountTest, DialogsAreNotOpenedWhileTheServerIsUnreachable) {
    // Nothing listens on a free loopback port, so the server check before each dialog fails.
    root->ConfigDB().Port = std::to_string(testsupport::FreeLoopbackPort());
    EXPECT_FALSE(root->OpenSignInDialog());
    // OpenPasswordDialog returns nothing, so only the prompter shows its refusal.
    root->OpenPasswordDialog();
    EXPECT_TRUE(ui.dialogs.empty());
    // Two identical warning boxes, one per refused dialog, and no dialog opened.
    ASSERT_EQ(prompter.shown.size(), 2u);
    for (const auto& box : prompter.shown) {
        EXPECT_EQ(box.title, "服务器管理");
        EXPECT_EQ(box.text, "当前数据库服务不正常，请检查！");
        EXPECT_EQ(box.icon, PromptIcon::Warning);
    }
    root->ConfigDB().Port = server.port;
    // The fake UI answers the dialog with true, and OpenSignInDialog passes that answer back.
    ui.dialogAnswer = true;
    EXPECT_TRUE(root->OpenSignInDialog());
    EXPECT_EQ(ui.dialogs, std::vector<DialogId>{DialogId::SignIn});
}

// The test expects the update-failure message, not an old-password message. So the checks before
// the update pass with the directory disconnected and the port dead, and only the statement itself
// fails.
TEST_F(AdminAccountTest, AFailedPasswordStatementIsReported) {
    ASSERT_TRUE(SignIn(*root, "admin", "tulip482").ok);
    root->Directory().Disconnect();
    root->ConfigDB().Port = std::to_string(testsupport::FreeLoopbackPort());
    PasswordDialogController dialog(*root);
    EXPECT_FALSE(dialog.Submit("tulip482", "Abc123", "Abc123"));
    EXPECT_EQ(dialog.message, "修改密码失败！请检查数据库连接是否正确。");
    root->ConfigDB().Port = server.port;
}

// In guide mode, closing the notice posts guide page 1. It also writes the administrator's login
// notice to the given folder as GBK text with CRLF line ends. The folder path is used as a prefix,
// so it ends with a separator.
TEST_F(AdminAccountTest, AccountNoticeIsSavedOnTheDesktopInGbk) {
    testsupport::TempDir desktop;
    SetGuideMode(true);
    CloseAccountNotice(*root, desktop.path());
    EXPECT_EQ(ui.posted, (std::vector<std::pair<int, int>>{{MSG_GUIDE_PAGE, 1}}));
    std::string saved = testsupport::ReadFile(desktop.path() + "Velto超级管理员账户及说明.txt");
    EXPECT_EQ(saved, testsupport::Gbk("系统为您分配超级管理员：\r\n账号：admin   密码：tulip482\r\n"
                                      "您可以使用此帐号登录客户端，然后进入“企业管理”\r\n"
                                      "后台，创建组织架构及成员帐号。\r\n"));
    // Writing into a folder that does not exist fails quietly and the call still returns normally.
    CloseAccountNotice(*root, desktop.path() + "missing/"); // nothing saved, nothing thrown
}

// The PwdType guide row drives hashed mode: present with GuideIndex 1 turns it on, missing turns
// it off. ApplyPasswordMode copies the mode into the root flag, into the MD5Enable key of the
// template and client .inf files, and into the md5_login line of the web config. A client file
// that does not exist stays absent.
TEST_F(AdminAccountTest, PasswordModeFollowsTheDatabaseIntoTheClientFilesAndTheFlag) {
    const std::string templ = install.appServer() + "ConfigModel/IMServerCfg.inf";
    const std::string client = install.appServer() + "xampp/htdocs/uc/www/update/IMServerCfg.inf";
    const std::string wlan = install.appServer() + "xampp/htdocs/uc/www/update/IMServerCfgWlan.inf";
    std::remove(wlan.c_str());
    ASSERT_TRUE(Exec("delete from t_guidemodule where GuideModuleName = 'PwdType'"));
    ASSERT_TRUE(Exec("insert into t_guidemodule (GuideModuleName, GuideIndex) values ('PwdType', 1)"));
    ASSERT_TRUE(ApplyPasswordMode(*root));
    EXPECT_TRUE(root->PasswordsHashed());
    EXPECT_TRUE(ReadPasswordMode(*root));
    EXPECT_EQ(ReadIniValue(templ, "MD5Login", "MD5Enable"), "1");
    EXPECT_EQ(ReadIniValue(client, "MD5Login", "MD5Enable"), "1");
    EXPECT_FALSE(platform::FileExists(wlan)); // a missing file is not created
    // Returns the text from md5_login to the end of that line, or an empty string when the key is
    // missing, so the finds below look only at that line's value.
    auto md5Line = [&] {
        std::string php =
            testsupport::ReadFile(install.appServer() + "xampp/htdocs/uc/app/config/config.php");
        size_t at = php.find("md5_login");
        return at == std::string::npos ? std::string() : php.substr(at, php.find('\n', at) - at);
    };
    EXPECT_NE(md5Line().find("true"), std::string::npos) << md5Line();

    ASSERT_TRUE(Exec("delete from t_guidemodule where GuideModuleName = 'PwdType'"));
    ASSERT_TRUE(ApplyPasswordMode(*root));
    EXPECT_FALSE(root->PasswordsHashed());
    EXPECT_EQ(ReadIniValue(templ, "MD5Login", "MD5Enable"), "0");
    EXPECT_EQ(ReadIniValue(client, "MD5Login", "MD5Enable"), "0");
    EXPECT_NE(md5Line().find("false"), std::string::npos) << md5Line();

    // Without a database nothing changes.
    root->SetPasswordsHashed(true);
    // With no reachable database the call returns false. The flag, set true just above, stays
    // true, and the files keep the 0 written by the previous step.
    root->Directory().Disconnect();
    root->ConfigDB().Port = std::to_string(testsupport::FreeLoopbackPort());
    EXPECT_FALSE(ApplyPasswordMode(*root));
    EXPECT_TRUE(root->PasswordsHashed());
    EXPECT_EQ(ReadIniValue(templ, "MD5Login", "MD5Enable"), "0");
    root->ConfigDB().Port = server.port;
}
