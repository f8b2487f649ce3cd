#pragma once
// The LDAP connection settings held once in memory, and the files LDAP/ldap.ini and LDAP/ldapback.ini.

#include <string>
#include <utility>
#include <vector>

namespace core {

struct TLDAPInfo {
    std::string server;
    std::string port;
    std::string baseDn;
    std::string filter;
    std::string adminDn;
    std::string adminPassword;
    bool secure = false;
};

namespace ldap_ini {
inline constexpr const char* kLdapSection = "ldap";
inline constexpr const char* kColumnsSection = "columns";
inline constexpr const char* kFieldListFile = "LDAP/LDAP_Fields.lst";
inline constexpr const char* kLdapFolder = "LDAP";
inline constexpr const char* kDefaultPort = "389";
} // namespace ldap_ini

// The settings of this run (empty until loaded).
TLDAPInfo& CurrentLdapInfo();

// Reads ldap.ini [ldap] into the in-memory settings when the file exists; true when it was read.
bool LoadLdapInfo();

// Start-up: reads the settings, creates the LDAP folder when missing and, when [columns] holds no keys,
// writes the eleven column keys with empty values. False when a file or folder cannot be written.
bool PrepareLdapFiles();

// Writes ldap.ini [ldap] (an empty port or "0" as "389", isenable from `authEnabled`) in one atomic
// replacement, then copies ldap.ini to ldapback.ini. False when either file cannot be written.
bool WriteLdapIni(const TLDAPInfo& info, bool authEnabled);

// Sets [LDAP] LDAPAuthEnable ("1"/"0") in the installation's IMServerCfg.inf and in the update folder's
// IMServerCfg.inf and IMServerCfgWlan.inf where those exist. False when a file cannot be written.
bool WriteLdapAuthSwitch(bool on);

// True when the installation's IMServerCfg.inf [LDAP] LDAPAuthEnable reads "1".
bool LdapAuthEnabled();

// The column keys of ldap.ini in their fixed order.
const std::vector<std::string>& LdapColumnKeys();

// The label of a column key ("用户ID" for "userid", case ignored); a key without a label is itself.
std::string LdapColumnLabel(const std::string& key);
// The key of a label (case ignored); a label that names no key is written as itself.
std::string LdapColumnKey(const std::string& label);

// The [columns] section in file order: key and attribute.
std::vector<std::pair<std::string, std::string>> ReadLdapColumns();
// Writes key = attribute in lower case for each pair, in one atomic replacement.
bool WriteLdapColumns(const std::vector<std::pair<std::string, std::string>>& columns);

// LDAP/LDAP_Fields.lst: one attribute per line, trimmed, empty lines dropped.
std::vector<std::string> ReadLdapFieldList();

} // namespace core
