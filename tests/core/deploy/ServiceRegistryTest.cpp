/*
 * Checks the static service registry against a fixed table of each entry's bit, service name,
 * install script and script folder, and checks the lookups by bit, by name and by row button.
 * Folders are built from a sample installation made inside the test, so the expected paths and the
 * presence of each script on disk depend on that fixture. The other tests check that the IM server
 * folder replaces the app-server segment, and that the push service counts as installed only once
 * its program exists.
 */
#include "core/deploy/ServiceRegistry.h"

#include "core/config/InstallFolder.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(ServiceRegistry, BitsNamesScriptsAndFolders) {
    testsupport::SampleInstall install;
    struct Case {
        unsigned bit;
        const char* name;
        const char* script;
        // The folder is a std::string because it is built by joining the sample installation's
        // paths.
        std::string folder;
    } cases[] = {
        {0x01, "NimbraMysql", "mysql_installservice.bat", install.appServer() + "xampp/mysql/"},
        {0x02, "NimbraApache", "apache_installservice.bat", install.appServer() + "xampp/apache/"},
        {0x04, "NimbraIMServer", "Install_KvIMService.bat", install.root() + "NimbraIMServer/"},
        {0x08, "NimbraConfigServer", "Install_NimbrConfigServer.bat", install.appServer()},
        {0x10, "NimbraFileArkServer", "Install_NimbraFileArkServer.bat",
         install.appServer() + "netfilesServer/"},
        {0x20, "NimbraOfflineServer", "Install_NimbraOfflineServer.bat",
         install.appServer() + "offlineServer/"},
        {0x40, "NimbraP2PServer", "Install_NimbraP2PServer.bat", install.appServer() + "p2p_trans/"},
        {0x80, "NimbraTransferServer", "Install_NimbraTransferServer.bat",
         install.appServer() + "p2p_trans/"},
        {0, "UC_PushMsgService", "InstallPushMsgService.bat", install.appServer() + "PushMsgService/"},
        {0, "nimbrasmsserver", "Install_NimbraSMSServer.bat", install.appServer() + "SMSSend/"},
    };
    // Asserting the size first stops the indexed loop from reading past either array, because case
    // i must match registry entry i in order.
    ASSERT_EQ(core::kServiceRegistry.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& e = core::kServiceRegistry[i];
        EXPECT_EQ(e.bit, cases[i].bit);
        EXPECT_EQ(e.name, cases[i].name);
        EXPECT_EQ(e.installScript, cases[i].script);
        EXPECT_EQ(core::ServiceScriptFolder(e), cases[i].folder) << e.name;
        // The sample installation ships every install script where the registry looks for it.
        EXPECT_TRUE(std::filesystem::exists(cases[i].folder + cases[i].script)) << cases[i].script;
        // The last two entries carry bit 0, which is no lookup key, so only nonzero bits are
        // looked up; bit 0 itself yields null below.
        if (e.bit) {
            EXPECT_EQ(core::FindServiceByBit(e.bit), &e);
        }
        // The lookups are compared by pointer, so they must return the registry entry itself.
        EXPECT_EQ(core::FindService(e.name), &e);
    }
    // Name lookup is exact: a lowercase first letter is enough to find nothing.
    EXPECT_EQ(core::FindService("nimbraMysql"), nullptr);
    EXPECT_EQ(core::FindServiceByBit(0), nullptr);
    // A combined value such as 0x03 (0x01 | 0x02) matches no single entry and yields null.
    EXPECT_EQ(core::FindServiceByBit(0x03), nullptr);
}

TEST(ServiceRegistry, IMServerFolderReplacesEveryAppServerIgnoringCase) {
    // Both the lowercase and the uppercase spelling of the segment are replaced by
    // "NimbraIMServer", with the rest of the path kept.
    core::SetInstallFolder("/opt/nimbraappserver/suite/NIMBRAAPPSERVER/");
    EXPECT_EQ(core::IMServerFolder(), "/opt/NimbraIMServer/suite/NimbraIMServer/");
    // A path without the segment comes back unchanged.
    core::SetInstallFolder("/opt/console/");
    EXPECT_EQ(core::IMServerFolder(), "/opt/console/");
}

TEST(ServiceRegistry, PushServiceIsInstalledOnlyWithItsProgram) {
    testsupport::SampleInstall install;
    // The sample installation has the push service's install script but not its program, so it
    // does not yet count as installed.
    EXPECT_FALSE(core::IsPushServiceInstalled());
    // An empty file is enough, because only the program's presence is checked.
    testsupport::WriteFile(install.appServer() + "PushMsgService/PushMsgService.exe", "");
    EXPECT_TRUE(core::IsPushServiceInstalled());
}

// Each row button maps to the OR of the registry bits of its services: 0x30 = 0x10 | 0x20 and 0xC0
// = 0x40 | 0x80.
TEST(ServiceRegistry, RowsByButtonName) {
    struct Case {
        const char* button;
        std::optional<unsigned> mask;
    } cases[] = {{"Btn_IM", 0x04u},           {"Btn_wjg", 0x30u},      {"Btn_trans", 0xC0u},
                 {"Btn_web", 0x02u},          {"Btn_sys", 0x08u},      {"Btn_db", 0x01u},
                 {"Btn_IMcfg", std::nullopt}, {"btn_im", std::nullopt}};
    // A config button and a lowercase spelling have no group and yield nullopt, so the match is
    // exact.
    for (const auto& c : cases)
        EXPECT_EQ(core::GroupMaskOfButton(c.button), c.mask) << c.button;
}
