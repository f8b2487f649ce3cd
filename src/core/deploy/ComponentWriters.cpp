/*
 * Regenerates the product's configuration files from templates in the config model folder. Each
 * public writer matches a template name case-insensitively, picks the target path, builds
 * placeholder values and calls WriteTemplateTarget with an encoding and a rule for a missing
 * target folder. Names a writer does not handle return false. Most writers catch exceptions and
 * report false; WriteSoapWsdl and WriteVerInfo always return true. RestoreDBConfigFromBackup,
 * SyncMysqlPortFromMyIni and ClearSoapCache maintain the database settings and the SOAP cache.
 */
#include "core/deploy/ComponentWriters.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/config/InstallFolder.h"
#include "core/deploy/IniValues.h"
#include "core/deploy/LogCleanup.h"
#include "core/deploy/TemplateText.h"
#include "core/integrations/SmsServiceSettings.h"
#include "core/integrations/V2Config.h"
#include "core/util/TextUtil.h"
#include "platform/Files.h"

#include <ctime>

namespace core {
namespace {

// The word of the backup scripts that stands for the backup file.
constexpr std::string_view kBackupFilePlaceholder = "mypath\\backupfile.sql";
constexpr std::string_view kUcConfigFolder = "xampp/htdocs/uc/app/config/";
constexpr std::string_view kSoapCacheFolder = "xampp/htdocs/uc/www/Interface/app/tmp/soap/";
constexpr std::string_view kVerInfoFolder = "xampp/htdocs/xms/www/update/";

std::string Str(std::string_view v) {
    return std::string(v);
}

// The template lives under the config model folder, e.g. "php/php.ini" becomes InstallPath of the
// model folder followed by "php/php.ini".
std::string TemplatePath(std::string_view relative) {
    return InstallPath(Str(cfg::kConfigModelFolder) + Str(relative));
}

// "AppPath_": the installation folder, as it is for PHP; the Apache and MySQL files take every
// backslash as a forward slash.
Placeholders AppPathValue(bool forwardSlashes) {
    std::string folder = InstallFolder();
    return {{"AppPath_", forwardSlashes ? ReplaceAll(folder, "\\", "/") : folder}};
}

// The four Apache address and port keys, plus AppPath_ with forward slashes.
Placeholders ApacheValues() {
    Placeholders values = {{"apache22_ip", ReadConfig(cfg::Apache22Ip)},
                           {"apache22_port0", ReadConfig(cfg::Apache22Port0)},
                           {"apache22_port1", ReadConfig(cfg::Apache22Port1)},
                           {"apache22_port2", ReadConfig(cfg::Apache22Port2)}};
    Placeholders path = AppPathValue(true);
    values.insert(values.end(), path.begin(), path.end());
    return values;
}

bool IsOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (SameTextIgnoringCase(name, n))
            return true;
    return false;
}

// Local time to the minute as twelve digits, which fit the 16-byte buffer with the terminator. Two
// backups in the same minute get the same name.
std::string BackupStamp(TimePoint now) {
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d%H%M", &local);
    return text;
}

// The IM client's list: both copies, then the client copy's LDAP switch and the integrations that
// publish into it.
bool WriteImServerCfg() {
    std::string templ = TemplatePath(cfg::kIMServerCfgFile);
    Placeholders values = ClientAddressValues(false);
    if (!WriteTemplateTarget(templ, InstallPath(cfg::kIMServerCfgFile), values, TemplateEncoding::Gbk,
                             TargetFolder::Create))
        return false;
    std::string updateCopy = InstallPath(Str(cfg::kUpdateFolder) + Str(cfg::kIMServerCfgFile));
    if (!WriteTemplateTarget(templ, updateCopy, values, TemplateEncoding::Gbk, TargetFolder::MustExist))
        return false;
    std::string ldap = ReadIniValue(InstallPath(cfg::kLdapIniFile), Str(cfg::LdapIsEnable.section),
                                    Str(cfg::LdapIsEnable.key), Str(cfg::LdapIsEnable.defaultValue));
    // The LDAP switch is copied from the LDAP ini into the update copy only.
    bool ok = WriteIniValues(updateCopy, {EntryValue(cfg::LdapAuthEnable, ldap)});
    // Each call comes before `&& ok`, so the SMS and V2 writers still run after an earlier
    // failure, and any failure makes the result false.
    ok = WriteSmsServiceSettings() && ok;
    ok = ReapplyV2Config() && ok;
    return ok;
}

bool WriteDbScript(const std::string& name, TimePoint now) {
    std::string templ = TemplatePath(name);
    std::string target = InstallPath(Str(cfg::kDbScriptFolder) + name);
    Placeholders values = DatabaseValues();
    // The backup script needs its template before anything is recorded. The new backup file's path
    // is stored in DBRestorePathName, so a later restore script points at the latest backup.
    if (SameTextIgnoringCase(name, "mysql_backup.bat")) {
        if (!platform::FileExists(templ))
            return false;
        std::string folder = ReadConfig(cfg::DBBackupPath);
        // A folder "D:\bak" becomes "D:\bak/"; an empty folder stays empty, so the file name is
        // just the stamp plus "_bak.sql".
        if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
            folder += '/';
        std::string backupFile = folder + BackupStamp(now) + "_bak.sql";
        if (!WriteConfig(cfg::DBRestorePathName, backupFile))
            return false;
        values.push_back({Str(kBackupFilePlaceholder), backupFile});
    } else if (SameTextIgnoringCase(name, "mysql_restore.bat")) {
        values.push_back({Str(kBackupFilePlaceholder), ReadConfig(cfg::DBRestorePathName)});
    }
    return WriteTemplateTarget(templ, target, values, TemplateEncoding::Gbk, TargetFolder::Create);
}

} // namespace

// Dispatches by template name. `now` is used only for the backup script's file name, and unknown
// names return false.
bool WriteFromTemplate(const std::string& templateName, TimePoint now) {
    try {
        if (SameTextIgnoringCase(templateName, cfg::kIMServerCfgFile))
            return WriteImServerCfg();
        if (IsOneOf(templateName, {"ZORB5_DBInitialize.bat", "Nimbradb_DBInitialize.bat",
                                   "UpdateSQLScript.bat", "UpdateSQLNotRunByReview.bat",
                                   "SMSDB_DBInitialize.bat", "mysql_backup.bat", "mysql_restore.bat"}))
            return WriteDbScript(templateName, now);
        if (SameTextIgnoringCase(templateName, "config.php"))
            return WriteTemplateTarget(TemplatePath("config.php"),
                                       InstallPath("xampp/htdocs/xms/app/config/config.php"),
                                       DatabaseValues(), TemplateEncoding::Gbk, TargetFolder::Create);
        if (SameTextIgnoringCase(templateName, "App.ini"))
            return WriteTemplateTarget(TemplatePath("App.ini"), InstallPath("SMSSend/App.ini"),
                                       DatabaseValues(), TemplateEncoding::Gbk, TargetFolder::Create);
    } catch (...) {
    }
    return false;
}

// Writes the WAN client config and the update copy from one template and one set of values. The
// update copy needs its folder to exist.
bool WriteWanClientConfig(const std::string& templateName) {
    try {
        std::string templ = TemplatePath(templateName);
        Placeholders values = ClientAddressValues(true);
        if (!WriteTemplateTarget(templ, InstallPath(cfg::kWanClientConfigFile), values, TemplateEncoding::Gbk,
                                 TargetFolder::Create))
            return false;
        return WriteTemplateTarget(templ, InstallPath(cfg::kUpdateWlanFile), values, TemplateEncoding::Gbk,
                                   TargetFolder::MustExist);
    } catch (...) {
        return false;
    }
}

// config.php is written as UTF-8 with the web application values; the other two are written as
// GBK.
bool WriteUcAppConfig(const std::string& templateName) {
    try {
        std::string templ = TemplatePath("htdocs_uc_app_config/" + templateName);
        if (SameTextIgnoringCase(templateName, "database.php"))
            return WriteTemplateTarget(templ, InstallPath(Str(kUcConfigFolder) + "database.php"),
                                       DatabaseValues(), TemplateEncoding::Gbk, TargetFolder::Create);
        if (SameTextIgnoringCase(templateName, "config.php"))
            return WriteTemplateTarget(templ, InstallPath(Str(kUcConfigFolder) + "config.php"),
                                       WebApplicationValues(), TemplateEncoding::Utf8, TargetFolder::Create);
        // Like every WSDL file, skipped when its folder is missing.
        if (SameTextIgnoringCase(templateName, "faces.wsdl"))
            return WriteTemplateTarget(templ, InstallPath("xampp/htdocs/uc/www/soap/faces.wsdl"),
                                       {{"apache22_ip", ReadConfig(cfg::Apache22Ip)}}, TemplateEncoding::Gbk,
                                       TargetFolder::SkipWhenMissing);
    } catch (...) {
    }
    return false;
}

// Only database.php is handled; any other name returns false.
bool WriteNoticeAppConfig(const std::string& templateName) {
    try {
        if (!SameTextIgnoringCase(templateName, "database.php"))
            return false;
        return WriteTemplateTarget(TemplatePath("htdocs_notice_app_config/database.php"),
                                   InstallPath("xampp/htdocs/notice/app/config/database.php"),
                                   DatabaseValues(), TemplateEncoding::Gbk, TargetFolder::Create);
    } catch (...) {
        return false;
    }
}

// Each write's result is ignored, and folders that are missing are skipped.
bool WriteSoapWsdl() {
    static const std::pair<const char*, const char*> files[] = {
        {"soap.wsdl", "xampp/htdocs/uc/www/Interface/www/soap/"},
        {"soap_op.wsdl", "xampp/htdocs/uc/www/Interface/www/op/"},
        {"soap_ws.wsdl", "xampp/htdocs/uc/www/Interface/www/ws/"},
        {"soap_diary.wsdl", "xampp/htdocs/uc/www/diary/soap/"},
        {"soap_new.wsdl", "xampp/htdocs/uc/www/Interface/www/soap_new/"},
    };
    try {
        Placeholders values = {{"apache22_ip", ReadConfig(cfg::Apache22Ip)},
                               {"apache22_port2", ReadConfig(cfg::Apache22Port2)}};
        for (const auto& [templ, folder] : files)
            WriteTemplateTarget(TemplatePath(std::string("htdocs_uc_www_Interface_www_soap/") + templ),
                                InstallPath(folder) + "soap.wsdl", values, TemplateEncoding::Gbk,
                                TargetFolder::SkipWhenMissing);
    } catch (...) {
    }
    return true;
}

// Only httpd.conf and httpd-vhosts.conf are accepted.
bool WriteApacheConfig(const std::string& templateName) {
    try {
        if (!IsOneOf(templateName, {"httpd.conf", "httpd-vhosts.conf"}))
            return false;
        return WriteTemplateTarget(TemplatePath("apache_conf/" + templateName),
                                   InstallPath("xampp/apache/conf/" + templateName), ApacheValues(),
                                   TemplateEncoding::Gbk, TargetFolder::Create);
    } catch (...) {
        return false;
    }
}

bool WritePhpConfig(const std::string& templateName) {
    try {
        if (!SameTextIgnoringCase(templateName, "php.ini"))
            return false;
        // php.ini keeps backslashes in AppPath_, unlike the Apache and MySQL files.
        return WriteTemplateTarget(TemplatePath("php/php.ini"), InstallPath("xampp/php/php.ini"),
                                   AppPathValue(false), TemplateEncoding::Gbk, TargetFolder::Create);
    } catch (...) {
        return false;
    }
}

bool WriteMysqlConfig(const std::string& templateName) {
    try {
        if (!SameTextIgnoringCase(templateName, "my.ini"))
            return false;
        return WriteTemplateTarget(TemplatePath("mysql/my.ini"), InstallPath(cfg::kMyIniFile),
                                   AppPathValue(true), TemplateEncoding::Gbk, TargetFolder::Create);
    } catch (...) {
        return false;
    }
}

bool WriteVerInfo() {
    try {
        platform::CreateDirectories(InstallPath(kVerInfoFolder));
        std::string url = "http://" + ReadConfig(cfg::Apache22Ip) + ":" + ReadConfig(cfg::Apache22Port1) +
                          "/update/FileList.inf";
        WriteIniValues(InstallPath(cfg::kVerInfoFile), {EntryValue(cfg::VerInfoFileListUrl, url)});
    } catch (...) {
    }
    return true;
}

// Copies seven database keys from the backup ini into the DB config file. A key missing from the
// backup falls back to its catalogue default.
bool RestoreDBConfigFromBackup(const std::string& backupFile) {
    try {
        if (!platform::FileExists(backupFile))
            return false;
        auto saved = [&](const cfg::ConfigKey& entry) {
            return EntryValue(
                entry, ReadIniValue(backupFile, Str(entry.section), Str(entry.key), Str(entry.defaultValue)));
        };
        return WriteIniValues(InstallPath(cfg::kDBConfigFile),
                              {saved(cfg::DbIp), saved(cfg::DbPort), saved(cfg::DbUserName),
                               saved(cfg::DbPsw), saved(cfg::ConnStr), saved(cfg::SqlStr1),
                               saved(cfg::SqlStr2)});
    } catch (...) {
        return false;
    }
}

// An empty my.ini client port gives false without writing anything. Otherwise both keys are
// written even if the first write fails.
bool SyncMysqlPortFromMyIni() {
    try {
        std::string port = ReadConfig(cfg::MyIniClientPort);
        if (port.empty())
            return false;
        bool ok = WriteConfig(cfg::MysqlPort, port);
        return WriteConfig(cfg::DbPort, port) && ok;
    } catch (...) {
        return false;
    }
}

bool ClearSoapCache() {
    // Passes "*" as the extension pattern, so the whole SOAP cache folder is targeted.
    return DeleteFilesByExtension(InstallPath(kSoapCacheFolder), "*");
}

} // namespace core
