#include "core/org/PasswordEncryption.h"

#include "core/app/TIMRoot.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/org/PasswordMode.h"

#include <functional>

namespace core {
namespace {

// Connects the directory database and runs `work` in one transaction on the shared connection:
// committed when it succeeds, rolled back when it fails or throws.
bool InDirectoryTransaction(TIMRoot& root, const std::function<bool(TMySqlDBFac&)>& work) {
    TMySqlDBFac& dir = root.Directory();
    if (!dir.Connect())
        return false;
    MySqlConnection& connection = root.Db().Connection();
    if (!connection.StartTransaction())
        return false;
    bool done = false;
    try {
        done = work(dir) && connection.Commit();
    } catch (...) {
        done = false;
    }
    if (!done)
        connection.Rollback();
    return done;
}

} // namespace

bool EncryptAll(TIMRoot& root) {
    return InDirectoryTransaction(root, [&root](TMySqlDBFac& dir) {
        const TMySqlText& sql = dir.Sql();
        if (!dir.Exec().ExecSql(sql.EncryptPasswords()) || !dir.Exec().Query(sql.SelectPwdType()))
            return false;
        bool present = root.Entity().CountRows() > 0;
        return dir.Exec().ExecSql(present ? sql.SetPwdType() : sql.InsertPwdType());
    });
}

bool DecryptAll(TIMRoot& root) {
    return ResetAll(root);
}

bool ResetAll(TIMRoot& root) {
    // Without both default passwords in the console's settings, every account would be left with an
    // empty password: nothing is changed.
    if (ReadConfig(cfg::InitialAdminPassword).empty() || ReadConfig(cfg::DefaultMemberPassword).empty())
        return false;
    return InDirectoryTransaction(root, [](TMySqlDBFac& dir) {
        return dir.Exec().ExecSql(dir.Sql().ResetPasswords()) &&
               dir.Exec().ExecSql(dir.Sql().DeletePwdType());
    });
}

void ApplyMd5State(TIMRoot& root, bool on) {
    root.SignOut();
    root.SetPasswordsHashed(on);
    WriteClientMd5State(on);
}

bool Md5EnabledInTemplate() {
    return ReadConfigOrDefault(cfg::TemplateMd5Enable) == "1";
}

} // namespace core
