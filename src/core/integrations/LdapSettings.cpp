/*
 * Keeps the single in-memory copy of the LDAP settings and reads and writes ldap.ini, its backup
 * ldapback.ini, the authentication switch and the field list. `PrepareLdapFiles` runs at start-up;
 * it loads the settings and seeds [columns] from `kColumnLabels`. The other functions read or
 * replace single sections, going through the ini helpers.
 */
#include "core/integrations/LdapSettings.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/config/InstallFolder.h"
#include "core/deploy/IniValues.h"
#include "core/util/TextUtil.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"

#include <mutex>

namespace core {
namespace {

struct ColumnLabel {
    const char* key;
    const char* label;
};

// The order of this table sets the order of `LdapColumnKeys` and of the default [columns]. It also
// drives the mapping between key and label in both directions.
constexpr ColumnLabel kColumnLabels[] = {
    {"userid", "用户ID"},
    {"loginname", "登录名"},
    {"password", "密码"},
    {"username", "姓名"},
    {"departmentid", "部门ID"},
    {"departmentname", "部门名称"},
    {"title", "职位"},
    {"phone", "座机"},
    {"mobile", "手机"},
    {"email", "邮箱"},
    {"sex", "性别"},
};

std::string LdapIniPath() {
    return InstallPath(cfg::kLdapIniFile);
}

std::string Trimmed(const std::string& text) {
    return std::string(TrimBlanks(text));
}

} // namespace

TLDAPInfo& CurrentLdapInfo() {
    // A function-local static, so every caller shares this one instance.
    static TLDAPInfo info;
    return info;
}

bool LoadLdapInfo() {
    auto doc = LoadIniFile(LdapIniPath());
    if (!doc)
        return false;
    // A missing key reads as an empty string.
    auto value = [&](const char* key) { return doc->Value(ldap_ini::kLdapSection, key).value_or(""); };
    TLDAPInfo& info = CurrentLdapInfo();
    info.server = value("server");
    info.port = value("port");
    info.baseDn = value("basedn");
    info.filter = value("filter");
    info.adminDn = value("userdn");
    info.adminPassword = value("userpwd");
    // Only exactly "1" turns SSL on.
    info.secure = value("issafe") == "1";
    return true;
}

bool PrepareLdapFiles() {
    // The result is not checked; a missing ldap.ini leaves the in-memory settings as they were.
    LoadLdapInfo();
    if (!platform::CreateDirectories(InstallPath(ldap_ini::kLdapFolder)))
        return false;
    // The read, the check and the write below happen under the suite-wide file lock, so no other
    // writer can interleave.
    std::lock_guard guard(platform::SuiteFileLock());
    auto doc = LoadIniFile(LdapIniPath());
    // A [columns] section that already has keys is kept as it is, even when it lacks some keys
    // from the table.
    if (doc && !doc->Keys(ldap_ini::kColumnsSection).empty())
        return true;
    std::vector<IniValue> values;
    for (const std::string& key : LdapColumnKeys())
        values.push_back({ldap_ini::kColumnsSection, key, ""});
    return WriteIniValues(LdapIniPath(), values);
}

bool WriteLdapIni(const TLDAPInfo& info, bool authEnabled) {
    std::string port = Trimmed(info.port);
    // A blank port or "0" is written as "389". The other fields are written exactly as passed in.
    if (port.empty() || port == "0")
        port = ldap_ini::kDefaultPort;
    const char* s = ldap_ini::kLdapSection;
    std::vector<IniValue> values{{s, "server", info.server},
                                 {s, "port", port},
                                 {s, "basedn", info.baseDn},
                                 {s, "filter", info.filter},
                                 {s, "userdn", info.adminDn},
                                 {s, "userpwd", info.adminPassword},
                                 {s, "issafe", info.secure ? "1" : "0"},
                                 {s, "isenable", authEnabled ? "1" : "0"}};
    if (!WriteIniValues(LdapIniPath(), values))
        return false;
    // The backup is copied only after ldap.ini has been written; if the copy fails, ldap.ini is
    // already changed.
    return platform::CopyFileAtomic(LdapIniPath(), InstallPath(cfg::kLdapBackIniFile));
}

bool WriteLdapAuthSwitch(bool on) {
    std::string value = on ? "1" : "0";
    // If the installation's value cannot be written, the update-folder files are not touched.
    if (!WriteConfig(cfg::LdapAuthEnable, value))
        return false;
    bool ok = true;
    for (std::string file :
         {std::string(cfg::kUpdateFolder) + "IMServerCfg.inf", std::string(cfg::kUpdateWlanFile)}) {
        std::string path = InstallPath(file);
        if (platform::FileExists(path))
            ok = WriteIniValues(path, {EntryValue(cfg::LdapAuthEnable, value)}) && ok;
    }
    return ok;
}

bool LdapAuthEnabled() {
    // Blanks around the value are ignored, so " 1 " counts as on.
    return Trimmed(ReadConfig(cfg::LdapAuthEnable)) == "1";
}

const std::vector<std::string>& LdapColumnKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const ColumnLabel& c : kColumnLabels)
            k.push_back(c.key);
        return k;
    }();
    return keys;
}

std::string LdapColumnLabel(const std::string& key) {
    for (const ColumnLabel& c : kColumnLabels)
        if (SameTextIgnoringCase(c.key, key))
            return c.label;
    return key;
}

std::string LdapColumnKey(const std::string& label) {
    for (const ColumnLabel& c : kColumnLabels)
        if (SameTextIgnoringCase(c.label, label))
            return c.key;
    return label;
}

std::vector<std::pair<std::string, std::string>> ReadLdapColumns() {
    std::vector<std::pair<std::string, std::string>> columns;
    auto doc = LoadIniFile(LdapIniPath());
    // A missing or unreadable file gives an empty list.
    if (!doc)
        return columns;
    for (const std::string& key : doc->Keys(ldap_ini::kColumnsSection))
        columns.emplace_back(key, doc->Value(ldap_ini::kColumnsSection, key).value_or(""));
    return columns;
}

bool WriteLdapColumns(const std::vector<std::pair<std::string, std::string>>& columns) {
    std::vector<IniValue> values;
    for (const auto& [key, attribute] : columns)
        values.push_back({ldap_ini::kColumnsSection, key, ToLowerAscii(Trimmed(attribute))});
    return WriteIniValues(LdapIniPath(), values);
}

std::vector<std::string> ReadLdapFieldList() {
    std::vector<std::string> fields;
    auto bytes = platform::ReadFileBytes(InstallPath(ldap_ini::kFieldListFile));
    if (!bytes)
        return fields;
    for (std::string line : Split(*bytes, '\n')) {
        // Strips the carriage return of CRLF line endings.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string name = Trimmed(line);
        if (!name.empty())
            fields.push_back(name);
    }
    return fields;
}

} // namespace core
