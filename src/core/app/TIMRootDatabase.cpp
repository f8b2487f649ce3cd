// The application root's database and sign-in operations.

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/db/TEntity.h"
#include "core/org/AdminAccount.h"

namespace core {

namespace {
constexpr const char* kDatabaseNotWorking = "当前数据库服务不正常，请检查！";
}

bool TIMRoot::TestConnection(const std::string& server, const std::string& user, const std::string& password,
                             const std::string& port, const std::string& database) {
    return db_->TestConnection(server, user, password, port, database);
}

void TIMRoot::ConfigureFactories() {
    db_->ConfigureFactories();
}

bool TIMRoot::ReconnectAll() {
    return db_->ReconnectAll();
}

bool TIMRoot::ConnectDirectory() {
    return Directory().Connect();
}

void TIMRoot::LoadCurrentAccount() {
    TMySqlDBFac& dir = Directory();
    // A failed query or an empty first column leaves the account id as it was; otherwise column 0
    // of the row becomes the id.
    if (!dir.Exec().Query(dir.Sql().SelectFirstAccount()))
        return;
    std::string id = Entity().ReadValue(0);
    if (!id.empty())
        CurrentSignIn().accountId = id;
}

bool TIMRoot::IsGuideNeeded() {
    TMySqlDBFac& dir = Directory();
    int index = 0;
    if (dir.Exec().Query(dir.Sql().SelectOrgGuide()))
        index = IntOfText(Entity().ReadValue(1), 0);
    return index < 2;
}

void TIMRoot::KeepAlive() {
    // Each ping runs only when its factory connects, and its ExecSql result is not checked.
    if (Directory().Connect())
        Directory().Exec().ExecSql(Directory().Sql().PingDirectory());
    if (IMFactory().Connect())
        IMFactory().Exec().ExecSql(IMFactory().Sql().PingIMDatabase());
}

bool TIMRoot::CheckDatabaseForDialog() {
    TConfigDB& c = ConfigDB();
    // An empty database name is passed, so the test covers only the server and the credentials.
    if (TestConnection(c.IP, c.DBUserName, c.DBPsw, c.Port, std::string()))
        return true;
    prompter_.ServerWarning(kDatabaseNotWorking);
    return false;
}

bool TIMRoot::OpenSignInDialog() {
    if (!CheckDatabaseForDialog())
        return false;
    return RunDialog(DialogId::SignIn);
}

void TIMRoot::OpenPasswordDialog() {
    if (CheckDatabaseForDialog())
        RunDialog(DialogId::Password);
}

void TIMRoot::ShowSignInNotice() {
    // Short-circuit order: the sign-in dialog opens only when the notice closes with OK. The
    // header refreshes only when sign-in then succeeds, and sign-in itself first needs the
    // database check to pass.
    if (RunDialog(DialogId::SignInNotice) && OpenSignInDialog())
        RefreshHeader();
}

} // namespace core
