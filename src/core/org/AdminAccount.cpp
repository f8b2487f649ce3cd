/*
 * Signs an administrator into the directory database and loads session details into the
 * process-wide sign-in state. SignIn checks the login name, the password and the
 * super-administrator flag with three QueryValue lookups, then stores the PID and calls
 * LoadSession. LoadSession fills the domain, enterprise name and administrator details, then posts
 * a header refresh. AutoSignIn takes the built-in "admin" account's ids with no password check.
 * The password helpers each run one statement on the same connection.
 */
#include "core/org/AdminAccount.h"

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/db/TEntity.h"

#include <exception>

namespace core {

namespace {

// The value at `index` of the only row of a query, or "" when the statement failed.
std::string QueryValue(TIMRoot& root, TMySqlDBFac& factory, const std::string& sql, int index) {
    if (!factory.Exec().Query(sql))
        return std::string();
    // ReadValue reads the result of the statement just run, so the query must come first.
    return root.Entity().ReadValue(index);
}

} // namespace

SignInResult SignIn(TIMRoot& root, const std::string& loginName, const std::string& password) {
    TMySqlDBFac& dir = root.Directory();
    if (!dir.Connect())
        return {false, std::string()};
    try {
        SignInState& state = CurrentSignIn();
        // The login name is looked up only within the state's current account id.
        std::string pid =
            QueryValue(root, dir, dir.Sql().SelectPidByLoginName(state.accountId, loginName), 0);
        if (pid.empty())
            return {false, "用户不存在"};
        if (QueryValue(root, dir, dir.Sql().SelectPidByPassword(pid, password), 0).empty())
            return {false, "密码不正确"};
        // Only the exact text "1" passes; any other value, "" included, is refused.
        if (QueryValue(root, dir, dir.Sql().SelectSuperAdmin(pid), 0) != "1")
            return {false, "您不是超级管理员帐户"};
        state.adminUserId = pid;
        // LoadSession reads state.adminUserId, which must be set on the line above first.
        LoadSession(root, state.accountId);
        return {true, std::string()};
    } catch (const std::exception& e) {
        DebugTrace(e.what());
        return {false, std::string()};
    }
}

TEntInfo LoadSession(TIMRoot& root, const std::string& accountId) {
    SignInState& state = CurrentSignIn();
    TMySqlDBFac& dir = root.Directory();
    TEntInfo info;
    try {
        // The domain is queried only while it is still empty, so later calls keep the first value.
        if (state.domain.empty() && dir.Connect())
            state.domain = QueryValue(root, dir, dir.Sql().SelectDomain(accountId), 0);
        if (!dir.Connect())
            return info;
        if (dir.Exec().Query(dir.Sql().SelectEntInfo(accountId)))
            info = root.Entity().ReadEntInfo();
        // enterpriseName is set even when the enterprise query fails; it then takes the
        // AccountName of an empty TEntInfo.
        state.enterpriseName = info.AccountName;
        if (dir.Exec().Query(dir.Sql().SelectUserDetail(state.adminUserId))) {
            TEditUser user = root.Entity().ReadUser();
            state.adminName = user.UserName;
            state.adminSuperFlag = user.superadmin;
            state.adminLoginName = user.LoginName;
        }
        // The account id and the header refresh are reached only when no exception was thrown
        // before them.
        state.accountId = accountId;
        root.PostHeaderRefresh();
    } catch (const std::exception& e) {
        DebugTrace(e.what());
    }
    return info;
}

bool AutoSignIn(TIMRoot& root) {
    // The factories are configured before the directory connection is attempted.
    root.ConfigureFactories();
    TMySqlDBFac& dir = root.Directory();
    if (!dir.Connect())
        return false;
    SignInState& state = CurrentSignIn();
    // A failed statement leaves no open result and reads as empty ids: an earlier sign-in's ids must not
    // stand in for the built-in administrator.
    dir.Exec().Query(dir.Sql().SelectAccountByLoginName("admin"));
    TPidAndAccount ids = root.Entity().ReadPidAndAccount();
    state.adminUserId = ids.PID;
    state.accountId = ids.AccountID;
    SetGuideMode(root.IsGuideNeeded());
    LoadSession(root, state.accountId);
    // LoadSession has already run with possibly empty ids; with no administrator found, signedIn
    // is left unchanged.
    if (state.adminUserId.empty())
        return false;
    state.signedIn = true;
    return true;
}

bool CheckAdminPassword(TIMRoot& root, const std::string& userId, const std::string& password) {
    TMySqlDBFac& dir = root.Directory();
    if (!dir.Connect())
        return true; // the change itself fails then, with its own message
    if (!dir.Exec().Query(dir.Sql().CheckPassword(userId, password)))
        return false;
    // The password is accepted when at least one row matches.
    return root.Entity().CountRows() > 0;
}

bool SetAdminPassword(TIMRoot& root, const std::string& userId, const std::string& password) {
    TMySqlDBFac& dir = root.Directory();
    // Short-circuiting means no statement is run when the connection fails.
    return dir.Connect() && dir.Exec().ExecSql(dir.Sql().SetUserPassword(userId, password));
}

} // namespace core
