#pragma once
// The files the LDAP provider reads: ldap.ini beside it, the suite's DBConfig.db and IMConfigMgr.ini one
// folder up, its own schedule file ldapsync.ini and its record of synchronised logins ldapsynced.lst.

#include <map>
#include <set>
#include <string>

namespace ldapprovider {

// Sections and keys (lower case) to values (UTF-8); the suite's INI files are GBK.
using IniValues = std::map<std::string, std::map<std::string, std::string>>;

// Nothing when the file cannot be read.
bool ReadIni(const std::string& path, IniValues& values);
std::string IniValue(const IniValues& values, const std::string& section, const std::string& key,
                     const std::string& fallback = std::string());

// The folder of the loaded plug-in, with a trailing '/'.
std::string ProviderFolder();

struct DirectorySettings {
    std::string server;
    std::string port;
    std::string baseDn;
    std::string filter;
    std::string adminDn;
    std::string adminPassword;
    bool secure = false;
    std::map<std::string, std::string> columns; // user field -> attribute (lower case)
};
bool ReadDirectorySettings(const std::string& folder, DirectorySettings& settings, std::string& error);

struct DatabaseSettings {
    std::string host;
    unsigned port = 3310;
    std::string user;
    std::string password;
    std::string defaultMemberPassword;
};
bool ReadDatabaseSettings(const std::string& folder, DatabaseSettings& settings, std::string& error);

struct ScheduleState {
    bool autoSync = false;
    int hour = 0;
    std::string period = "Day";
    std::string lastRun;   // "yyyy-mm-dd" of the last automatic synchronisation
    int checkSeconds = 30; // how often the schedule is looked at (1 or more)
};
ScheduleState ReadScheduleState(const std::string& folder);
bool WriteScheduleState(const std::string& folder, const ScheduleState& state);

// The administrator on whose behalf the automatic synchronisation runs: the one who started the last
// synchronisation (ldapsync.account, the login name as it was given).
std::string ReadSyncAccount(const std::string& folder);
bool WriteSyncAccount(const std::string& folder, const std::string& account);

// The login names the provider wrote (created or updated) in its last synchronisation of each enterprise
// that found people in the directory: the users it may mark deleted once they leave the directory.
// ldapsynced.lst, UTF-8, one login a line as "<AccountID><TAB><login name>" in byte order; a missing file
// means no login was synchronised yet. Login names holding a line break are not kept.
using SyncedLogins = std::map<std::string, std::set<std::string>>; // AccountID -> login names
SyncedLogins ReadSyncedLogins(const std::string& folder);
bool WriteSyncedLogins(const std::string& folder, const SyncedLogins& logins);

} // namespace ldapprovider
