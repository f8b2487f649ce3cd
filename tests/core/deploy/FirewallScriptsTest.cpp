/*
 * Tests for firewall script preparation and the rule commands, run against a sample installation.
 * Each test writes or removes scripts in the installation's FireWall folder, calls the core
 * functions, then reads the scripts back through the fixture's Script helper. Preparation must be
 * repeatable: a second run leaves the filled scripts unchanged.
 */
#include "core/deploy/FirewallScripts.h"

#include "core/config/ConfigStore.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

class Firewall : public ::testing::Test {
protected:
    // The path is built by plain concatenation, so appServer() must end with a separator, as every
    // other path in these tests assumes.
    std::string Script(const std::string& name) {
        return ReadFile(install_.appServer() + "FireWall/" + name);
    }
    testsupport::SampleInstall install_;
};

} // namespace

TEST_F(Firewall, PrepareFillsInEveryPlaceholderIgnoringCaseAndIsStableTheSecondTime) {
    const std::string app = install_.appServer();
    const std::string im = install_.root() + "NimbraIMServer/";
    // The template is GBK-encoded and mixes placeholder case (Path_httpd, PATH_HTTPD,
    // path_imserver). The expectation therefore covers case-insensitive matching and the encoding
    // round trip. Both httpd spellings must become the same httpd.exe path.
    WriteFile(
        app + "FireWall/AddFireWall_XP.bat",
        testsupport::Gbk("rem 防火墙 Path_KvIMService\r\npath_imserver PATH_HTTPD Path_mysqld\r\n"
                         "Path_IMConfigMgr Path_transserver Path_KorvelIMService Path_FileZillaServer\r\n"
                         "Path_offlineserver Path_ConfigDeliverSvc Path_httpd\r\n"));
    ASSERT_TRUE(core::PrepareFirewallScripts());
    const std::string expected =
        "rem 防火墙 " + im + "IMServer/KvIMService.exe\r\n" + im + "IMServer/IMServer.exe " + app +
        "xampp/apache/bin/httpd.exe " + app + "xampp/mysql/bin/mysqld.exe\r\n" + app + "IMConfigMgr.exe " +
        app + "p2p_trans/transserver.exe " + app + "p2p_trans/KorvelIMService.exe " + app +
        "netfilesServer/FileZillaServer.exe\r\n" + app + "offlineServer/offlineserver.exe " + app +
        "KV_ConfigDeliverSvc.exe " + app + "xampp/apache/bin/httpd.exe\r\n";
    EXPECT_EQ(Script("AddFireWall_XP.bat"), testsupport::Gbk(expected));
    // The W7 delete script is not written by this test; after preparation no Path_ placeholder may
    // remain in it.
    const std::string shipped = Script("DelFireWall_W7.bat");
    EXPECT_EQ(shipped.find("Path_"), std::string::npos);

    // A second run finds no placeholders left and must leave both scripts byte for byte as they
    // were.
    ASSERT_TRUE(core::PrepareFirewallScripts());
    EXPECT_EQ(Script("AddFireWall_XP.bat"), testsupport::Gbk(expected));
    EXPECT_EQ(Script("DelFireWall_W7.bat"), shipped);
}

TEST_F(Firewall, TheUninstallCopyIsTheDeleteScriptOfThisMachinesFamily) {
    ASSERT_TRUE(core::PrepareFirewallScripts());
    // The sample installation's default family is W7, so the uninstall copy first matches the W7
    // delete script.
    EXPECT_EQ(core::FirewallFamily(), "W7");
    EXPECT_EQ(Script("DelFireWallByUnInstall.bat"), Script("DelFireWall_W7.bat"));
    // Storing XP and preparing again must replace the uninstall copy with the XP script. The final
    // check makes sure the two delete scripts differ, otherwise the comparison could not tell
    // which one was copied.
    ASSERT_TRUE(core::WriteConfig(core::cfg::FirewallFamily, "XP"));
    ASSERT_TRUE(core::PrepareFirewallScripts());
    EXPECT_EQ(Script("DelFireWallByUnInstall.bat"), Script("DelFireWall_XP.bat"));
    EXPECT_NE(Script("DelFireWall_XP.bat"), Script("DelFireWall_W7.bat"));
}

TEST_F(Firewall, AddAndRemoveRunTheFamilysFilledScripts) {
    ASSERT_TRUE(core::PrepareFirewallScripts());
    ASSERT_TRUE(core::AddFirewallRules());
    std::string rules = Script("rules.txt");
    EXPECT_NE(rules.find("allow " + install_.appServer() + "xampp/mysql/bin/mysqld.exe\n"), std::string::npos)
        << rules;
    // Exactly ten newline-terminated rules are expected, and a repeated add must not append any
    // more.
    EXPECT_EQ(std::count(rules.begin(), rules.end(), '\n'), 10);
    ASSERT_TRUE(core::AddFirewallRules()); // no rule twice
    EXPECT_EQ(Script("rules.txt"), rules);
    ASSERT_TRUE(core::RemoveFirewallRules());
    EXPECT_EQ(Script("rules.txt"), "");
}

TEST_F(Firewall, MissingScriptsAreSkipped) {
    // Without the folder there is nothing to fill, so preparation still succeeds, but adding and
    // removing fail because no script can run.
    std::filesystem::remove_all(install_.appServer() + "FireWall");
    EXPECT_TRUE(core::PrepareFirewallScripts());
    EXPECT_FALSE(core::AddFirewallRules());
    EXPECT_FALSE(core::RemoveFirewallRules());
}

TEST_F(Firewall, UninstallScriptIsRefreshedFromItsTemplateOnlyWhenTheTemplateExists) {
    const std::string app = install_.appServer();
    // The old script stays while its ConfigModel template is absent, and the call still reports
    // success; once the template exists, its contents replace the script.
    WriteFile(app + "Uninstall_all.bat", "old\n");
    std::filesystem::remove(app + "ConfigModel/Uninstall_allwithmysql.bat");
    EXPECT_TRUE(core::RefreshUninstallScript());
    EXPECT_EQ(ReadFile(app + "Uninstall_all.bat"), "old\n");
    WriteFile(app + "ConfigModel/Uninstall_allwithmysql.bat", "uninstall with mysql\n");
    EXPECT_TRUE(core::RefreshUninstallScript());
    EXPECT_EQ(ReadFile(app + "Uninstall_all.bat"), "uninstall with mysql\n");
}
