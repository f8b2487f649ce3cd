/*
 * Gives each suite setting a constexpr ConfigKey that bundles its file, section, key and fallback
 * value, alongside bare file and folder constants for callers that build paths or addresses
 * themselves. The store resolves each file against the installation folder: ReadConfig and
 * ReadConfigOrDefault take an entry, and WriteConfig writes one, republishing the client and
 * database files. Members are string_views over literals with static storage, so entries are free
 * to copy and kCarriedOverClientKeys can hold their addresses. That array is sized 36 to match its
 * initialisers; an extra entry fails to compile, while a missing one leaves a null pointer at the
 * end.
 */
#pragma once
// The catalogue of the suite's configuration files, sections, keys and defaults. Every reader and
// writer of a suite setting names it through one of these entries; no key is spelled anywhere else.

#include <array>
#include <string_view>

namespace core::cfg {

// A configuration address with the value assumed when the key is missing.
struct ConfigKey {
    // WriteConfigValue matches this text exactly against kClientConfigFile and kDBConfigFile, so
    // naming either file any other way still writes the key but skips the publishing and ConnStr
    // rebuild that follow those two.
    std::string_view file; // relative to the installation folder
    std::string_view section;
    std::string_view key;
    // Used only by ReadConfigOrDefault; ReadConfig passes no default, so a missing key read
    // through it never yields this value.
    std::string_view defaultValue;
};

// Files, relative to the installation folder.
inline constexpr std::string_view kClientConfigFile = "ClientConfig.db";
// A write through WriteConfigValue to this file rebuilds ConnStr and publishes a compressed copy;
// the call returns false if either step fails, although the written key stays changed.
inline constexpr std::string_view kDBConfigFile = "DBConfig.db";
inline constexpr std::string_view kSysVerFile = "sysver.db";
inline constexpr std::string_view kPwdFile = "pwd.db";
inline constexpr std::string_view kIMServerCfgFile = "IMServerCfg.inf";
inline constexpr std::string_view kClientIniFile = "client.ini";
// Nested paths use '/' and are handed to InstallPath as they stand.
inline constexpr std::string_view kMyIniFile = "xampp/mysql/my.ini";
inline constexpr std::string_view kConsoleSettingsFile = "IMConfigMgr.ini";
// Already ends with '/'; the store still passes it through WithTrailingSlash before appending a
// file name.
inline constexpr std::string_view kPublishedConfFolder = "xampp/htdocs/xms/www/conf/";
// ReadUpdateConfigValue appends kIMServerCfgFile straight onto this text, so the trailing '/' is
// the only separator between them.
inline constexpr std::string_view kUpdateFolder = "xampp/htdocs/uc/www/update/";
inline constexpr std::string_view kBackupFolder = "backup/";
inline constexpr std::string_view kOemFolder = "OEM/";
inline constexpr std::string_view kOemFile = "KV_OEM.Cfg";

// ClientConfig.db [jabber]
inline constexpr ConfigKey JabberIp{kClientConfigFile, "jabber", "jabber_ip", ""};
// The two jabber ports fall back differently: ReadConfigOrDefault returns 5223 for a missing
// jabber_port1 and 5222 for a missing jabber_port2.
inline constexpr ConfigKey JabberPort1{kClientConfigFile, "jabber", "jabber_port1", "5223"};
inline constexpr ConfigKey JabberPort2{kClientConfigFile, "jabber", "jabber_port2", "5222"};
inline constexpr ConfigKey JabberUser{kClientConfigFile, "jabber", "jabber_user", ""};
inline constexpr ConfigKey JabberPsw{kClientConfigFile, "jabber", "jabber_psw", ""};
inline constexpr ConfigKey JabberPath{kClientConfigFile, "jabber", "jabber_Path", ""};

// ClientConfig.db [appservice]
inline constexpr ConfigKey MysqlIp{kClientConfigFile, "appservice", "mysql_ip", ""};
// Shares the fallback 3310 with DbPort in DBConfig.db; they are separate keys and nothing here
// keeps them equal.
inline constexpr ConfigKey MysqlPort{kClientConfigFile, "appservice", "mysql_port", "3310"};
inline constexpr ConfigKey P2pIp{kClientConfigFile, "appservice", "p2p_ip", ""};
inline constexpr ConfigKey P2pPort{kClientConfigFile, "appservice", "p2p_port", "7800"};
inline constexpr ConfigKey TransferIp{kClientConfigFile, "appservice", "transfer_ip", ""};
inline constexpr ConfigKey TransferPort{kClientConfigFile, "appservice", "transfer_port", "7801"};
inline constexpr ConfigKey FileArkIp{kClientConfigFile, "appservice", "FileArk_ip", ""};
inline constexpr ConfigKey FileArkPort{kClientConfigFile, "appservice", "FileArk_port", "6026"};
inline constexpr ConfigKey OfflineIp{kClientConfigFile, "appservice", "Offline_ip", ""};
inline constexpr ConfigKey OfflinePort{kClientConfigFile, "appservice", "Offline_port", "6028"};
inline constexpr ConfigKey ConfigServerIp{kClientConfigFile, "appservice", "configserver_ip", ""};
inline constexpr ConfigKey ConfigServerPort{kClientConfigFile, "appservice", "configserver_port", "5526"};
inline constexpr ConfigKey Apache22Ip{kClientConfigFile, "appservice", "apache22_ip", ""};
inline constexpr ConfigKey Apache22Port0{kClientConfigFile, "appservice", "apache22_port0", "14130"};
inline constexpr ConfigKey Apache22Port1{kClientConfigFile, "appservice", "apache22_port1", "14131"};
inline constexpr ConfigKey Apache22Port2{kClientConfigFile, "appservice", "apache22_port2", "14132"};
inline constexpr ConfigKey WLanIp{kClientConfigFile, "appservice", "WLan_ip", ""};
inline constexpr ConfigKey UpdatePath{kClientConfigFile, "appservice", "updatepath", ""};
inline constexpr ConfigKey WjgFilePath{kClientConfigFile, "appservice", "wjgfilepath", ""};
inline constexpr ConfigKey DBBackupPath{kClientConfigFile, "appservice", "DBBackupPath", ""};
inline constexpr ConfigKey DBRestorePathName{kClientConfigFile, "appservice", "DBRestorePathName", ""};
// From BakDone on, the keys of this section are absent from kCarriedOverClientKeys, while every
// appservice key above, DBRestorePathName included, is carried over.
inline constexpr ConfigKey BakDone{kClientConfigFile, "appservice", "BakDone", ""};
inline constexpr ConfigKey ResDone{kClientConfigFile, "appservice", "ResDone", ""};
inline constexpr ConfigKey LastBackupTime{kClientConfigFile, "appservice", "LastBackupTime", ""};
inline constexpr ConfigKey LastDeleteLogDate{kClientConfigFile, "appservice", "LastDeleteLogDate", ""};
inline constexpr ConfigKey IsOpenMsgMonitor{kClientConfigFile, "appservice", "IsOpenMsgMonitor", ""};

// ClientConfig.db, other sections
inline constexpr ConfigKey FirstTime{kClientConfigFile, "onetime", "firsttime", ""};
// FirstTime, CfgMgrVer, DBSetInstall and the six button states are carried over as well, in that
// order after the appservice keys.
inline constexpr ConfigKey CfgMgrVer{kClientConfigFile, "version", "cfgmgrver", ""};
inline constexpr ConfigKey DBSetInstall{kClientConfigFile, "DBSet", "install", ""};
inline constexpr std::string_view kCheckButtonStateSection = "CheckButonState";
// The six Btn_ entries name their section through kCheckButtonStateSection, so its spelling is
// held once for all of them.
inline constexpr ConfigKey BtnIMState{kClientConfigFile, kCheckButtonStateSection, "Btn_IM", ""};
inline constexpr ConfigKey BtnWjgState{kClientConfigFile, kCheckButtonStateSection, "Btn_wjg", ""};
inline constexpr ConfigKey BtnTransState{kClientConfigFile, kCheckButtonStateSection, "Btn_trans", ""};
inline constexpr ConfigKey BtnWebState{kClientConfigFile, kCheckButtonStateSection, "Btn_web", ""};
inline constexpr ConfigKey BtnSysState{kClientConfigFile, kCheckButtonStateSection, "Btn_sys", ""};
inline constexpr ConfigKey BtnDbState{kClientConfigFile, kCheckButtonStateSection, "Btn_db", ""};
// One key per status-page button caption; the keys are the captions themselves.
inline constexpr std::string_view kButtonStatusSection = "buttonstatus";

// DBConfig.db
inline constexpr ConfigKey DbIp{kDBConfigFile, "DBConfig", "IP", ""};
// RefreshDBConfigDerived reads DbIp, this port, DbUserName and DbPsw with ReadConfig, so this 3310
// fallback is not applied when ConnStr is rebuilt.
inline constexpr ConfigKey DbPort{kDBConfigFile, "DBConfig", "Port", "3310"};
inline constexpr ConfigKey DbUserName{kDBConfigFile, "DBConfig", "DBUserName", ""};
inline constexpr ConfigKey DbPsw{kDBConfigFile, "DBConfig", "DBPsw", ""};
inline constexpr ConfigKey ConnStr{kDBConfigFile, "MySqlConn", "ConnStr", ""};
inline constexpr ConfigKey SqlStr1{kDBConfigFile, "MySqlConn", "SqlStr1", ""};
inline constexpr ConfigKey SqlStr2{kDBConfigFile, "MySqlConn", "SqlStr2", ""};
inline constexpr ConfigKey SqlStr3{kDBConfigFile, "MySqlConn", "SqlStr3", ""};
inline constexpr ConfigKey SqlStr4{kDBConfigFile, "MySqlConn", "SqlStr4", ""};
inline constexpr ConfigKey SqlStr6{kDBConfigFile, "MySqlConn", "SqlStr6", ""};

// sysver.db [Version]
inline constexpr ConfigKey InstallVer{kSysVerFile, "Version", "InstallVer", ""};
// Versions are held in pairs, a current and an old key, all without fallback.
inline constexpr ConfigKey OldInstallVer{kSysVerFile, "Version", "OldInstallVer", ""};
inline constexpr ConfigKey NewSysVer{kSysVerFile, "Version", "NewsysVer", ""};
inline constexpr ConfigKey OldSysVer{kSysVerFile, "Version", "OldsysVer", ""};

// IMServerCfg.inf (the installation's copy; the template and the update folder hold the same keys)
inline constexpr ConfigKey LdapAuthEnable{kIMServerCfgFile, "LDAP", "LDAPAuthEnable", ""};
inline constexpr ConfigKey V2Ip{kIMServerCfgFile, "V2Config", "ip", ""};
inline constexpr ConfigKey V2Port{kIMServerCfgFile, "V2Config", "port", ""};
inline constexpr ConfigKey V2User{kIMServerCfgFile, "V2Config", "user", ""};
inline constexpr ConfigKey V2DownUrl{kIMServerCfgFile, "V2Config", "downurl", ""};
inline constexpr ConfigKey V2BrowserUrl{kIMServerCfgFile, "V2Config", "browserurl", ""};
// Same section and key as TemplateMd5Enable, which reads the template file and falls back to 0;
// this entry has no fallback.
inline constexpr ConfigKey Md5Enable{kIMServerCfgFile, "MD5Login", "MD5Enable", ""};
inline constexpr ConfigKey NimbraUrl{kIMServerCfgFile, "SmartZorbWs", "NimbraURL", ""};
inline constexpr ConfigKey OrgRefUrl{kIMServerCfgFile, "SmartZorbWs", "OrgRefURL", ""};

// client.ini, my.ini
inline constexpr ConfigKey ClientPackageName{kClientIniFile, "config", "clientname", ""};
// Read from my.ini through the same ini reader as the other entries, in its section client.
inline constexpr ConfigKey MyIniClientPort{kMyIniFile, "client", "port", ""};

// Component files written by the deployment and the integrations (paths relative to the
// installation folder; the template folder holds the same keys as the files made from it).
inline constexpr std::string_view kConfigModelFolder = "ConfigModel/";
inline constexpr std::string_view kDbScriptFolder = "dbscript/";
// Written out in full because constexpr string_views cannot be joined; it must stay equal to
// kConfigModelFolder followed by kIMServerCfgFile.
inline constexpr std::string_view kTemplateIMServerCfgFile = "ConfigModel/IMServerCfg.inf";
inline constexpr std::string_view kLdapIniFile = "LDAP/ldap.ini";
inline constexpr std::string_view kLdapBackIniFile = "LDAP/ldapback.ini";
inline constexpr std::string_view kV2IniFile = "v2.ini";
inline constexpr std::string_view kSmsAppIniFile = "SMSSend/App.ini";
inline constexpr std::string_view kMsgMonitorCfgFile = "MsgMonitor.cfg";
inline constexpr std::string_view kVerInfoFile = "xampp/htdocs/xms/www/update/VerInfo.inf";
inline constexpr std::string_view kSetupIniFile = "setup.ini";
// These two paths have no ConfigKey; callers pair them with a section and key themselves.
inline constexpr std::string_view kWanClientConfigFile = "WLanConfig/IMServerCfg.inf";
inline constexpr std::string_view kUpdateWlanFile = "xampp/htdocs/uc/www/update/IMServerCfgWlan.inf";
inline constexpr ConfigKey TemplateMd5Enable{kTemplateIMServerCfgFile, "MD5Login", "MD5Enable", "0"};
// Falls back to 0 when read with ReadConfigOrDefault, unlike LdapAuthEnable in IMServerCfg.inf,
// which has no fallback.
inline constexpr ConfigKey LdapIsEnable{kLdapIniFile, "ldap", "isenable", "0"};
inline constexpr ConfigKey MsgMonitorVisible{kMsgMonitorCfgFile, "MsgMonitor", "MsgMonitorVisible", "0"};
inline constexpr ConfigKey VerInfoFileListUrl{kVerInfoFile, "Infos", "FileListURL", ""};
inline constexpr ConfigKey SetupHostCount{kSetupIniFile, "LoginHostCfg", "Count", ""};
inline constexpr ConfigKey SetupActiveIndex{kSetupIniFile, "LoginHostCfg", "ActiveIndex", ""};
// These three address section Cfg1 only, while the count and active index sit in LoginHostCfg.
inline constexpr ConfigKey SetupEntryName{kSetupIniFile, "Cfg1", "Name", ""};
inline constexpr ConfigKey SetupEntryHost{kSetupIniFile, "Cfg1", "Host", ""};
inline constexpr ConfigKey SetupEntryPort{kSetupIniFile, "Cfg1", "Port", ""};
inline constexpr ConfigKey SmsDbServer{kSmsAppIniFile, "appSettings", "DBServer", ""};
inline constexpr ConfigKey SmsDbPort{kSmsAppIniFile, "appSettings", "DBPort", ""};
inline constexpr ConfigKey SmsDbUser{kSmsAppIniFile, "appSettings", "DBUser", ""};
inline constexpr ConfigKey SmsDbPwd{kSmsAppIniFile, "appSettings", "DBPwd", ""};
inline constexpr ConfigKey SmsDbName{kSmsAppIniFile, "appSettings", "DBName", ""};
// Same section name as the V2Config entries of IMServerCfg.inf but a different file and
// capitalised keys such as IP and Port, so the two sets are not interchangeable.
inline constexpr ConfigKey V2ServerIp{kV2IniFile, "V2Config", "IP", ""};
inline constexpr ConfigKey V2ServerPort{kV2IniFile, "V2Config", "Port", ""};
inline constexpr ConfigKey V2AccountUser{kV2IniFile, "V2Config", "User", ""};
inline constexpr ConfigKey V2AccountPwd{kV2IniFile, "V2Config", "Pwd", ""};
inline constexpr ConfigKey V2ApiIp{kV2IniFile, "V2Config", "APIIP", ""};
inline constexpr ConfigKey V2ApiPort{kV2IniFile, "V2Config", "APIPort", ""};
// downurl and browserurl keep the same lowercase spelling in v2.ini as in IMServerCfg.inf, unlike
// the capitalised keys above.
inline constexpr ConfigKey V2IniDownUrl{kV2IniFile, "V2Config", "downurl", ""};
inline constexpr ConfigKey V2IniBrowserUrl{kV2IniFile, "V2Config", "browserurl", ""};

// IMConfigMgr.ini: the console's own settings and the secrets that are not built into the code.
inline constexpr ConfigKey ServiceBackend{kConsoleSettingsFile, "Services", "Backend", "local"};
// The local supervisor: seconds a service may take to obey a stop before it is killed.
inline constexpr ConfigKey ServiceStopGraceSeconds{kConsoleSettingsFile, "Services", "StopGraceSeconds", "10"};
// Which family of the suite's firewall scripts this machine uses: "W7" or "XP".
inline constexpr ConfigKey FirewallFamily{kConsoleSettingsFile, "Firewall", "Family", "W7"};
// No fallback value is compiled in for these; they come only from the console's settings file.
inline constexpr ConfigKey DefaultMysqlRootPassword{kConsoleSettingsFile, "MySQL", "DefaultRootPassword", ""};
inline constexpr ConfigKey VendorHotline{kConsoleSettingsFile, "Vendor", "Hotline", ""};
inline constexpr ConfigKey VendorWebAddress{kConsoleSettingsFile, "Vendor", "WebAddress", ""};
inline constexpr ConfigKey InitialAdminPassword{kConsoleSettingsFile, "Admin", "InitialPassword", ""};
// The password every other user gets when the passwords are reset to their defaults.
inline constexpr ConfigKey DefaultMemberPassword{kConsoleSettingsFile, "Admin", "DefaultMemberPassword", ""};
// The web application's signing key of the login query, and the installation's counts and flag.
inline constexpr ConfigKey WebSigningKey{kConsoleSettingsFile, "Web", "SigningKey", ""};
// Counts and Flag fall back to 0, while the signing key has no fallback.
inline constexpr ConfigKey WebCounts{kConsoleSettingsFile, "Web", "Counts", "0"};
inline constexpr ConfigKey WebFlag{kConsoleSettingsFile, "Web", "Flag", "0"};
// The SMS provider: its web service, account portal and web site, and the two texts of the portal link.
inline constexpr ConfigKey SmsServiceUrl{kConsoleSettingsFile, "SMS", "ServiceUrl", ""};
// The portal, site, word and secret entries sit with the service URL in section SMS and, like it,
// have no fallback.
inline constexpr ConfigKey SmsPortalUrl{kConsoleSettingsFile, "SMS", "PortalUrl", ""};
inline constexpr ConfigKey SmsSiteUrl{kConsoleSettingsFile, "SMS", "SiteUrl", ""};
inline constexpr ConfigKey SmsPortalWord{kConsoleSettingsFile, "SMS", "PortalWord", ""};
inline constexpr ConfigKey SmsPortalSecret{kConsoleSettingsFile, "SMS", "PortalSecret", ""};

// The keys of ClientConfig.db carried over from a saved copy, in the order they are carried.
inline constexpr std::array<const ConfigKey*, 36> kCarriedOverClientKeys{
    &JabberIp,      &JabberPort1,       &JabberPort2,      &JabberUser,  &JabberPsw,
    &JabberPath,    &MysqlIp,           &MysqlPort,        &P2pIp,       &P2pPort,
    &TransferIp,    &TransferPort,      &FileArkIp,        &FileArkPort, &OfflineIp,
    &OfflinePort,   &ConfigServerIp,    &ConfigServerPort, &Apache22Ip,  &Apache22Port0,
    &Apache22Port1, &Apache22Port2,     &WLanIp,           &UpdatePath,  &WjgFilePath,
    &DBBackupPath,  &DBRestorePathName, &FirstTime,        &CfgMgrVer,   &DBSetInstall,
    &BtnIMState,    &BtnWjgState,       &BtnTransState,    &BtnWebState, &BtnSysState,
    &BtnDbState};

} // namespace core::cfg
