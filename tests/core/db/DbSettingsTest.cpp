// DBConfig.db: loading the connection parameters and saving new ones with the published copy.

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/ZlibStream.h"
#include "core/db/DatabaseAccess.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using testsupport::Gbk;
using testsupport::ReadFile;
using testsupport::SampleInstall;
using testsupport::WriteFile;

// Reads the sample installation's DBConfig.db. The expected ConnStr embeds the same IP, port, user
// and password, so all five fields come from the one file.
TEST(TConfigDBTest, LoadReadsTheFiveValues) {
    SampleInstall install;
    core::TConfigDB c;
    c.FileName = install.appServer() + "DBConfig.db";
    ASSERT_TRUE(c.Load());
    EXPECT_EQ(c.IP, "127.0.0.1");
    EXPECT_EQ(c.Port, "3310");
    EXPECT_EQ(c.DBUserName, "root");
    EXPECT_EQ(c.DBPsw, "mabrel735946");
    EXPECT_EQ(c.ConnStr, "Driver={MySQL ODBC 5.1 "
                         "Driver};Server=127.0.0.1;Port=3310;User=root;Password=mabrel735946;Option=3;");
}

// A failed Load leaves every field as it was. A successful Load treats absent keys as empty,
// except Port, which reads as 3310 and so replaces the earlier 1234.
TEST(TConfigDBTest, AMissingFileLeavesTheFieldsAndAMissingPortReadsAs3310) {
    testsupport::TempDir dir;
    core::TConfigDB c;
    c.FileName = dir.path() + "DBConfig.db";
    c.IP = "kept";
    c.Port = "1234";
    EXPECT_FALSE(c.Load());
    EXPECT_EQ(c.IP, "kept");
    EXPECT_EQ(c.Port, "1234");

    // The file is written in GBK with CRLF line ends, and the multibyte user name reads back as
    // the same text.
    WriteFile(c.FileName, Gbk("[DBConfig]\r\nIP=10.1.1.1\r\nDBUserName=管理\r\n"));
    ASSERT_TRUE(c.Load());
    EXPECT_EQ(c.IP, "10.1.1.1");
    EXPECT_EQ(c.Port, "3310");
    EXPECT_EQ(c.DBUserName, "管理");
    EXPECT_EQ(c.DBPsw, "");
}

TEST(SaveDbConfigTest, WritesTheValuesAndPublishesTheCompressedCopy) {
    SampleInstall install;
    namespace fs = std::filesystem;
    // The xampp folder is removed first, so the published copy can only exist afterwards if
    // SaveDbConfig creates that path itself.
    fs::remove_all(install.appServer() + "xampp");
    ASSERT_TRUE(core::SaveDbConfig("192.168.1.20", "3311", "imroot", "p;w=1"));
    EXPECT_EQ(core::ReadConfig(core::cfg::DbIp), "192.168.1.20");
    EXPECT_EQ(core::ReadConfig(core::cfg::DbPort), "3311");
    EXPECT_EQ(core::ReadConfig(core::cfg::DbUserName), "imroot");
    // The password containing ';' and '=' goes into ConnStr unchanged, as the expected text below
    // shows.
    EXPECT_EQ(core::ReadConfig(core::cfg::DbPsw), "p;w=1");
    EXPECT_EQ(
        core::ReadConfig(core::cfg::ConnStr),
        "Driver={MySQL ODBC 5.1 Driver};Server=192.168.1.20;Port=3311;User=imroot;Password=p;w=1;Option=3;");
    EXPECT_NE(core::ReadConfig(core::cfg::SqlStr1), "") << "the installation's statements stay";
    std::string plain = ReadFile(install.appServer() + "DBConfig.db");
    std::string published;
    ASSERT_TRUE(core::DecompressConfigStream(
        ReadFile(install.appServer() + "xampp/htdocs/xms/www/conf/DBConfig.db"), published));
    // The published copy must decompress to exactly the bytes of the plain DBConfig.db.
    EXPECT_EQ(published, plain);
}

// ConfigureFactories rereads the file on each call. A port that is no number is kept as text, and
// MySqlPortOf falls back to 3310 for it.
TEST(SaveDbConfigTest, ConfigureFactoriesPicksUpSavedSettings) {
    SampleInstall install;
    core::DatabaseAccess db;
    db.ConfigureFactories();
    EXPECT_EQ(db.ConfigDB().Port, "3310");
    ASSERT_TRUE(core::SaveDbConfig("127.0.0.2", "abc", "u", "p"));
    db.ConfigureFactories();
    EXPECT_EQ(db.ConfigDB().IP, "127.0.0.2");
    EXPECT_EQ(db.ConfigDB().Port, "abc");
    EXPECT_EQ(core::MySqlPortOf(db.ConfigDB().Port), 3310);
}

TEST(SaveDbConfigTest, AnUnwritableFileFails) {
    SampleInstall install;
    std::filesystem::remove(install.appServer() + "DBConfig.db");
    // A directory standing at the file's path makes the write fail, so SaveDbConfig reports false.
    std::filesystem::create_directory(install.appServer() + "DBConfig.db");
    EXPECT_FALSE(core::SaveDbConfig("1.1.1.1", "3310", "root", "x"));
}

} // namespace
