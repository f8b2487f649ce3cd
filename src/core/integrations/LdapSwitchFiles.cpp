/*
 * Restores the LDAP authentication switch and ldap.ini from ldapback.ini, then reloads the
 * in-memory settings.
 */
#include "core/integrations/LdapSwitchFiles.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/config/InstallFolder.h"
#include "core/integrations/LdapSettings.h"
#include "platform/Files.h"

namespace core {

bool RestoreLdapSwitchFiles() {
    std::string saved = InstallPath(cfg::kLdapBackIniFile);
    if (!platform::FileExists(saved))
        return true;
    std::string enabled =
        ReadIniValue(saved, std::string(cfg::LdapIsEnable.section), std::string(cfg::LdapIsEnable.key),
                     std::string(cfg::LdapIsEnable.defaultValue));
    // Any saved value other than exactly "1" is written as "0". The switch is written before the
    // copy, so a failed copy leaves the switch already changed.
    if (!WriteConfig(cfg::LdapAuthEnable, enabled == "1" ? "1" : "0"))
        return false;
    if (!platform::CopyFileAtomic(saved, InstallPath(cfg::kLdapIniFile)))
        return false;
    LoadLdapInfo();
    return true;
}

} // namespace core
