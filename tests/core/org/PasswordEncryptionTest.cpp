/*
 * Tests encrypting, decrypting and resetting every user's passwords in the sample database, the
 * follow-up that writes the MD5 state into the client configuration files, and the page controller
 * that asks, runs and reports these changes. The fixture takes a snapshot of each user's Password
 * and IMPassword and of the PwdType row in SetUp, and TearDown writes them back. Failures are
 * produced by renaming t_guidemodule, so that the second statement of a change fails, or by
 * pointing the database port at a free loopback port. Questions are answered by a
 * ScriptedPrompter, and the sign-in state, which the tests read through CurrentSignIn, is reset
 * before and after each test.
 */
#include "core/org/PasswordEncryption.h"
#include "core/app/ProcessState.h"
#include "core/app/SuiteCommon.h"
#include "core/app/TIMRoot.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/db/SqlQuote.h"
#include "core/db/TEntity.h"
#include "core/org/AdminAccount.h"
#include "core/org/LoginDialogController.h"
#include "core/org/PasswordEncodeController.h"
#include "core/org/PasswordMode.h"
#include "platform/Files.h"

#include "support/DbTestSupport.h"
#include "support/FakeRootUi.h"
#include "support/ScriptedPrompter.h"

#include <cstdio>
#include <map>
#include <utility>

#include <gtest/gtest.h>

using namespace core;
using testsupport::ScriptedPrompter;

namespace {

using Passwords = std::map<std::string, std::pair<std::string, std::string>>; // PID: Password, IMPassword

// A sample installation on the test server. Every test gets the sample's passwords and PwdType row
// back afterwards, whatever it changed.
class PasswordEncryption : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared first so that a sign-in left over from an earlier test can't change what this
        // one sees.
        ResetSignIn();
        // Wrapping the call lets a fatal failure inside the helper stop SetUp before anything
        // depends on the server.
        ASSERT_NO_FATAL_FAILURE(server = testsupport::TestServer());
        testsupport::PointDbConfigAt(server);
        root = std::make_unique<TIMRoot>(prompter);
        root->AttachUi(&ui);
        root->ConfigureFactories();
        ASSERT_TRUE(root->ConnectDirectory());
        root->LoadCurrentAccount();
        // The snapshot has to be taken before any test changes the passwords; an empty map would
        // leave TearDown nothing to restore, so the test stops.
        samplePasswords = StoredPasswords();
        ASSERT_FALSE(samplePasswords.empty());
        samplePwdType = PwdTypeRow();
        // The admin PID tells ExpectDefaultPasswords which user must get the admin default instead
        // of the member default.
        ASSERT_TRUE(root->Directory().Exec().Query("select PID from t_user where LoginName = 'admin'"));
        adminPid = root->Entity().ReadValue(0);
    }
    void TearDown() override {
        // Root is null when SetUp stopped before creating it, and then there is nothing to
        // restore.
        if (!root)
            return;
        // The port goes back first, because a test may have left the database unreachable and
        // every restore below needs a connection.
        root->ConfigDB().Port = server.port;
        // The table has to come back before the PwdType row is restored, since that row lives in
        // it.
        if (tableAway)
            Exec("rename table t_guidemodule_away to t_guidemodule");
        // Each user gets back both snapshot values by PID; the stored text is quoted with sql::Q,
        // while the PID goes into the statement unquoted.
        for (const auto& [pid, stored] : samplePasswords)
            Exec("update t_user set Password = " + sql::Q(stored.first) +
                 ", IMPassword = " + sql::Q(stored.second) + " where PID = " + pid);
        // Deleting and then inserting leaves exactly the sample's row, or no row, whether the test
        // inserted, updated or removed it.
        Exec("delete from t_guidemodule where GuideModuleName = 'PwdType'");
        if (!samplePwdType.empty())
            Exec("insert into t_guidemodule (GuideModuleName, GuideIndex) values ('PwdType', " +
                 samplePwdType + ")");
        ResetSignIn();
    }

    // Connects before every statement and returns false if either the connection or the statement
    // fails.
    bool Exec(const std::string& sql) {
        return root->Directory().Connect() && root->Directory().Exec().ExecSql(sql);
    }
    // Returns an empty map when the connection or the query fails; the map is keyed by PID text,
    // so two snapshots compare equal only if every user's two values match.
    Passwords StoredPasswords() {
        Passwords stored;
        if (!root->Directory().Connect() ||
            !root->Directory().Exec().Query("select PID, Password, IMPassword from t_user order by PID"))
            return stored;
        // The rows are read from the shared query object that the Query call above filled, and it
        // is closed afterwards.
        MySqlQuery& q = root->Db().Module().UniQuery_MySql;
        for (int row = 0; row < q.RecordCount(); ++row)
            stored[q.Text(row, 0)] = {q.Text(row, 1), q.Text(row, 2)};
        q.Close();
        return stored;
    }
    // GuideIndex of the PwdType row; "" without the row.
    std::string PwdTypeRow() {
        // The connect result isn't checked here; only the query's result decides between the value
        // and "?", so a failed query never reads as a missing row.
        root->Directory().Connect();
        if (!root->Directory().Exec().Query(
                "select GuideIndex from t_guidemodule where GuideModuleName = 'PwdType'"))
            return "?";
        return root->Entity().ReadValue(0);
    }
    // Every user has the default password: "admin" tulip482, everybody else 284713.
    void ExpectDefaultPasswords() {
        // Both columns are compared with the plain default text, because decrypting and resetting
        // store plain passwords.
        for (const auto& [pid, stored] : StoredPasswords()) {
            const char* expected = pid == adminPid ? "tulip482" : "284713";
            EXPECT_EQ(stored.first, expected) << pid;
            EXPECT_EQ(stored.second, expected) << pid;
        }
    }
    // Distinct plain passwords, so that a digest shows whose text it was made of.
    void GiveEveryUserOwnPasswords() {
        // For PID 7 this stores Password 'pw7' and IMPassword 'im7', so each digest can be matched
        // to its own user and column.
        for (const auto& [pid, stored] : samplePasswords)
            ASSERT_TRUE(Exec("update t_user set Password = 'pw" + pid + "', IMPassword = 'im" + pid +
                             "' where PID = " + pid));
    }
    // The directory's guide table disappears, so that the second statement of a change fails.
    void TakeGuideTableAway() {
        ASSERT_TRUE(Exec("rename table t_guidemodule to t_guidemodule_away"));
        // Set only after a successful rename, so TearDown renames the table back only when it is
        // really away.
        tableAway = true;
    }
    void BringGuideTableBack() {
        ASSERT_TRUE(Exec("rename table t_guidemodule_away to t_guidemodule"));
        tableAway = false;
    }
    void MakeDatabaseUnreachable() {
        // Disconnecting first makes the next Connect use the new port, where nothing listens.
        root->Directory().Disconnect();
        root->ConfigDB().Port = std::to_string(testsupport::FreeLoopbackPort());
    }
    // Paths are relative to the sample installation's application server folder.
    std::string File(const std::string& relative) const { return install.appServer() + relative; }
    std::string Md5Enable(const std::string& relative) const {
        return ReadIniValue(File(relative), "MD5Login", "MD5Enable");
    }
    std::string ConfigPhpMd5Line() const {
        std::string php = testsupport::ReadFile(File("xampp/htdocs/uc/app/config/config.php"));
        size_t at = php.find("md5_login");
        // Returns the text from "md5_login" to the end of its line, or "" when the key is absent;
        // with no newline after it, find gives npos and substr takes the rest of the file.
        return at == std::string::npos ? std::string() : php.substr(at, php.find('\n', at) - at);
    }

    // The template that the page reads its state from, and two client files, all relative to the
    // application server folder.
    static constexpr const char* kTemplate = "ConfigModel/IMServerCfg.inf";
    static constexpr const char* kClient = "xampp/htdocs/uc/www/update/IMServerCfg.inf";
    static constexpr const char* kWlan = "xampp/htdocs/uc/www/update/IMServerCfgWlan.inf";

    testsupport::SampleInstall install;
    testsupport::TestDbServer server;
    ScriptedPrompter prompter;
    testsupport::FakeRootUi ui;
    std::unique_ptr<TIMRoot> root;
    Passwords samplePasswords;
    std::string samplePwdType;
    std::string adminPid;
    bool tableAway = false;
};

} // namespace

TEST_F(PasswordEncryption, EncryptingTurnsEveryPasswordIntoTheDigestOfItsText) {
    ASSERT_NO_FATAL_FAILURE(GiveEveryUserOwnPasswords());
    const Passwords before = StoredPasswords();
    // The sample has no PwdType row, so this also checks that encrying inserts one.
    ASSERT_EQ(PwdTypeRow(), "");
    ASSERT_TRUE(EncryptAll(*root));
    const Passwords after = StoredPasswords();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [pid, plain] : before) {
        // Each column is digested from its own text, so Password and IMPassword of one user get
        // different digests here.
        EXPECT_EQ(after.at(pid).first, MD5(plain.first)) << pid;
        EXPECT_EQ(after.at(pid).second, MD5(plain.second)) << pid;
        // An MD5 digest in hex is 32 characters, and only lowercase hex digits are expected.
        EXPECT_EQ(after.at(pid).first.size(), 32u);
        EXPECT_EQ(after.at(pid).first.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
    EXPECT_EQ(PwdTypeRow(), "1"); // inserted
    EXPECT_TRUE(ReadPasswordMode(*root));
}

TEST_F(PasswordEncryption, EncryptingSetsAnExistingPwdTypeRowToOne) {
    // A row with 0 exists beforehand; encrypting must update it to 1 and not add a second row, so
    // the count below stays 1.
    ASSERT_TRUE(Exec("insert into t_guidemodule (GuideModuleName, GuideIndex) values ('PwdType', 0)"));
    ASSERT_TRUE(EncryptAll(*root));
    EXPECT_EQ(PwdTypeRow(), "1");
    root->Directory().Exec().Query("select count(*) from t_guidemodule where GuideModuleName = 'PwdType'");
    EXPECT_EQ(root->Entity().ReadFirstInt(), 1);
}

TEST_F(PasswordEncryption, AfterEncryptingTheSignInDigestsTheTypedPassword) {
    ASSERT_TRUE(EncryptAll(*root));
    LoginDialogController login(*root);
    // EncryptAll changes only the database; while the root's hashed flag is false the typed text
    // is compared unchanged with the stored digest.
    EXPECT_FALSE(login.Submit("admin", "tulip482")); // the flag still says plain text
    root->SetPasswordsHashed(true);
    EXPECT_TRUE(login.Submit("admin", "tulip482"));
    EXPECT_TRUE(CurrentSignIn().signedIn);
}

TEST_F(PasswordEncryption, DecryptingAndResettingGiveEveryUserTheDefaultPassword) {
    // Both changes run through the same round; each round first gives every user own passwords and
    // encrypts them, so both start from the same digested state.
    for (bool (*change)(TIMRoot&) : {&DecryptAll, &ResetAll}) {
        ASSERT_NO_FATAL_FAILURE(GiveEveryUserOwnPasswords());
        ASSERT_TRUE(EncryptAll(*root));
        ASSERT_EQ(PwdTypeRow(), "1");
        ASSERT_TRUE(change(*root));
        // A digest can't be turned back into its text, so decrypting ends with the defaults just
        // as resetting does.
        ExpectDefaultPasswords();
        EXPECT_EQ(PwdTypeRow(), "");
        EXPECT_FALSE(ReadPasswordMode(*root));
        EXPECT_TRUE(SignIn(*root, "admin", "tulip482").ok);
    }
}

TEST_F(PasswordEncryption, ResettingPlainPasswordsWorksWithoutAPwdTypeRow) {
    ASSERT_NO_FATAL_FAILURE(GiveEveryUserOwnPasswords());
    // Resetting plain passwords must succeed even though there is no PwdType row to delete.
    ASSERT_TRUE(ResetAll(*root));
    ExpectDefaultPasswords();
    EXPECT_EQ(PwdTypeRow(), "");
}

TEST_F(PasswordEncryption, AFailedSecondStatementRollsTheWholeChangeBack) {
    ASSERT_NO_FATAL_FAILURE(GiveEveryUserOwnPasswords());
    const Passwords plain = StoredPasswords();
    ASSERT_NO_FATAL_FAILURE(TakeGuideTableAway());
    // EncryptAll digests the passwords first and then fails at the PwdType step; the unchanged
    // snapshot shows that the digesting was rolled back with it.
    EXPECT_FALSE(EncryptAll(*root)); // the passwords were digested before the PwdType step failed
    EXPECT_EQ(StoredPasswords(), plain);
    ASSERT_NO_FATAL_FAILURE(BringGuideTableBack());

    ASSERT_TRUE(EncryptAll(*root));
    const Passwords digests = StoredPasswords();
    ASSERT_NO_FATAL_FAILURE(TakeGuideTableAway());
    // Decrypt and reset fail the same way with the table gone, and the digests stay as they were.
    EXPECT_FALSE(DecryptAll(*root));
    EXPECT_FALSE(ResetAll(*root));
    EXPECT_EQ(StoredPasswords(), digests);
    ASSERT_NO_FATAL_FAILURE(BringGuideTableBack());
    EXPECT_EQ(PwdTypeRow(), "1");
    // The failed statement is expected to be recorded in KVDebug.log in the application server
    // folder.
    EXPECT_NE(testsupport::ReadFile(File("KVDebug.log")).find("ExecSQL Exception"), std::string::npos);
}

TEST_F(PasswordEncryption, WithoutTheDefaultPasswordsInTheSettingsNothingIsReset) {
    ASSERT_NO_FATAL_FAILURE(GiveEveryUserOwnPasswords());
    const Passwords own = StoredPasswords();
    // Each default password setting is blanked in turn while the other stays set; without either
    // one, reset and decrypt fail before touching any password.
    for (const cfg::ConfigKey* key : {&cfg::InitialAdminPassword, &cfg::DefaultMemberPassword}) {
        const std::string kept = ReadConfig(*key);
        ASSERT_TRUE(WriteConfig(*key, ""));
        EXPECT_FALSE(ResetAll(*root)) << key->key;
        EXPECT_FALSE(DecryptAll(*root)) << key->key;
        EXPECT_EQ(StoredPasswords(), own) << key->key;
        // Restored inside the loop, so the next round tests only its own blank key.
        ASSERT_TRUE(WriteConfig(*key, kept));
    }
    // With both settings back, resetting works again.
    ASSERT_TRUE(ResetAll(*root));
    ExpectDefaultPasswords();
}

TEST_F(PasswordEncryption, NothingChangesWithoutADatabase) {
    MakeDatabaseUnreachable();
    EXPECT_FALSE(EncryptAll(*root));
    EXPECT_FALSE(DecryptAll(*root));
    EXPECT_FALSE(ResetAll(*root));
    // The port is restored before the database is read, to check that nothing was written.
    root->ConfigDB().Port = server.port;
    EXPECT_EQ(StoredPasswords(), samplePasswords);
    EXPECT_EQ(PwdTypeRow(), "");
}

TEST_F(PasswordEncryption, TheFollowUpSignsOutAndWritesTheStateIntoTheClientFiles) {
    // The Wlan file is removed first, to show that the follow-up doesn't create a missing file.
    std::remove(File(kWlan).c_str());
    // The sign-in is faked so that the follow-up's sign-out can be seen.
    CurrentSignIn().signedIn = true;
    ApplyMd5State(*root, true);
    EXPECT_FALSE(CurrentSignIn().signedIn);
    // The sign-out leads to the status page being shown once on the fake UI.
    EXPECT_EQ(ui.statusPageShows, 1);
    EXPECT_TRUE(root->PasswordsHashed());
    EXPECT_EQ(Md5Enable(kTemplate), "1");
    EXPECT_EQ(Md5Enable(kClient), "1");
    EXPECT_FALSE(platform::FileExists(File(kWlan))); // a missing file is not created
    EXPECT_NE(ConfigPhpMd5Line().find("true"), std::string::npos) << ConfigPhpMd5Line();
    EXPECT_TRUE(Md5EnabledInTemplate());

    // The Wlan file is recreated with 1, so that turning the state off has to rewrite it to 0.
    testsupport::WriteFile(File(kWlan), "[MD5Login]\r\nMD5Enable=1\r\n");
    ApplyMd5State(*root, false);
    EXPECT_FALSE(root->PasswordsHashed());
    EXPECT_EQ(Md5Enable(kTemplate), "0");
    EXPECT_EQ(Md5Enable(kClient), "0");
    EXPECT_EQ(Md5Enable(kWlan), "0");
    EXPECT_NE(ConfigPhpMd5Line().find("false"), std::string::npos) << ConfigPhpMd5Line();
    EXPECT_FALSE(Md5EnabledInTemplate());
}

// The template counts as enabled only when [MD5Login] MD5Enable is exactly "1": "true", a missing
// section and a missing file all read as not enabled.
TEST_F(PasswordEncryption, TheTemplateSaysEnabledOnlyWithMd5EnableOne) {
    const std::string templ = File(kTemplate);
    ASSERT_TRUE(WriteIniValue(templ, "MD5Login", "MD5Enable", "1"));
    EXPECT_TRUE(Md5EnabledInTemplate());
    ASSERT_TRUE(WriteIniValue(templ, "MD5Login", "MD5Enable", "true"));
    EXPECT_FALSE(Md5EnabledInTemplate());
    testsupport::WriteFile(templ, "[LDAP]\r\nLDAPAuthEnable=0\r\n");
    EXPECT_FALSE(Md5EnabledInTemplate());
    std::remove(templ.c_str());
    EXPECT_FALSE(Md5EnabledInTemplate());
    // Writing the state doesn't create a missing template, so it still reads as not enabled.
    ApplyMd5State(*root, true);
    EXPECT_FALSE(platform::FileExists(templ));
    EXPECT_FALSE(Md5EnabledInTemplate());
}

// The page's controller, with its questions answered by the script.

TEST_F(PasswordEncryption, ThePageShowsTheTemplatesStateAndEnablesTheMatchingButtons) {
    PasswordEncodeController page(*root);
    // The sample template isn't enabled, so the page shows the plain caption and colour, allows
    // encrypting but not decrypting, and has its group enabled.
    page.OnShow();
    EXPECT_FALSE(page.Encrypted());
    EXPECT_EQ(page.StateCaption(), "MD5加密状态: 未加密");
    EXPECT_EQ(page.StateColour(), 0x008000u);
    EXPECT_TRUE(page.ResetEnabled());
    EXPECT_TRUE(page.EncryptEnabled());
    EXPECT_FALSE(page.DecryptEnabled());
    EXPECT_TRUE(page.GroupEnabled());

    // After the template is set to 1, OnShow reads it again and the buttons swap; resetting stays
    // enabled in both states.
    ASSERT_TRUE(WriteIniValue(File(kTemplate), "MD5Login", "MD5Enable", "1"));
    page.OnShow();
    EXPECT_TRUE(page.Encrypted());
    EXPECT_EQ(page.StateCaption(), "MD5加密状态: 已加密");
    EXPECT_EQ(page.StateColour(), 0x800000u);
    EXPECT_TRUE(page.ResetEnabled());
    EXPECT_FALSE(page.EncryptEnabled());
    EXPECT_TRUE(page.DecryptEnabled());

    // Without the template the page says plain, whatever the database holds.
    ASSERT_TRUE(Exec("insert into t_guidemodule (GuideModuleName, GuideIndex) values ('PwdType', 1)"));
    std::remove(File(kTemplate).c_str());
    page.OnShow();
    EXPECT_EQ(page.StateCaption(), "MD5加密状态: 未加密");
}

TEST_F(PasswordEncryption, CancellingAQuestionChangesNothing) {
    PasswordEncodeController page(*root);
    page.OnShow();
    CurrentSignIn().signedIn = true;
    int changes = 0;
    page.changed = [&] { ++changes; };
    // No answers are scripted yet, and the prompter answers Cancel by default.
    EXPECT_FALSE(page.Encrypt()); // Cancel is the default answer
    prompter.Script({PromptAnswer::Cancel, PromptAnswer::Cancel});
    EXPECT_FALSE(page.ResetPasswords());
    EXPECT_FALSE(page.Decrypt());
    // One question per button, each with OK and Cancel and Cancel as the default answer.
    ASSERT_EQ(prompter.shown.size(), 3u);
    for (const auto& box : prompter.shown) {
        EXPECT_EQ(box.title, "提示");
        EXPECT_EQ(box.buttons, PromptButtons::OkCancel);
        EXPECT_EQ(box.defaultAnswer, PromptAnswer::Cancel);
    }
    EXPECT_EQ(prompter.Texts(),
              (std::vector<std::string>{
                  "您确认将当前的用户密码进行MD5加密?",
                  "您确认将所有用户的密码进行重置(重置后admin密码为tulip482,其他用户为284713)?",
                  "因MD5加密方式不可逆,取消加密后将自动重置所有用户的密码\r\n您确认取消用户密码加密?"}));
    // The changed callback never ran, the sign-in stayed and the database is as the sample left
    // it.
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(CurrentSignIn().signedIn);
    EXPECT_EQ(StoredPasswords(), samplePasswords);
    EXPECT_EQ(PwdTypeRow(), "");
}

TEST_F(PasswordEncryption, EncryptingFromThePageSignsOutAndShowsTheNewState) {
    // A real sign-in, so that the sign-out after encrypting can be seen.
    ASSERT_TRUE(SignIn(*root, "admin", "tulip482").ok);
    PasswordEncodeController page(*root);
    page.OnShow();
    std::vector<bool> groupStates;
    // Records the group state at each callback: false when the work starts, true when it ends.
    page.changed = [&] { groupStates.push_back(page.GroupEnabled()); };
    // Only the question is scripted; the second box is the success message.
    prompter.Script({PromptAnswer::Ok});
    ASSERT_TRUE(page.Encrypt());
    EXPECT_EQ(groupStates, (std::vector<bool>{false, true})); // disabled while working
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].title, "提示");
    EXPECT_EQ(prompter.shown[1].icon, PromptIcon::Information);
    EXPECT_EQ(prompter.shown[1].text, "用户密码MD5加密成功!");
    EXPECT_FALSE(CurrentSignIn().signedIn);
    EXPECT_EQ(ui.statusPageShows, 1);
    EXPECT_TRUE(page.Encrypted());
    EXPECT_FALSE(page.EncryptEnabled());
    EXPECT_TRUE(page.DecryptEnabled());
    EXPECT_TRUE(root->PasswordsHashed());
    EXPECT_EQ(Md5Enable(kTemplate), "1");
    EXPECT_EQ(Md5Enable(kClient), "1");
    EXPECT_EQ(PwdTypeRow(), "1");
    // The administrator signs in again with the former text.
    EXPECT_TRUE(LoginDialogController(*root).Submit("admin", "tulip482"));

    // Cancelling the encryption resets every password.
    prompter.shown.clear();
    prompter.Script({PromptAnswer::Ok});
    ASSERT_TRUE(page.Decrypt());
    EXPECT_EQ(prompter.Texts()[1], "取消用户密码成功!");
    EXPECT_FALSE(CurrentSignIn().signedIn);
    EXPECT_FALSE(page.Encrypted());
    EXPECT_FALSE(root->PasswordsHashed());
    EXPECT_EQ(Md5Enable(kTemplate), "0");
    ExpectDefaultPasswords();
    EXPECT_EQ(PwdTypeRow(), "");
}

TEST_F(PasswordEncryption, ResettingFromThePageKeepsThePlainState) {
    ASSERT_NO_FATAL_FAILURE(GiveEveryUserOwnPasswords());
    CurrentSignIn().signedIn = true;
    PasswordEncodeController page(*root);
    page.OnShow();
    prompter.Script({PromptAnswer::Ok});
    ASSERT_TRUE(page.ResetPasswords());
    // A reset from the page signs out as well, but leaves the page in the plain state.
    EXPECT_EQ(prompter.Texts()[1], "用户密码重置成功(重置后admin密码为tulip482,其他用户为284713)!");
    EXPECT_EQ(prompter.shown[1].icon, PromptIcon::Information);
    EXPECT_FALSE(CurrentSignIn().signedIn);
    EXPECT_FALSE(page.Encrypted());
    ExpectDefaultPasswords();
}

TEST_F(PasswordEncryption, AFailedButtonShowsItsWarningAndKeepsTheStateAndTheSignIn) {
    ASSERT_NO_FATAL_FAILURE(GiveEveryUserOwnPasswords());
    const Passwords plain = StoredPasswords();
    CurrentSignIn().signedIn = true;
    PasswordEncodeController page(*root);
    page.OnShow();
    // With the table away, encrypting and resetting both fail after their questions are answered
    // with Ok.
    ASSERT_NO_FATAL_FAILURE(TakeGuideTableAway());
    prompter.Script({PromptAnswer::Ok, PromptAnswer::Ok});
    EXPECT_FALSE(page.Encrypt());
    EXPECT_FALSE(page.ResetPasswords());
    ASSERT_NO_FATAL_FAILURE(BringGuideTableBack());
    // The template is set to 1 and the page reread, so that Decrypt is enabled; it then fails
    // because the database can't be reached.
    ASSERT_TRUE(WriteIniValue(File(kTemplate), "MD5Login", "MD5Enable", "1"));
    page.OnShow();
    MakeDatabaseUnreachable();
    prompter.Script({PromptAnswer::Ok});
    EXPECT_FALSE(page.Decrypt());
    root->ConfigDB().Port = server.port;

    std::vector<std::string> failures;
    for (const auto& box : prompter.shown) {
        // The questions have OK and Cancel; only the result boxes have a single OK button, so this
        // collects the three failure warnings.
        if (box.buttons != PromptButtons::Ok)
            continue;
        EXPECT_EQ(box.title, "提示");
        EXPECT_EQ(box.icon, PromptIcon::Warning);
        failures.push_back(box.text);
    }
    EXPECT_EQ(failures,
              (std::vector<std::string>{"用户密码MD5加密失败!", "用户密码重置失败!", "取消用户密码失败!"}));
    // After failures the sign-in is kept, the status page isn't shown, the page still reads
    // encrypted from the template, its group is enabled again, the client file still says 0 and
    // the passwords are unchanged.
    EXPECT_TRUE(CurrentSignIn().signedIn);
    EXPECT_EQ(ui.statusPageShows, 0);
    EXPECT_TRUE(page.Encrypted());
    EXPECT_TRUE(page.GroupEnabled());
    EXPECT_EQ(Md5Enable(kClient), "0");
    EXPECT_EQ(StoredPasswords(), plain);
}
