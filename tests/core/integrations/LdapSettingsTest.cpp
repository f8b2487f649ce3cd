// The LDAP files: ldap.ini with its saved copy, the column labels, the attribute list, the
// authentication switch of the client files and the web application's ldap.php.

#include "core/integrations/LdapSettings.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/integrations/LdapPhp.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

std::string Ini(const SampleInstall& install, const std::string& file, const std::string& section,
                const std::string& key) {
    return core::ReadIniValue(install.appServer() + file, section, key, "<none>");
}

TEST(LdapFiles, StartUpCreatesTheFolderAndTheColumnKeysOnlyWhenMissing) {
    SampleInstall install;
    // The LDAP folder is removed, so PrepareLdapFiles must create the folder and ldap.ini again.
    fs::remove_all(install.appServer() + "LDAP");
    ASSERT_TRUE(core::PrepareLdapFiles());
    auto columns = core::ReadLdapColumns();
    // Eleven default column keys are created, with empty values, starting with userid and ending
    // with sex.
    ASSERT_EQ(columns.size(), 11u);
    EXPECT_EQ(columns.front(), (std::pair<std::string, std::string>{"userid", ""}));
    EXPECT_EQ(columns.back().first, "sex");

    // A column map of the administrator's survives the next start.
    WriteFile(install.appServer() + "LDAP/ldap.ini", "[ldap]\r\nserver=dir.example\r\nport=636\r\nissafe="
                                                     "1\r\n[columns]\r\nloginname=uid\r\nemployee=empno\r\n");
    // A column section that already exists is kept as it is, with no default keys added to it.
    ASSERT_TRUE(core::PrepareLdapFiles());
    EXPECT_EQ(core::ReadLdapColumns(), (std::vector<std::pair<std::string, std::string>>{
                                           {"loginname", "uid"}, {"employee", "empno"}}));
    // Preparing also loads the settings into the process-wide current settings, and issafe=1
    // becomes secure.
    EXPECT_EQ(core::CurrentLdapInfo().server, "dir.example");
    EXPECT_EQ(core::CurrentLdapInfo().port, "636");
    EXPECT_TRUE(core::CurrentLdapInfo().secure);
}

TEST(LdapFiles, SavingWritesTheSettingsWithTheDefaultPortAndCopiesThemAside) {
    SampleInstall install;
    struct Case {
        std::string port;
        std::string stored;
    };
    // An empty port and "0" are both stored as 389; any other value is kept.
    for (const Case& c : {Case{"", "389"}, Case{"0", "389"}, Case{"1389", "1389"}}) {
        core::TLDAPInfo info{"ldap.example",        c.port, "dc=example", "(uid=*)",
                             "cn=admin,dc=example", "秘密", false};
        // The second argument sets isenable: only the 1389 case turns it on.
        ASSERT_TRUE(core::WriteLdapIni(info, c.port == "1389"));
        EXPECT_EQ(Ini(install, "LDAP/ldap.ini", "ldap", "port"), c.stored);
        EXPECT_EQ(Ini(install, "LDAP/ldap.ini", "ldap", "userpwd"), "秘密");
        EXPECT_EQ(Ini(install, "LDAP/ldap.ini", "ldap", "isenable"), c.port == "1389" ? "1" : "0");
        // issafe follows the secure flag, which is false here.
        EXPECT_EQ(Ini(install, "LDAP/ldap.ini", "ldap", "issafe"), "0");
        // After each write the backup copy is identical to ldap.ini.
        EXPECT_EQ(ReadFile(install.appServer() + "LDAP/ldapback.ini"),
                  ReadFile(install.appServer() + "LDAP/ldap.ini"));
    }
    // The columns are left as they were.
    EXPECT_EQ(core::ReadLdapColumns().size(), 11u);
}

TEST(LdapFiles, LabelsMapBothWaysAndUnknownNamesStayThemselves) {
    // A known key gives its label; a key with no label, such as "employee", stays itself.
    EXPECT_EQ(core::LdapColumnLabel("userid"), "用户ID");
    EXPECT_EQ(core::LdapColumnLabel("DepartmentName"), "部门名称");
    EXPECT_EQ(core::LdapColumnLabel("employee"), "employee");
    EXPECT_EQ(core::LdapColumnKey("邮箱"), "email");
    // Labels are matched without regard to case, so "用户id" finds "用户ID".
    EXPECT_EQ(core::LdapColumnKey("用户id"), "userid");
    // A label that is not known stays itself.
    EXPECT_EQ(core::LdapColumnKey("工号"), "工号");
}

TEST(LdapFiles, ColumnsAreWrittenInLowerCaseUnderTheirKeys) {
    SampleInstall install;
    // Values are trimmed and lower-cased before they are written, so " sAMAccountName " becomes
    // "samaccountname".
    ASSERT_TRUE(core::WriteLdapColumns({{"loginname", " sAMAccountName "}, {"employee", "EmployeeNumber"}}));
    EXPECT_EQ(Ini(install, "LDAP/ldap.ini", "columns", "loginname"), "samaccountname");
    EXPECT_EQ(Ini(install, "LDAP/ldap.ini", "columns", "employee"), "employeenumber");
    // email is not among the columns written here; it reads as empty rather than missing.
    EXPECT_EQ(Ini(install, "LDAP/ldap.ini", "columns", "email"), "");
}

TEST(LdapFiles, TheAttributeListDropsBlankLines) {
    SampleInstall install;
    // CRLF line ends, blank and whitespace-only lines, spaces around a name and a last line
    // without a line end are all handled.
    WriteFile(install.appServer() + "LDAP/LDAP_Fields.lst", "uid\r\n\r\n  mail  \r\n\t\r\ncn");
    EXPECT_EQ(core::ReadLdapFieldList(), (std::vector<std::string>{"uid", "mail", "cn"}));
    fs::remove(install.appServer() + "LDAP/LDAP_Fields.lst");
    // A missing file gives an empty list.
    EXPECT_TRUE(core::ReadLdapFieldList().empty());
}

TEST(LdapFiles, TheAuthenticationSwitchReachesTheClientFilesThatExist) {
    SampleInstall install;
    const std::string update = "xampp/htdocs/uc/www/update/";
    // Only the wireless client file is created, so the update folder holds both client files for
    // the first switch.
    WriteFile(install.appServer() + update + "IMServerCfgWlan.inf", "[LDAP]\r\nLDAPAuthEnable=0\r\n");
    // The switch goes to the root IMServerCfg.inf and to the client files under the update folder.
    ASSERT_TRUE(core::WriteLdapAuthSwitch(true));
    EXPECT_TRUE(core::LdapAuthEnabled());
    for (const std::string& file :
         {std::string("IMServerCfg.inf"), update + "IMServerCfg.inf", update + "IMServerCfgWlan.inf"})
        EXPECT_EQ(Ini(install, file, "LDAP", "LDAPAuthEnable"), "1") << file;
    fs::remove(install.appServer() + update + "IMServerCfgWlan.inf");
    ASSERT_TRUE(core::WriteLdapAuthSwitch(false));
    EXPECT_FALSE(core::LdapAuthEnabled());
    // A client file that does not exist is not created again by the switch.
    EXPECT_FALSE(fs::exists(install.appServer() + update + "IMServerCfgWlan.inf"));
    EXPECT_EQ(Ini(install, update + "IMServerCfg.inf", "LDAP", "LDAPAuthEnable"), "0");
}

TEST(LdapPhp, TheTemplateIsFilledAndNoValueCanEndItsString) {
    SampleInstall install;
    ASSERT_TRUE(core::WriteLdapColumns({{"loginname", "uid"}, {"username", "cn"}}));
    core::TLDAPInfo info{"ldap.example",
                         "",
                         "ou=总部,dc=example",
                         "(objectClass=person)",
                         "cn=admin,dc=example",
                         "it's\\here'); system('x",
                         true};
    ASSERT_TRUE(core::WriteLdapPhp(info));
    std::string php = ReadFile(install.appServer() + "xampp/htdocs/uc/app/config/ldap.php");
    EXPECT_NE(php.find("'host' => 'ldap.example'"), std::string::npos) << php;
    EXPECT_NE(php.find("'port' => ''"), std::string::npos);
    EXPECT_NE(php.find("'base' => 'ou=总部,dc=example'"), std::string::npos);
    EXPECT_NE(php.find("'secure' => true"), std::string::npos);
    // Each backslash is doubled and each single quote is escaped, so it's\here'); becomes
    // it\'s\\here\'); and the value stays inside its string.
    EXPECT_NE(php.find("'bindpw' => 'it\\'s\\\\here\\'); system(\\'x'"), std::string::npos) << php;
    // The column values written earlier appear under their PHP keys: loginname as 'login' and
    // username as 'name'.
    EXPECT_NE(php.find("'login' => 'uid'"), std::string::npos);
    EXPECT_NE(php.find("'name' => 'cn'"), std::string::npos);
    // Text with no quote or backslash is returned unchanged.
    EXPECT_EQ(core::PhpSingleQuoted("plain"), "plain");
}

TEST(LdapPhp, AMissingTemplateFailsAndLeavesTheTargetAlone) {
    SampleInstall install;
    std::string target = install.appServer() + "xampp/htdocs/uc/app/config/ldap.php";
    // The target holds a known text so that any overwrite would show.
    WriteFile(target, "previous");
    fs::remove(install.appServer() + "ConfigModel/htdocs_uc_app_config/ldap.php");
    EXPECT_FALSE(core::WriteLdapPhp(core::TLDAPInfo{}));
    // Without the template the write fails and the existing ldap.php is left as it was.
    EXPECT_EQ(ReadFile(target), "previous");
}

} // namespace
