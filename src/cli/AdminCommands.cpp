// imcfg commands of the administrator account: login, admin password.

#include "cli/Cli.h"
#include "cli/CliPrompter.h"
#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/db/TEntity.h"
#include "core/org/LoginDialogController.h"
#include "core/org/PasswordDialogController.h"
#include "core/org/PasswordMode.h"

namespace cli {
namespace {

// A root on the installation's database with the current account and password mode loaded.
// False (with the console's warning printed) when the database does not answer.
bool PrepareRoot(core::TIMRoot& root) {
    // The factories are set up first, and the database check comes next; a failed check ends the
    // command before any directory work.
    root.ConfigureFactories();
    if (!root.CheckDatabaseForDialog())
        return false;
    // The current account is loaded only when the directory connects; if it does not connect, the
    // root is still returned as ready.
    if (root.ConnectDirectory())
        root.LoadCurrentAccount();
    // The password mode is applied whether or not the directory connected, so the dialogs know
    // whether passwords are handled hashed.
    root.SetPasswordsHashed(core::ReadPasswordMode(root));
    return true;
}

int RunLogin(const Args& words) {
    if (words.size() != 2)
        return Fail("usage: imcfg login NAME PASSWORD");
    Args a = words;
    // Position 1 is the password: given as -, it is read from the next line of standard input.
    if (!ResolveSecrets(a, {1}))
        return 1;
    CliPrompter prompter;
    core::TIMRoot root(prompter);
    if (!PrepareRoot(root))
        return 1;
    core::LoginDialogController login(root);
    if (login.Submit(a[0], a[1]))
        return Print("ok");
    // When the controller leaves no message, the fixed text about the database service is printed
    // instead.
    return Fail(login.message.empty() ? "当前数据库服务不正常，请检查！" : login.message);
}

// Every byte must pass the password dialog's own character test; an empty text passes.
bool LettersAndDigitsOnly(const std::string& text) {
    for (unsigned char c : text)
        if (!core::PasswordDialogController::AcceptsCharacter(c))
            return false;
    return true;
}

int RunAdminPassword(const CommandGroup& self, const Args& words) {
    if (words.size() != 5 || words[0] != "password")
        return Usage(self, false);
    Args a = words;
    // OLD, NEW and CONFIRM are resolved in that order, so several - arguments take successive
    // lines of standard input.
    if (!ResolveSecrets(a, {2, 3, 4}))
        return 1;
    // The character rule is checked before any database work, so a rejected password never opens a
    // root.
    for (size_t i = 2; i < 5; ++i)
        if (!LettersAndDigitsOnly(a[i]))
            return Fail("注：密码只能为字母或数字，区分大小写。");
    CliPrompter prompter;
    core::TIMRoot root(prompter);
    if (!PrepareRoot(root))
        return 1;
    // The dialog works on the signed-in administrator: the account named here, a super administrator.
    core::TMySqlDBFac& dir = root.Directory();
    core::SignInState& state = core::CurrentSignIn();
    std::string pid;
    // The login is looked up only within the signed-in enterprise (state.accountId); a failed
    // query and an empty first column both count as no such user.
    if (dir.Exec().Query(dir.Sql().SelectPidByLoginName(state.accountId, a[1])))
        pid = root.Entity().ReadValue(0);
    if (pid.empty())
        return Fail("用户不存在");
    // The first column of the super-administrator query must read exactly "1".
    if (!dir.Exec().Query(dir.Sql().SelectSuperAdmin(pid)) || root.Entity().ReadValue(0) != "1")
        return Fail("您不是超级管理员帐户");
    // Setting these fields makes the dialog act on the account named on the command line rather
    // than on whoever was loaded.
    state.adminUserId = pid;
    state.adminLoginName = a[1];
    core::PasswordDialogController dialog(root);
    if (!dialog.Submit(a[2], a[3], a[4]))
        return Fail(dialog.message);
    return Print("ok");
}

} // namespace

void RegisterAdminCommands(std::vector<CommandGroup>& groups) {
    // login is pushed directly because its handler takes only the words; admin goes through
    // AddGroup so its handler gets the group for its usage.
    groups.push_back({"login", "  login NAME PASSWORD\n", RunLogin});
    AddGroup(groups, "admin", "  admin password LOGIN OLD NEW CONFIRM\n", RunAdminPassword);
}

} // namespace cli
