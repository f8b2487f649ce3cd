/*
 * Tests the configuration store, which reads and writes the ini-style .db files in the application
 * server folder of a copied sample installation. Reads take the default only when the key is
 * missing, not when the file is; file names match without regard to case; writes produce CRLF line
 * ends. Writing DBConfig.db rebuilds the connection string and publishes a compressed copy under
 * the web conf folder, and writing ClientConfig.db publishes a plain copy. Damaged or empty files
 * are read and rewritten without losing any of their lines.
 */
#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/config/ZlibStream.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace core;
using testsupport::ReadFile;
using testsupport::SampleInstall;

namespace {

// Path of a copy published in the web application's conf folder.
std::string Published(const SampleInstall& install, const std::string& name) {
    return install.appServer() + "xampp/htdocs/xms/www/conf/" + name;
}

// A failed decompression fails the test but still returns whatever was written to out.
std::string Inflate(const std::string& bytes) {
    std::string out;
    EXPECT_TRUE(DecompressConfigStream(bytes, out));
    return out;
}

} // namespace

TEST(ConfigStore, MissingFileIgnoresTheDefaultButMissingKeyTakesIt) {
    SampleInstall install;
    // An existing key ignores the default. Once the file is gone the result is empty even with a
    // default given. A missing key in an existing file takes the default, and ReadConfigOrDefault
    // falls back to its registered default.
    EXPECT_EQ(ReadConfigValue("DBConfig.db", "DBConfig", "Port", "1234"), "3310");
    platform::RemoveFile(install.appServer() + "DBConfig.db");
    EXPECT_EQ(ReadConfigValue("DBConfig.db", "DBConfig", "Port", "3310"), "");
    EXPECT_EQ(ReadConfigValue("sysver.db", "Version", "Nothing", "dflt"), "dflt");
    EXPECT_EQ(ReadConfigOrDefault(cfg::FileArkPort), "6026");
}

TEST(ConfigStore, FileNamesAreMatchedWithoutRegardToCase) {
    SampleInstall install;
    // Section and key names also match regardless of case.
    EXPECT_EQ(ReadConfigValue("dbconfig.DB", "dbconfig", "ip"), "127.0.0.1");
    EXPECT_EQ(ReadConfigValue("ClientConfig.db", "appservice", "wjgfilepath"), "文件柜存储\\");
}

TEST(ConfigStore, WritingDBConfigRebuildsConnStrAndPublishesTheCompressedCopy) {
    SampleInstall install;
    ASSERT_TRUE(WriteConfigValue("DBConfig.db", "DBConfig", "IP", "10.1.2.3"));
    const std::string connStr =
        "Driver={MySQL ODBC 5.1 Driver};Server=10.1.2.3;Port=3310;User=root;Password=mabrel735946;Option=3;";
    EXPECT_EQ(ReadConfig(cfg::ConnStr), connStr);
    std::string plain = ReadFile(install.appServer() + "DBConfig.db");
    // The published copy decompresses to exactly the plain bytes of the installation's file.
    EXPECT_EQ(Inflate(ReadFile(Published(install, "DBConfig.db"))), plain);
    EXPECT_NE(plain.find("IP=10.1.2.3\r\n"), std::string::npos);
    // The file in the installation folder itself stays plain text.
    EXPECT_EQ(plain.substr(0, 10), "[DBConfig]");
}

TEST(ConfigStore, PublishedDBConfigCopyIsNormalisedToCrLf) {
    SampleInstall install;
    testsupport::WriteFile(install.appServer() + "DBConfig.db", "[DBConfig]\nIP=1.1.1.1\nPort=3310");
    ASSERT_TRUE(WriteConfigValue("DBConfig.db", "DBConfig", "DBUserName", "im"));
    std::string copy = Inflate(ReadFile(Published(install, "DBConfig.db")));
    // The first newline in the copy follows a carriage return, and the copy ends with CRLF. The
    // connection string is rebuilt from the LF-only file, with an empty field for a key that is
    // absent.
    EXPECT_EQ(copy.find('\n'), copy.find("\r\n") + 1);
    EXPECT_EQ(copy.substr(copy.size() - 2), "\r\n");
    EXPECT_NE(copy.find("ConnStr=Driver={MySQL ODBC 5.1 Driver};Server=1.1.1.1;Port=3310;User=im;Password=;"),
              std::string::npos);
}

TEST(ConfigStore, WritingClientConfigPublishesAPlainCopyOthersNothing) {
    SampleInstall install;
    std::string confDir = install.appServer() + "xampp/htdocs/xms/www/conf/";
    platform::RemoveFile(confDir + "ClientConfig.db");
    platform::RemoveFile(confDir + "DBConfig.db");
    ::rmdir(confDir.c_str());
    // Writing sysver.db publishes nothing, so the removed conf folder stays missing.
    ASSERT_TRUE(WriteConfigValue("sysver.db", "Version", "OldsysVer", "2.9.0.13"));
    EXPECT_FALSE(platform::DirectoryExists(confDir));
    ASSERT_TRUE(WriteConfigValue("ClientConfig.db", "jabber", "jabber_ip", "192.0.2.10"));
    EXPECT_EQ(ReadFile(confDir + "ClientConfig.db"), ReadFile(install.appServer() + "ClientConfig.db"));
}

TEST(ConfigStore, OtherLetterCaseWritesTheFileButNeitherRebuildsNorPublishes) {
    SampleInstall install;
    std::string before = ReadFile(Published(install, "DBConfig.db"));
    // The write lands in the existing DBConfig.db, and no new file is created. The connection
    // string and published copy stay as they were, so those steps match only the exact name.
    ASSERT_TRUE(WriteConfigValue("DBConfig.DB", "DBConfig", "IP", "10.9.9.9"));
    EXPECT_EQ(ReadConfig(cfg::DbIp), "10.9.9.9");
    EXPECT_EQ(ReadConfig(cfg::ConnStr).find("10.9.9.9"), std::string::npos);
    EXPECT_EQ(ReadFile(Published(install, "DBConfig.db")), before);
    EXPECT_FALSE(platform::FileExists(install.appServer() + "DBConfig.DB"));
}

TEST(ConfigStore, EmptyValueIsStoredAndReadBackEmpty) {
    SampleInstall install;
    // An empty value is written as "key=" and reads back empty instead of taking the default.
    ASSERT_TRUE(WriteConfigValue("ClientConfig.db", "appservice", "FileArk_port", ""));
    EXPECT_NE(ReadFile(install.appServer() + "ClientConfig.db").find("\r\nFileArk_port=\r\n"),
              std::string::npos);
    EXPECT_EQ(ReadConfigOrDefault(cfg::FileArkPort), "");
}

TEST(ConfigStore, RefusesEmptyNamesAndReportsUnwritableFiles) {
    SampleInstall install;
    // An empty file, section or key name is refused, and no file is created.
    EXPECT_FALSE(WriteConfigValue("", "s", "k", "v"));
    EXPECT_FALSE(WriteConfigValue("x.db", "", "k", "v"));
    EXPECT_FALSE(WriteConfigValue("x.db", "s", "", "v"));
    EXPECT_FALSE(platform::FileExists(install.appServer() + "x.db"));
    EXPECT_FALSE(WriteConfigValue("no/such/folder/x.db", "s", "k", "v"));
    // The published folder's parent is missing: the DBConfig.db copy fails and says so, while the
    // value itself is written.
    std::string xampp = install.appServer() + "xampp";
    ASSERT_EQ(std::system(("rm -rf '" + xampp + "'").c_str()), 0);
    // The write reports failure because the publish step fails, yet the value is already stored. A
    // ClientConfig.db write still succeeds without the folder.
    EXPECT_FALSE(WriteConfigValue("DBConfig.db", "DBConfig", "DBPsw", "new"));
    EXPECT_EQ(ReadConfig(cfg::DbPsw), "new");
    EXPECT_TRUE(WriteConfigValue("ClientConfig.db", "jabber", "jabber_ip", "127.0.0.2"));
}

TEST(ConfigStore, CreatesAMissingFile) {
    SampleInstall install;
    // The Extra folder does not exist yet, so the first write fails. The backslash path is then
    // written as Extra/extra.ini.
    ASSERT_TRUE(WriteConfigValue("Extra\\extra.ini", "s", "k", "0") == false);
    ASSERT_TRUE(platform::CreateDirectories(install.appServer() + "Extra"));
    ASSERT_TRUE(WriteConfigValue("Extra\\extra.ini", "s", "k", "1"));
    EXPECT_EQ(ReadFile(install.appServer() + "Extra/extra.ini"), "[s]\r\nk=1\r\n");
}

TEST(ConfigStore, UpdateFolderCopyIsReadWithTheSameRule) {
    SampleInstall install;
    // The update folder's copy follows the same missing-key default rule.
    EXPECT_EQ(ReadUpdateConfigValue("SmartZorbWs", "OrgRefURL"), "http://127.0.0.1:14132/uc/orgrefresh.php");
    EXPECT_EQ(ReadUpdateConfigValue("SmartZorbWs", "Missing", "d"), "d");
}

TEST(ConfigStoreBadInput, DamagedFilesAreReadAndWrittenWithoutLosingAnything) {
    SampleInstall install;
    const std::string path = install.appServer() + "odd.db";
    const std::string big(1 << 20, 'x');
    // LF line ends, a line without "=", bytes that are not GBK, and a 1 MB value.
    const std::string original = "[s]\nno equals here\nbad=\x81\xFF\xFE\nbig=" + big + "\nlast=1";
    testsupport::WriteFile(path, original);
    // The whole 1 MB value is read, and the last line is found without a final line end.
    EXPECT_EQ(ReadConfigValue("odd.db", "s", "big").size(), big.size());
    EXPECT_EQ(ReadConfigValue("odd.db", "s", "last"), "1");
    // Reading replaces the invalid bytes, while the rewrite below keeps the original bytes
    // untouched.
    EXPECT_EQ(ReadConfigValue("odd.db", "s", "bad"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");

    ASSERT_TRUE(WriteConfigValue("odd.db", "s", "last", "2"));
    std::string written = ReadFile(path);
    // Rewriting turns every line end into CRLF, keeps the line without "=", and adds a final CRLF.
    EXPECT_EQ(written, "[s]\r\nno equals here\r\nbad=\x81\xFF\xFE\r\nbig=" + big + "\r\nlast=2\r\n");
    ASSERT_TRUE(WriteConfigValue("odd.db", "s", "big", big + "y"));
    EXPECT_EQ(ReadConfigValue("odd.db", "s", "big"), big + "y");

    testsupport::WriteFile(install.appServer() + "empty.db", "");
    // An empty file gives the default, and a write creates the section and key.
    EXPECT_EQ(ReadConfigValue("empty.db", "s", "k", "d"), "d");
    ASSERT_TRUE(WriteConfigValue("empty.db", "s", "k", "v"));
    EXPECT_EQ(ReadFile(install.appServer() + "empty.db"), "[s]\r\nk=v\r\n");
}
