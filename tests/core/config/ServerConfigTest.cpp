/*
 * Tests the server-configuration helpers against a sample installation built afresh for each test.
 * One group checks merging a saved client configuration into the live one. The merge carries a
 * fixed set of keys over and fills missing ports with defaults, while it leaves other keys and the
 * published copy alone; a missing source fails and changes nothing. The other groups check the
 * text comparison that decides whether the upgrade started below 2.8, and how the IM server
 * configuration file and its URL are found.
 */
#include "core/config/ServerConfig.h"
#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace core;
using testsupport::Gbk;
using testsupport::ReadFile;
using testsupport::SampleInstall;
using testsupport::WriteFile;

TEST(MergeClientConfig, CarriesTheSavedValuesOverWithDefaultsForMissingPorts) {
    SampleInstall install;
    std::string saved = install.appServer() + "backup/ClientConfig.db";
    // The saved copy lacks the jabber IP and the first port, has a button section the merge
    // ignores, and holds values for keys whose live values must survive.
    WriteFile(saved, Gbk("[jabber]\r\njabber_port2=6222\r\n"
                         "[appservice]\r\nwjgfilepath=旧文件柜\\\r\nBakDone=0\r\nIsOpenMsgMonitor=1\r\n"
                         "[onetime]\r\nfirsttime=false\r\n[CheckButonState]\r\nBtn_IM=-1\r\n"
                         "[buttonstatus]\r\n即时通讯=3\r\n"));
    // These live values are written first so that the test can see which of them survive the
    // merge.
    ASSERT_TRUE(WriteConfig(cfg::IsOpenMsgMonitor, "1"));
    ASSERT_TRUE(WriteConfig(cfg::LastDeleteLogDate, "2026-01-02 03:04:05"));
    std::string publishedBefore = ReadFile(install.appServer() + "xampp/htdocs/xms/www/conf/ClientConfig.db");

    ASSERT_TRUE(MergeClientConfig(saved));

    EXPECT_EQ(ReadConfig(cfg::JabberIp), "");        // missing in the copy: the current value is replaced
    EXPECT_EQ(ReadConfig(cfg::JabberPort1), "5223"); // missing port: its default
    EXPECT_EQ(ReadConfig(cfg::JabberPort2), "6222");
    EXPECT_EQ(ReadConfig(cfg::Apache22Port2), "14132");
    EXPECT_EQ(ReadConfig(cfg::WjgFilePath), "旧文件柜\\");
    EXPECT_EQ(ReadConfig(cfg::FirstTime), "false");
    EXPECT_EQ(ReadConfig(cfg::BtnIMState), "-1");
    // Not carried over: the current values survive.
    EXPECT_EQ(ReadConfig(cfg::BakDone), "1");
    EXPECT_EQ(ReadConfig(cfg::IsOpenMsgMonitor), "1");
    EXPECT_EQ(ReadConfig(cfg::LastDeleteLogDate), "2026-01-02 03:04:05");
    // The button-status section of the saved copy is not merged at all, so the lookup falls back
    // to the default passed here.
    EXPECT_EQ(ReadConfigValue("ClientConfig.db", "buttonstatus", "即时通讯", "none"), "none");
    // The merge publishes nothing; its caller does.
    EXPECT_EQ(ReadFile(install.appServer() + "xampp/htdocs/xms/www/conf/ClientConfig.db"), publishedBefore);
}

// With the live file removed, merging from the published copy recreates it and writes even empty
// carried keys as "key=" lines instead of leaving them out.
TEST(MergeClientConfig, WritesEveryCarriedKeyIntoAFreshFile) {
    SampleInstall install;
    platform::RemoveFile(install.appServer() + "ClientConfig.db");
    ASSERT_TRUE(MergeClientConfig(install.appServer() + "xampp/htdocs/xms/www/conf/ClientConfig.db"));
    EXPECT_EQ(ReadConfig(cfg::WjgFilePath), "文件柜存储\\");
    EXPECT_EQ(ReadConfig(cfg::BtnDbState), "");
    EXPECT_NE(ReadFile(install.appServer() + "ClientConfig.db").find("\r\nBtn_db=\r\n"), std::string::npos);
}

TEST(MergeClientConfig, MissingSourceIsRefusedAndChangesNothing) {
    SampleInstall install;
    std::string before = ReadFile(install.appServer() + "ClientConfig.db");
    EXPECT_FALSE(MergeClientConfig(""));
    EXPECT_FALSE(MergeClientConfig(install.appServer() + "backup/ClientConfig.db"));
    EXPECT_EQ(ReadFile(install.appServer() + "ClientConfig.db"), before);
}

TEST(IsUpgradeFromBefore28, ComparesVersionsAsText) {
    SampleInstall install;
    struct Case {
        const char* installed;
        const char* previous;
        bool expected;
    } cases[] = {
        {"2.9.0.0", "2.7.5.0", true},  {"2.9.0.0", "", true},
        {"2.9.1.0", "2.8.0.0", false}, {"2.10.0.0", "2.7.0.0", false}, // as text 2.10 is less than 2.9
        {"3.0.0.0", "10.0.0.0", true},                                 // and 10.0 less than 2.8
        {"2.8.9.9", "2.7.0.0", false},
    };
    for (const auto& c : cases) {
        // Both versions are written before each check because the check reads them back from the
        // stored configuration.
        ASSERT_TRUE(WriteConfig(cfg::InstallVer, c.installed));
        ASSERT_TRUE(WriteConfig(cfg::OldInstallVer, c.previous));
        EXPECT_EQ(IsUpgradeFromBefore28(), c.expected) << c.installed << " from " << c.previous;
    }
    // Once the version file is gone the answer is false, unlike the case above where an empty
    // previous version gives true.
    platform::RemoveFile(install.appServer() + "sysver.db");
    EXPECT_FALSE(IsUpgradeFromBefore28());
}

// The file is first looked for in the install folder. When the install folder is an IMServerMgr
// folder, matched here in another letter case, the file is looked for in its parent. If the file
// is missing, both the path and the URL come back empty.
TEST(ImServerCfg, IsFoundInTheInstallationFolderOrAboveIMServerMgr) {
    SampleInstall install;
    EXPECT_EQ(ImServerCfgPath(), install.appServer() + "IMServerCfg.inf");
    EXPECT_EQ(ReadImServerUrl(), "http://127.0.0.1:14132/smartzorbws/index.php?%s");

    ASSERT_TRUE(platform::CreateDirectories(install.appServer() + "IMServerMgr"));
    // The lowercase spelling points at the folder created as IMServerMgr, so the parent lookup has
    // to ignore letter case.
    SetInstallFolder(install.appServer() + "imservermgr");
    EXPECT_EQ(ImServerCfgPath(), install.appServer() + "IMServerCfg.inf");

    platform::RemoveFile(install.appServer() + "IMServerCfg.inf");
    EXPECT_EQ(ImServerCfgPath(), "");
    EXPECT_EQ(ReadImServerUrl(), "");
}
