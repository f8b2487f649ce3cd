// The LDAP files a redeployment brings back from ldapback.ini.

#include "core/integrations/LdapSwitchFiles.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/integrations/LdapSettings.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace testsupport;

TEST(LdapSwitchFiles, SavedSettingsComeBackWithTheAuthenticationSwitch) {
    SampleInstall install;
    // Clear the process-wide LDAP info first, so the server value checked afterwards can only have
    // come from the restore and not from an earlier test.
    core::CurrentLdapInfo() = core::TLDAPInfo{};
    core::CurrentLdapInfo().server = "before.example";
    ASSERT_TRUE(core::RestoreLdapSwitchFiles());
    EXPECT_EQ(core::CurrentLdapInfo().server, "192.0.2.10"); // the settings of this run follow the file
    EXPECT_EQ(ReadFile(install.appServer() + "LDAP/ldap.ini"),
              ReadFile(install.appServer() + "LDAP/ldapback.ini"));
    EXPECT_EQ(core::ReadConfig(core::cfg::LdapAuthEnable), "1");

    // A backup whose isenable is "yes" turns the config flag to "0", so "yes" is not read as
    // switched on.
    WriteFile(install.appServer() + "LDAP/ldapback.ini", "[ldap]\r\nisenable=yes\r\n");
    ASSERT_TRUE(core::RestoreLdapSwitchFiles());
    EXPECT_EQ(core::ReadConfig(core::cfg::LdapAuthEnable), "0");

    // With no backup the restore still succeeds and leaves the current ldap.ini as it is.
    std::filesystem::remove(install.appServer() + "LDAP/ldapback.ini");
    WriteFile(install.appServer() + "LDAP/ldap.ini", "kept");
    EXPECT_TRUE(core::RestoreLdapSwitchFiles());
    EXPECT_EQ(ReadFile(install.appServer() + "LDAP/ldap.ini"), "kept");
}
