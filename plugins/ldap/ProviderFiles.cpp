/*
 * Reads and writes the plug-in's small text files in the folder of the loaded library. These are
 * INI-style settings for the directory, the database one level up and the schedule, plus the
 * administrator account and the list of synchronised logins. ReadIni turns a file into lower-cased
 * section and key maps with trimmed, unquoted, GBK-converted values. IniValue looks values up
 * without regard to case and returns a fallback when they are absent. Every write replaces the
 * whole file through WriteWhole, so readers see either the old or the new content.
 */
#include "ProviderFiles.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <iconv.h>
#include <sstream>
#include <unistd.h>

namespace ldapprovider {
namespace {

// Replaces the file through a temporary file beside it.
bool WriteWhole(const std::string& target, const std::string& bytes) {
    // The temporary name carries the process id, so two processes writing the same file do not
    // share it. It sits beside the target, so rename stays within one filesystem and replaces the
    // target in one step.
    std::string temp = target + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!(out << bytes) || !out.flush())
            return false;
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        // When the rename fails, the temporary file is removed and the target keeps its old
        // content.
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Trim(const std::string& text) {
    // Only spaces, tabs and carriage returns are trimmed, so CRLF files read like LF files.
    size_t b = text.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return std::string();
    size_t e = text.find_last_not_of(" \t\r");
    return text.substr(b, e - b + 1);
}

// GBK to UTF-8; bytes that are not GBK are kept as they are.
std::string FromGbk(const std::string& gbk) {
    bool ascii = true;
    for (unsigned char c : gbk)
        ascii = ascii && c < 0x80;
    // Pure ASCII is identical in GBK and UTF-8 and is returned without iconv.
    if (ascii)
        return gbk;
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return gbk;
    // A GBK character of one or two bytes becomes at most three UTF-8 bytes, so three times the
    // input plus slack is enough.
    std::string out(gbk.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(gbk.data());
    size_t inLeft = gbk.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    size_t result = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    // On any invalid or incomplete sequence the whole value is returned unconverted, not just the
    // bad bytes.
    if (result == static_cast<size_t>(-1))
        return gbk;
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace

bool ReadIni(const std::string& path, IniValues& values) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::string line;
    std::string section;
    while (std::getline(file, line)) {
        line = Trim(line);
        // Blank lines and lines starting with ';' are skipped. Keys before the first section
        // header are stored under an empty section name.
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = Lower(Trim(line.substr(1, line.size() - 2)));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = Lower(Trim(line.substr(0, eq)));
        std::string value = FromGbk(Trim(line.substr(eq + 1)));
        // One pair of surrounding double quotes is removed after trimming, so a quoted value keeps
        // its inner and edge spaces.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // emplace keeps the first occurrence of a key repeated within a section.
        values[section].emplace(key, value);
    }
    return true;
}

std::string IniValue(const IniValues& values, const std::string& section, const std::string& key,
                     const std::string& fallback) {
    // Lowering here lets callers write names such as "DBConfig" or "IP" as they appear in the
    // files.
    auto s = values.find(Lower(section));
    if (s == values.end())
        return fallback;
    auto k = s->second.find(Lower(key));
    return k == s->second.end() ? fallback : k->second;
}

std::string ProviderFolder() {
    Dl_info info{};
    // dladdr on a function of this library gives the path of the loaded shared object. The folder
    // is returned with its trailing slash so file names can be appended, or "./" when the path
    // cannot be found.
    if (!dladdr(reinterpret_cast<void*>(&ProviderFolder), &info) || !info.dli_fname)
        return "./";
    std::string path = info.dli_fname;
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

bool ReadDirectorySettings(const std::string& folder, DirectorySettings& s, std::string& error) {
    IniValues ini;
    if (!ReadIni(folder + "ldap.ini", ini)) {
        error = "ldap.ini cannot be read";
        return false;
    }
    s.server = IniValue(ini, "ldap", "server");
    // An absent port reads as "389"; Connect also maps "0" and an empty port to 389.
    s.port = IniValue(ini, "ldap", "port", "389");
    s.baseDn = IniValue(ini, "ldap", "basedn");
    s.filter = IniValue(ini, "ldap", "filter");
    s.adminDn = IniValue(ini, "ldap", "userdn");
    s.adminPassword = IniValue(ini, "ldap", "userpwd");
    // issafe=1 selects ldaps.
    s.secure = IniValue(ini, "ldap", "issafe") == "1";
    auto columns = ini.find("columns");
    if (columns != ini.end())
        for (const auto& [key, value] : columns->second)
            s.columns[key] = Lower(value);
    if (s.server.empty()) {
        error = "ldap.ini names no server";
        return false;
    }
    if (s.baseDn.empty()) {
        error = "ldap.ini names no base DN";
        return false;
    }
    return true;
}

bool ReadDatabaseSettings(const std::string& folder, DatabaseSettings& s, std::string& error) {
    IniValues db;
    // The database settings live in the parent folder of the plug-in.
    if (!ReadIni(folder + "../DBConfig.db", db)) {
        error = "DBConfig.db cannot be read";
        return false;
    }
    s.host = IniValue(db, "DBConfig", "IP", "127.0.0.1");
    std::string port = IniValue(db, "DBConfig", "Port", "3310");
    // A port that is absent, not a number or 0 ends as 3310.
    s.port = static_cast<unsigned>(std::strtoul(port.c_str(), nullptr, 10));
    if (s.port == 0)
        s.port = 3310;
    s.user = IniValue(db, "DBConfig", "DBUserName");
    s.password = IniValue(db, "DBConfig", "DBPsw");
    IniValues console;
    // This file is optional: when it is missing, the default member password stays empty.
    ReadIni(folder + "../IMConfigMgr.ini", console);
    s.defaultMemberPassword = IniValue(console, "Admin", "DefaultMemberPassword");
    return true;
}

ScheduleState ReadScheduleState(const std::string& folder) {
    ScheduleState state;
    IniValues ini;
    // Without the file the default-constructed state is returned.
    if (!ReadIni(folder + "ldapsync.ini", ini))
        return state;
    state.autoSync = IniValue(ini, "schedule", "auto") == "1";
    // atoi turns text that is not a number into 0. Hours outside 0..23 become 0, and check
    // intervals below 1 second become 30.
    int hour = std::atoi(IniValue(ini, "schedule", "hour", "0").c_str());
    state.hour = hour >= 0 && hour <= 23 ? hour : 0;
    state.period = IniValue(ini, "schedule", "period", "Day");
    state.lastRun = IniValue(ini, "schedule", "lastrun");
    int check = std::atoi(IniValue(ini, "schedule", "check", "30").c_str());
    state.checkSeconds = check >= 1 ? check : 30;
    return state;
}

bool WriteScheduleState(const std::string& folder, const ScheduleState& state) {
    std::ostringstream text;
    // Lines end in CRLF, which ReadIni reads back because Trim strips the carriage return. The
    // whole state is rewritten, so callers read it, change fields and write it back under
    // ScheduleLock.
    text << "[schedule]\r\nauto=" << (state.autoSync ? 1 : 0) << "\r\nhour=" << state.hour
         << "\r\nperiod=" << state.period << "\r\nlastrun=" << state.lastRun
         << "\r\ncheck=" << state.checkSeconds << "\r\n";
    return WriteWhole(folder + "ldapsync.ini", text.str());
}

std::string ReadSyncAccount(const std::string& folder) {
    std::ifstream in(folder + "ldapsync.account", std::ios::binary);
    std::string account;
    // Only the first line is read; a missing file gives an empty account.
    std::getline(in, account);
    return account;
}

bool WriteSyncAccount(const std::string& folder, const std::string& account) {
    return WriteWhole(folder + "ldapsync.account", account + "\n");
}

SyncedLogins ReadSyncedLogins(const std::string& folder) {
    SyncedLogins logins;
    std::ifstream in(folder + "ldapsynced.lst", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t tab = line.find('\t');
        // Each line is an account, a tab and a login. Lines without a tab, or with an empty
        // account or login, are skipped; a login may itself contain further tabs.
        if (tab == 0 || tab == std::string::npos || tab + 1 == line.size())
            continue;
        std::string account = line.substr(0, tab);
        // Accounts that are not made of digits only are skipped.
        if (account.find_first_not_of("0123456789") != std::string::npos)
            continue;
        logins[account].insert(line.substr(tab + 1));
    }
    return logins;
}

bool WriteSyncedLogins(const std::string& folder, const SyncedLogins& logins) {
    std::string text;
    for (const auto& [account, names] : logins)
        for (const std::string& login : names)
            if (!login.empty() && login.find_first_of("\r\n") == std::string::npos)
                text += account + '\t' + login + '\n';
    return WriteWhole(folder + "ldapsynced.lst", text);
}

} // namespace ldapprovider
