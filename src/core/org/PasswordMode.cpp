/*
 * Reads the stored password mode from the directory database. It then pushes that mode out to the
 * client configuration files and to the root's passwords-hashed flag.
 */
#include "core/org/PasswordMode.h"

#include "core/app/TIMRoot.h"
#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/db/TEntity.h"
#include "core/deploy/ComponentWriters.h"
#include "platform/Files.h"

namespace core {

bool ReadPasswordMode(TIMRoot& root) {
    TMySqlDBFac& dir = root.Directory();
    if (!dir.Connect() || !dir.Exec().Query(dir.Sql().SelectPwdType()))
        return false;
    return IntOfText(root.Entity().ReadValue(1), 0) == 1;
}

void WriteClientMd5State(bool on) {
    const std::string clientCfg = std::string(cfg::kUpdateFolder) + std::string(cfg::kIMServerCfgFile);
    for (const std::string& file :
         {std::string(cfg::kTemplateIMServerCfgFile), clientCfg, std::string(cfg::kUpdateWlanFile)}) {
        // Missing files are skipped, not created; config.php is rewritten in every case.
        if (platform::FileExists(InstallPath(file)))
            WriteConfigValue(file, std::string(cfg::Md5Enable.section), std::string(cfg::Md5Enable.key),
                             on ? "1" : "0");
    }
    WriteUcAppConfig("config.php");
}

bool ApplyPasswordMode(TIMRoot& root) {
    // Connecting first keeps an unreachable database from being taken as plain mode and written
    // out as "0". A failed query after a successful connect still reads as plain mode.
    if (!root.Directory().Connect())
        return false;
    bool on = ReadPasswordMode(root);
    WriteClientMd5State(on);
    root.SetPasswordsHashed(on);
    return true;
}

} // namespace core
