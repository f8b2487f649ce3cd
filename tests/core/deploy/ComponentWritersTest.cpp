// The component writers on a copy of the sample installation.

#include "core/deploy/ComponentWriters.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/config/InstallFolder.h"
#include "core/util/TextUtil.h"
#include "platform/TextCodec.h"
#include "support/TestSupport.h"

#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Reads one value through core::ReadIniValue; the tests compare absent or empty values against "".
std::string Ini(const std::string& path, const std::string& section, const std::string& key) {
    return core::ReadIniValue(path, section, key);
}

// Because ASSERT_TRUE sits in a void helper, a failed write returns only from this helper and the
// calling test keeps running.
void Set(const core::cfg::ConfigKey& key, const std::string& value) {
    ASSERT_TRUE(core::WriteConfig(key, value));
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class ComponentWriters : public ::testing::Test {
protected:
    void SetUp() override {
        Set(core::cfg::JabberIp, "10.1.1.1");
        Set(core::cfg::P2pIp, "10.1.1.2");
        Set(core::cfg::TransferIp, "10.1.1.3");
        Set(core::cfg::Apache22Ip, "10.1.1.4");
        Set(core::cfg::OfflineIp, "10.1.1.5");
        Set(core::cfg::FileArkIp, "10.1.1.6");
        Set(core::cfg::WLanIp, "203.0.113.9");
    }
    std::string App(const std::string& relative) const { return install.appServer() + relative; }

    SampleInstall install;
};

// One WriteFromTemplate call writes both the server file and the client copy under
// xampp/htdocs/uc/www/update. The ports checked here are not set by the fixture, so they come from
// the template side.
TEST_F(ComponentWriters, InternalClientFileNamesTheInternalAddresses) {
    ASSERT_TRUE(core::WriteFromTemplate("IMServerCfg.inf"));
    std::string file = App("IMServerCfg.inf");
    struct Expect {
        const char* section;
        const char* key;
        const char* value;
    };
    // Section and key are streamed into each expectation, so a failure names the exact entry that
    // differs.
    for (const Expect& e : {Expect{"Server", "IP", "10.1.1.1"}, Expect{"Server", "Port", "5223"},
                            Expect{"Server", "HttpPort", "5222"}, Expect{"P2P", "LanIP", "10.1.1.2"},
                            Expect{"P2P", "WanIP", "203.0.113.9"}, Expect{"Transfer", "LanIP", "10.1.1.3"},
                            Expect{"Transfer", "WanIP", "203.0.113.9"}, Expect{"Web", "IP", "10.1.1.4"},
                            Expect{"Web", "Port", "14132"}, Expect{"OfflineFile", "IP", "10.1.1.5"},
                            Expect{"FileArk", "IP", "10.1.1.6"}, Expect{"FileArk", "Port", "6026"},
                            Expect{"Server", "ServerName", "Velto即时通讯服务器"}})
        EXPECT_EQ(Ini(file, e.section, e.key), e.value) << e.section << "/" << e.key;
    // The URL joins the Apache22 address with the web port 14132, and %s stays in the file
    // literally.
    EXPECT_EQ(Ini(file, "SmartZorbWs", "NimbraURL"), "http://10.1.1.4:14132/smartzorbws/index.php?%s");
    std::string bytes = ReadFile(file);
    // The written file must be valid GBK, end in CRLF, and have its first line feed directly after
    // a carriage return. Only the first line break is checked this way.
    EXPECT_TRUE(platform::IsValidGbk(bytes));
    EXPECT_TRUE(core::EndsWith(bytes, "\r\n"));
    EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);
    // The client copy has the same lines, with the LDAP switch of ldap.ini.
    std::string copy = App("xampp/htdocs/uc/www/update/IMServerCfg.inf");
    EXPECT_EQ(Ini(copy, "Server", "IP"), "10.1.1.1");
    EXPECT_EQ(Ini(copy, "LDAP", "LDAPAuthEnable"), "0");
}

// WriteWanClientConfig writes two files. The server, web, offline-file and file-ark addresses
// become the public one. P2P and Transfer keep their internal LanIP and take the public address
// only as WanIP.
TEST_F(ComponentWriters, PublicClientFileKeepsTheInternalP2pAndTransferAddresses) {
    ASSERT_TRUE(core::WriteWanClientConfig("IMServerCfg.inf"));
    for (const std::string& file :
         {App("WLanConfig/IMServerCfg.inf"), App("xampp/htdocs/uc/www/update/IMServerCfgWlan.inf")}) {
        EXPECT_EQ(Ini(file, "Server", "IP"), "203.0.113.9") << file;
        EXPECT_EQ(Ini(file, "P2P", "LanIP"), "10.1.1.2");
        EXPECT_EQ(Ini(file, "P2P", "WanIP"), "203.0.113.9");
        EXPECT_EQ(Ini(file, "Transfer", "LanIP"), "10.1.1.3");
        EXPECT_EQ(Ini(file, "Transfer", "WanIP"), "203.0.113.9");
        EXPECT_EQ(Ini(file, "Web", "IP"), "203.0.113.9");
        EXPECT_EQ(Ini(file, "OfflineFile", "IP"), "203.0.113.9");
        EXPECT_EQ(Ini(file, "FileArk", "IP"), "203.0.113.9");
        EXPECT_EQ(Ini(file, "Web", "UpdatePort"), "14131");
    }
    // The two public files must be byte-identical, not only equal key by key.
    EXPECT_EQ(ReadFile(App("WLanConfig/IMServerCfg.inf")),
              ReadFile(App("xampp/htdocs/uc/www/update/IMServerCfgWlan.inf")));
}

// An isenable=1 in ldap.ini reaches only the client copy as LDAPAuthEnable=1, while the server
// file keeps 0.
TEST_F(ComponentWriters, ClientCopyTakesTheLdapSwitchAndNeedsTheUpdateFolder) {
    WriteFile(App("LDAP/ldap.ini"), "[ldap]\r\nisenable=1\r\n");
    ASSERT_TRUE(core::WriteFromTemplate("IMServerCfg.inf"));
    EXPECT_EQ(Ini(App("xampp/htdocs/uc/www/update/IMServerCfg.inf"), "LDAP", "LDAPAuthEnable"), "1");
    EXPECT_EQ(Ini(App("IMServerCfg.inf"), "LDAP", "LDAPAuthEnable"), "0");

    // Once the update folder is removed, WriteFromTemplate reports failure but has still rewritten
    // the server file with the new Jabber address, 10.9.9.9. It does not recreate the folder.
    fs::remove_all(App("xampp/htdocs/uc/www/update"));
    Set(core::cfg::JabberIp, "10.9.9.9");
    EXPECT_FALSE(core::WriteFromTemplate("IMServerCfg.inf"));
    EXPECT_EQ(Ini(App("IMServerCfg.inf"), "Server", "IP"), "10.9.9.9");
    EXPECT_FALSE(fs::exists(App("xampp/htdocs/uc/www/update")));
    // Called with its default argument, WriteWanClientConfig also fails without the update folder,
    // though WLanConfig/IMServerCfg.inf is still present.
    EXPECT_FALSE(core::WriteWanClientConfig());
    EXPECT_TRUE(fs::exists(App("WLanConfig/IMServerCfg.inf")));
}

// The V2Config values checked here come from the sample's v2.ini and land only in the client copy,
// so the server file's ip stays empty. The same call carries the DBConfig.db address into
// SMSSend/App.ini.
TEST_F(ComponentWriters, ClientCopyGetsTheMeetingSettingsBackAndTheSmsServiceTheDatabase) {
    // The template carries empty meeting settings; v2.ini puts them back into the client copy.
    ASSERT_TRUE(core::WriteConfigValue("DBConfig.db", "DBConfig", "IP", "10.2.2.2"));
    ASSERT_TRUE(core::WriteFromTemplate("IMServerCfg.inf"));
    std::string copy = App("xampp/htdocs/uc/www/update/IMServerCfg.inf");
    EXPECT_EQ(Ini(copy, "V2Config", "ip"), "192.0.2.20");
    EXPECT_EQ(Ini(copy, "V2Config", "port"), "8080");
    EXPECT_EQ(Ini(copy, "V2Config", "user"), "meetadmin");
    EXPECT_EQ(Ini(copy, "V2Config", "downurl"), "http://192.0.2.20:8080/fm/download/smartmeeting.exe");
    EXPECT_EQ(Ini(App("IMServerCfg.inf"), "V2Config", "ip"), "");
    EXPECT_EQ(Ini(App("SMSSend/App.ini"), "appSettings", "DBServer"), "10.2.2.2");
}

// The address and port stored in DBConfig.db must reach every one of the five scripts as -h and -P
// arguments. No text spelled mysql_ip, in any letter case, may remain.
TEST_F(ComponentWriters, DatabaseScriptsAndFilesTakeTheDatabaseSet) {
    ASSERT_TRUE(core::WriteConfigValue("DBConfig.db", "DBConfig", "IP", "10.2.2.2"));
    ASSERT_TRUE(core::WriteConfigValue("DBConfig.db", "DBConfig", "Port", "3399"));
    for (const char* script : {"ZORB5_DBInitialize.bat", "Nimbradb_DBInitialize.bat", "UpdateSQLScript.bat",
                               "UpdateSQLNotRunByReview.bat", "SMSDB_DBInitialize.bat"}) {
        ASSERT_TRUE(core::WriteFromTemplate(script)) << script;
        std::string text = ReadFile(App("dbscript/") + script);
        EXPECT_TRUE(Contains(text, "-h '10.2.2.2' -P '3399' -u 'root'")) << script;
        EXPECT_TRUE(Contains(text, "MYSQL_PWD='mabrel735946'")) << script;
        EXPECT_FALSE(Contains(core::ToLowerAscii(text), "mysql_ip")) << script;
    }
    // The same database settings must also reach config.php, SMSSend/App.ini and the uc and notice
    // database.php files.
    ASSERT_TRUE(core::WriteFromTemplate("config.php"));
    std::string php = ReadFile(App("xampp/htdocs/xms/app/config/config.php"));
    EXPECT_TRUE(Contains(php, "'DB_HOST'   => '10.2.2.2',\r\n"));
    EXPECT_TRUE(Contains(php, "'DB_PWD'    => 'mabrel735946',"));
    ASSERT_TRUE(core::WriteFromTemplate("App.ini"));
    EXPECT_EQ(Ini(App("SMSSend/App.ini"), "appSettings", "DBPwd"), "mabrel735946");
    ASSERT_TRUE(core::WriteUcAppConfig("database.php"));
    EXPECT_TRUE(Contains(ReadFile(App("xampp/htdocs/uc/app/config/database.php")), "'port']     = '3399';"));
    ASSERT_TRUE(core::WriteNoticeAppConfig("database.php"));
    EXPECT_TRUE(
        Contains(ReadFile(App("xampp/htdocs/notice/app/config/database.php")), "'port']     = '3399';"));
    // A name with no known template is refused.
    EXPECT_FALSE(core::WriteFromTemplate("unknown.bat"));
}

// Formats a time as a local-time minute stamp, YYYYMMDDHHMM. Its 12 characters plus the terminator
// fit the 16-byte buffer; localtime_r is the POSIX thread-safe form.
std::string Stamp(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d%H%M", &local);
    return text;
}

TEST_F(ComponentWriters, BackupScriptNamesOneFilePerMinuteAndTheRestoreScriptFollows) {
    std::time_t base = 1767225600 + 3600 * 5 + 60 * 7; // a fixed moment, at the start of a minute
    // base+5 and base+50 fall in the minute that Stamp(base) names, so both writes must produce
    // the same file name and therefore an identical script.
    auto first = std::chrono::system_clock::from_time_t(base + 5);
    auto second = std::chrono::system_clock::from_time_t(base + 50);
    Set(core::cfg::DBBackupPath, "/srv/backup");
    ASSERT_TRUE(core::WriteFromTemplate("mysql_backup.bat", first));
    std::string name = "/srv/backup/" + Stamp(base) + "_bak.sql";
    // The backup name is also stored as DBRestorePathName, which the restore script then reads.
    EXPECT_EQ(core::ReadConfig(core::cfg::DBRestorePathName), name);
    std::string script = ReadFile(App("dbscript/mysql_backup.bat"));
    // The name is single-quoted after > in the backup script and after < in the restore script.
    EXPECT_TRUE(Contains(script, ">'" + name + "'"));
    ASSERT_TRUE(core::WriteFromTemplate("mysql_backup.bat", second));
    EXPECT_EQ(ReadFile(App("dbscript/mysql_backup.bat")), script);
    ASSERT_TRUE(core::WriteFromTemplate("mysql_restore.bat"));
    EXPECT_TRUE(Contains(ReadFile(App("dbscript/mysql_restore.bat")), "<'" + name + "'"));

    // With an empty backup path, the stored name is the bare stamped file name with no folder in
    // front.
    Set(core::cfg::DBBackupPath, "");
    ASSERT_TRUE(core::WriteFromTemplate("mysql_backup.bat", first));
    EXPECT_EQ(core::ReadConfig(core::cfg::DBRestorePathName), Stamp(base) + "_bak.sql");
}

// config.php must be written without a UTF-8 byte order mark. site_host, public_host and im_host
// take the Apache22, WLan and Jabber addresses. While the sample's branding file exists, no oemtel
// text appears.
TEST_F(ComponentWriters, UcConfigIsUtf8WithTheWebApplicationSet) {
    ASSERT_TRUE(core::WriteUcAppConfig("config.php"));
    std::string php = ReadFile(App("xampp/htdocs/uc/app/config/config.php"));
    EXPECT_FALSE(core::StartsWith(php, "\xEF\xBB\xBF"));
    EXPECT_TRUE(Contains(php, "$config['product_name']   = '即时通讯服务器';\r\n"));
    EXPECT_TRUE(Contains(php, "$config['site_host']      = '10.1.1.4';"));
    EXPECT_TRUE(Contains(php, "$config['public_host']    = '203.0.113.9';"));
    EXPECT_TRUE(Contains(php, "$config['im_host']        = '10.1.1.1';"));
    EXPECT_TRUE(Contains(php, "$config['ldap_auth']      = false;"));
    EXPECT_TRUE(Contains(php, "$config['md5_login']      = false;"));
    EXPECT_FALSE(Contains(php, "oemtel"));

    // Without branding the vendor's own hotline and address; switches from their files.
    fs::remove(App("OEM/KV_OEM.Cfg"));
    // The LDAP switch is read from the server IMServerCfg.inf, while the MD5 switch is read from
    // the ConfigModel template, so each is set in its own file.
    ASSERT_TRUE(core::WriteConfigValue("IMServerCfg.inf", "LDAP", "LDAPAuthEnable", "1"));
    ASSERT_TRUE(core::WriteConfigValue("ConfigModel/IMServerCfg.inf", "MD5Login", "MD5Enable", "1"));
    ASSERT_TRUE(core::WriteUcAppConfig("config.php"));
    php = ReadFile(App("xampp/htdocs/uc/app/config/config.php"));
    EXPECT_TRUE(Contains(php, "$config['support_tel']    = '400-618-0900';"));
    EXPECT_TRUE(Contains(php, "$config['support_url']    = 'http://www.velto.example/';"));
    EXPECT_TRUE(Contains(php, "$config['ldap_auth']      = true;"));
    EXPECT_TRUE(Contains(php, "$config['md5_login']      = true;"));
}

// WriteSoapWsdl still succeeds when the diary folder is missing and does not create it. Each of
// the four Interface folders gets a location on the Apache22 address and port 14132.
TEST_F(ComponentWriters, WsdlFilesSkipAMissingFolderAndWriteTheOthers) {
    fs::remove_all(App("xampp/htdocs/uc/www/diary"));
    EXPECT_TRUE(core::WriteSoapWsdl());
    EXPECT_FALSE(fs::exists(App("xampp/htdocs/uc/www/diary")));
    for (const char* folder :
         {"Interface/www/soap/", "Interface/www/op/", "Interface/www/ws/", "Interface/www/soap_new/"}) {
        std::string text = ReadFile(App("xampp/htdocs/uc/www/") + folder + "soap.wsdl");
        EXPECT_TRUE(Contains(text, "location=\"http://10.1.1.4:14132/")) << folder;
    }
    // faces.wsdl names the Apache22 address without a port.
    ASSERT_TRUE(core::WriteUcAppConfig("faces.wsdl"));
    EXPECT_TRUE(
        Contains(ReadFile(App("xampp/htdocs/uc/www/soap/faces.wsdl")), "http://10.1.1.4/soap/faces.php"));
}

// A missing soap folder is skipped: the call still reports success and creates nothing.
TEST_F(ComponentWriters, FacesWsdlIsSkippedWhenItsFolderIsMissing) {
    fs::remove_all(App("xampp/htdocs/uc/www/soap"));
    EXPECT_TRUE(core::WriteUcAppConfig("faces.wsdl"));
    EXPECT_FALSE(fs::exists(App("xampp/htdocs/uc/www/soap")));
}

// Paths in httpd.conf, php.ini and my.ini are built from the installation folder. Apache listens
// on the Apache22 address at port 14130, and the virtual host uses 14132.
TEST_F(ComponentWriters, ServerFilesTakeTheInstallationFolder) {
    ASSERT_TRUE(core::WriteApacheConfig("httpd.conf"));
    ASSERT_TRUE(core::WriteApacheConfig("httpd-vhosts.conf"));
    ASSERT_TRUE(core::WritePhpConfig("php.ini"));
    ASSERT_TRUE(core::WriteMysqlConfig("my.ini"));
    std::string httpd = ReadFile(App("xampp/apache/conf/httpd.conf"));
    EXPECT_TRUE(Contains(httpd, "DocumentRoot \"" + install.appServer() + "xampp/htdocs\"\r\n"));
    EXPECT_TRUE(Contains(httpd, "Listen 10.1.1.4:14130\r\n"));
    EXPECT_TRUE(
        Contains(ReadFile(App("xampp/apache/conf/httpd-vhosts.conf")), "<VirtualHost 10.1.1.4:14132>"));
    EXPECT_TRUE(Contains(ReadFile(App("xampp/php/php.ini")),
                         "extension_dir = \"" + install.appServer() + "xampp/php/ext\""));
    EXPECT_TRUE(Contains(ReadFile(App("xampp/mysql/my.ini")),
                         "datadir=\"" + install.appServer() + "xampp/mysql/data\""));
    // A configuration name the Apache writer does not know is refused.
    EXPECT_FALSE(core::WriteApacheConfig("other.conf"));
}

TEST_F(ComponentWriters, OnlyApacheAndMysqlTurnBackslashesOfTheInstallationFolder) {
    // A folder name may hold a backslash here; the PHP file keeps the folder exactly as it is.
    std::string odd = install.root() + "suite\\2026/NimbraAppServer/";
    fs::create_directories(odd);
    fs::copy(App("ConfigModel"), odd + "ConfigModel", fs::copy_options::recursive);
    core::SetInstallFolder(odd);
    std::string slashed = install.root() + "suite/2026/NimbraAppServer/";
    struct Case {
        // A function pointer lets one loop drive three writers that share the same signature.
        bool (*writer)(const std::string&);
        const char* templ;
        const char* target;
        std::string line;
    };
    for (const Case& c : {Case{core::WritePhpConfig, "php.ini", "xampp/php/php.ini",
                               "extension_dir = \"" + odd + "xampp/php/ext\""},
                          Case{core::WriteApacheConfig, "httpd.conf", "xampp/apache/conf/httpd.conf",
                               "DocumentRoot \"" + slashed + "xampp/htdocs\""},
                          Case{core::WriteMysqlConfig, "my.ini", "xampp/mysql/my.ini",
                               "datadir=\"" + slashed + "xampp/mysql/data\""}}) {
        ASSERT_TRUE(c.writer(c.templ)) << c.templ;
        // Each target is read from the odd folder, so the files are written there. Only the
        // expected Apache and MySQL lines use the slashed form.
        EXPECT_TRUE(Contains(ReadFile(odd + c.target), c.line + "\r\n")) << c.templ;
    }
}

// Without its template, a writer fails and leaves the existing target byte-identical; this holds
// for the hand-made php.ini and for the server IMServerCfg.inf.
TEST_F(ComponentWriters, MissingTemplateLeavesTheTargetByteIdentical) {
    WriteFile(App("xampp/php/php.ini"), "hand-made php.ini\r\n");
    fs::remove(App("ConfigModel/php/php.ini"));
    EXPECT_FALSE(core::WritePhpConfig("php.ini"));
    EXPECT_EQ(ReadFile(App("xampp/php/php.ini")), "hand-made php.ini\r\n");
    std::string before = ReadFile(App("IMServerCfg.inf"));
    fs::remove(App("ConfigModel/IMServerCfg.inf"));
    EXPECT_FALSE(core::WriteFromTemplate("IMServerCfg.inf"));
    EXPECT_EQ(ReadFile(App("IMServerCfg.inf")), before);
    // A target folder that cannot be made.
    fs::remove_all(App("xampp/htdocs/notice/app"));
    // A regular file where the notice app folder should be makes folder creation fail, so the
    // writer reports failure.
    WriteFile(App("xampp/htdocs/notice/app"), "a file where the folder should be");
    EXPECT_FALSE(core::WriteNoticeAppConfig("database.php"));
}

TEST_F(ComponentWriters, VerInfoNamesTheFileListOnTheUpdatePort) {
    fs::remove_all(App("xampp/htdocs/xms/www/update"));
    // The update folder was removed, so reading VerInfo.inf back shows the writer recreates it.
    // FileListURL uses the Apache22 address with the update port 14131.
    EXPECT_TRUE(core::WriteVerInfo());
    EXPECT_EQ(Ini(App("xampp/htdocs/xms/www/update/VerInfo.inf"), "Infos", "FileListURL"),
              "http://10.1.1.4:14131/update/FileList.inf");
}

// The saved file feeds the configuration store. DbPort, which the saved file lacks, reads 3310,
// and a quote in the password survives unchanged. The published DBConfig.db under conf stays
// byte-identical, and a missing file is refused.
TEST_F(ComponentWriters, DatabaseSettingsComeBackFromTheSavedFileWithoutSideEffects) {
    std::string published = ReadFile(App("xampp/htdocs/xms/www/conf/DBConfig.db"));
    WriteFile(App("backup/DBConfig.db"),
              "[DBConfig]\r\nIP=10.3.3.3\r\nDBUserName=suite\r\nDBPsw=p'w\r\n[MySqlConn]\r\n"
              "ConnStr=saved-conn\r\nSqlStr1=select 1\r\nSqlStr2=select 2\r\n");
    ASSERT_TRUE(core::RestoreDBConfigFromBackup(App("backup/DBConfig.db")));
    EXPECT_EQ(core::ReadConfig(core::cfg::DbIp), "10.3.3.3");
    EXPECT_EQ(core::ReadConfig(core::cfg::DbPort), "3310");
    EXPECT_EQ(core::ReadConfig(core::cfg::DbPsw), "p'w");
    EXPECT_EQ(core::ReadConfig(core::cfg::ConnStr), "saved-conn");
    EXPECT_EQ(core::ReadConfig(core::cfg::SqlStr2), "select 2");
    EXPECT_EQ(ReadFile(App("xampp/htdocs/xms/www/conf/DBConfig.db")), published);
    EXPECT_FALSE(core::RestoreDBConfigFromBackup(App("backup/missing.db")));
}

TEST_F(ComponentWriters, MysqlPortFollowsMyIni) {
    // The [client] port from my.ini is copied into both MysqlPort and DbPort.
    WriteFile(App("xampp/mysql/my.ini"), "[client]\r\nport=3321\r\n");
    EXPECT_TRUE(core::SyncMysqlPortFromMyIni());
    EXPECT_EQ(core::ReadConfig(core::cfg::MysqlPort), "3321");
    EXPECT_EQ(core::ReadConfig(core::cfg::DbPort), "3321");
    // An empty port is refused and leaves the earlier 3321 in place.
    WriteFile(App("xampp/mysql/my.ini"), "[client]\r\nport=\r\n");
    EXPECT_FALSE(core::SyncMysqlPortFromMyIni());
    EXPECT_EQ(core::ReadConfig(core::cfg::DbPort), "3321");
}

// Clearing the cache empties the sub folder but keeps it. Afterwards the cache root must hold
// exactly one entry, sub itself.
TEST_F(ComponentWriters, SoapCacheLosesItsFilesButKeepsItsFolders) {
    std::string cache = App("xampp/htdocs/uc/www/Interface/app/tmp/soap/");
    ASSERT_TRUE(fs::exists(cache + "sub/wsdl-cache-index"));
    EXPECT_TRUE(core::ClearSoapCache());
    EXPECT_TRUE(fs::is_directory(cache + "sub"));
    EXPECT_TRUE(fs::is_empty(cache + "sub"));
    EXPECT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 1);
}

} // namespace
