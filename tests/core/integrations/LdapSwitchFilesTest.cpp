// The LDAP files a redeployment brings back from ldapback.ini.

#include "core/integrations/LdapSwitchFiles.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace testsupport;

TEST(LdapSwitchFiles, SavedSettingsComeBackWithTheAuthenticationSwitch) {
    SampleInstall install;
    ASSERT_TRUE(core::RestoreLdapSwitchFiles());
    EXPECT_EQ(ReadFile(install.appServer() + "LDAP/ldap.ini"),
              ReadFile(install.appServer() + "LDAP/ldapback.ini"));
    EXPECT_EQ(core::ReadConfig(core::cfg::LdapAuthEnable), "1");

    WriteFile(install.appServer() + "LDAP/ldapback.ini", "[ldap]\r\nisenable=yes\r\n");
    ASSERT_TRUE(core::RestoreLdapSwitchFiles());
    EXPECT_EQ(core::ReadConfig(core::cfg::LdapAuthEnable), "0");

    std::filesystem::remove(install.appServer() + "LDAP/ldapback.ini");
    WriteFile(install.appServer() + "LDAP/ldap.ini", "kept");
    EXPECT_TRUE(core::RestoreLdapSwitchFiles());
    EXPECT_EQ(ReadFile(install.appServer() + "LDAP/ldap.ini"), "kept");
}
