#pragma once
// The LDAP files that a redeployment brings back from the saved LDAP settings.

namespace core {

// When LDAP/ldapback.ini exists: writes [LDAP] LDAPAuthEnable of the installation's IMServerCfg.inf
// ("1" when the saved isenable is "1", else "0") and copies ldapback.ini over ldap.ini. True when there
// is no saved copy or both files were written; the in-memory LDAP settings are then read again.
bool RestoreLdapSwitchFiles();

} // namespace core
