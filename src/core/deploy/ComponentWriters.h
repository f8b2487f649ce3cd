#pragma once
// The writers that regenerate each component's configuration file from its template in ConfigModel/.

#include <chrono>
#include <string>

namespace core {

using TimePoint = std::chrono::system_clock::time_point;

// "IMServerCfg.inf", the database scripts ("ZORB5_DBInitialize.bat", "Nimbradb_DBInitialize.bat",
// "UpdateSQLScript.bat", "UpdateSQLNotRunByReview.bat", "SMSDB_DBInitialize.bat", "mysql_backup.bat",
// "mysql_restore.bat"), "config.php" (xms) and "App.ini". `now` names the backup file of
// "mysql_backup.bat". False for another name, a missing template or a failed write.
bool WriteFromTemplate(const std::string& templateName, TimePoint now = std::chrono::system_clock::now());

// The public IM client list: WLanConfig/IMServerCfg.inf, then the update folder's IMServerCfgWlan.inf.
bool WriteWanClientConfig(const std::string& templateName = "IMServerCfg.inf");

// "database.php", "config.php" (UTF-8) and "faces.wsdl" of the uc web application; like the other WSDL
// files, faces.wsdl is skipped (true) when its folder does not exist.
bool WriteUcAppConfig(const std::string& templateName);
// "database.php" of the notice web application.
bool WriteNoticeAppConfig(const std::string& templateName);
// The five soap.wsdl files; a target folder that does not exist is skipped. Always true.
bool WriteSoapWsdl();
// "httpd.conf", "httpd-vhosts.conf".
bool WriteApacheConfig(const std::string& templateName);
// "php.ini".
bool WritePhpConfig(const std::string& templateName);
// "my.ini".
bool WriteMysqlConfig(const std::string& templateName);

// The update folder's VerInfo.inf with the file list's URL on the web server. Always true.
bool WriteVerInfo();

// Copies the saved DBConfig.db's connection values into the installation's DBConfig.db as they are,
// without rebuilding or publishing anything. False when the file is missing or cannot be written.
bool RestoreDBConfigFromBackup(const std::string& backupFile);

// Takes the port of xampp/mysql/my.ini [client] into ClientConfig.db and DBConfig.db. True when a port
// was found and written.
bool SyncMysqlPortFromMyIni();

// Deletes every file below the uc web application's SOAP cache folder; the folders stay.
bool ClearSoapCache();

} // namespace core
