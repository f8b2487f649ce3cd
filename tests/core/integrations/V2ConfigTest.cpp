// The video-conference settings' files: outconfig.php, the client copies and v2.ini.

#include "core/integrations/V2Config.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Each test starts from a sample installation. The WLAN client copy exists and the web server
// address is set, so the LAN and WLAN copies can be told apart by the address in their browser
// URL.
class V2Config : public ::testing::Test {
protected:
    void SetUp() override {
        // The WLAN copy must exist before applying, because ApplyV2Config updates a client copy
        // only when its file is already there.
        WriteFile(App("xampp/htdocs/uc/www/update/IMServerCfgWlan.inf"), "[Server]\r\nIP=203.0.113.9\r\n");
        ASSERT_TRUE(core::WriteConfig(core::cfg::Apache22Ip, "10.1.1.4"));
    }
    std::string App(const std::string& relative) const { return install.appServer() + relative; }
    // Reads one key back from an INI file under the installation's application server folder.
    std::string Ini(const std::string& relative, const char* section, const char* key) const {
        return core::ReadIniValue(App(relative), section, key);
    }
    SampleInstall install;
    // The fields are server address and port, interface address and port, user and password. The
    // password's semicolon must survive INI writing and reading, and the user is non-ASCII.
    core::TV2ConfigInfo info{"192.0.2.30", "8081", "192.0.2.31", "8082", "会议管理员", "p;w"};
};

// outconfig.php gets one WSDL URL from the server address and port and another from the interface
// address and port.
TEST_F(V2Config, ApplyWritesOutconfigAndBothClientCopies) {
    ASSERT_TRUE(core::WriteConfig(core::cfg::WLanIp, "203.0.113.9"));
    ASSERT_TRUE(core::ApplyV2Config(info));
    std::string php = ReadFile(App("xampp/htdocs/uc/app/config/outconfig.php"));
    // The user line is matched in GBK through Gbk(), while the client copies below compare against
    // the plain literal.
    for (const std::string& part :
         {std::string("'http://192.0.2.30:8081/fmws/services/WsService?wsdl'"),
          std::string("['host']     = '192.0.2.30'"), std::string("['port']     = '8081'"),
          Gbk("['user']     = '会议管理员'"), std::string("['password'] = 'p;w'"),
          std::string("'http://192.0.2.31:8082/fmws/services/WsService?wsdl'")})
        EXPECT_NE(php.find(part), std::string::npos) << part;
    const char* update = "xampp/htdocs/uc/www/update/IMServerCfg.inf";
    const char* wlan = "xampp/htdocs/uc/www/update/IMServerCfgWlan.inf";
    // Both client copies get the same server address, port, user and a download URL built from the
    // server address and port. Their pwd is blank, so the password reaches only outconfig.php and
    // v2.ini.
    for (const char* copy : {update, wlan}) {
        EXPECT_EQ(Ini(copy, "V2Config", "ip"), "192.0.2.30");
        EXPECT_EQ(Ini(copy, "V2Config", "port"), "8081");
        EXPECT_EQ(Ini(copy, "V2Config", "user"), "会议管理员");
        EXPECT_EQ(Ini(copy, "V2Config", "downurl"), "http://192.0.2.30:8081/fm/download/smartmeeting.exe");
        EXPECT_EQ(Ini(copy, "V2Config", "pwd"), "");
    }
    const std::string list =
        "/Meeting/www/list.php?website=%s&userid=%s&username=%s&isAdmin=%s&limitedNum=%s";
    // Only browserurl differs: the LAN copy uses the web server address set in SetUp, the WLAN
    // copy the WLAN address.
    EXPECT_EQ(Ini(update, "V2Config", "browserurl"), "http://10.1.1.4:14132" + list);
    EXPECT_EQ(Ini(wlan, "V2Config", "browserurl"), "http://203.0.113.9:14132" + list);

    // v2.ini is written by its own call. Its browser URL uses the WLAN address, and its Pwd keeps
    // the semicolon.
    ASSERT_TRUE(core::WriteV2Ini(info));
    EXPECT_EQ(Ini("v2.ini", "V2Config", "browserurl"), "http://203.0.113.9:14132" + list);
    EXPECT_EQ(Ini("v2.ini", "V2Config", "Pwd"), "p;w");
}

// Backslashes are doubled and apostrophes get a backslash in front, so a value cannot close its
// PHP string early.
TEST_F(V2Config, QuotesAndBackslashesCannotEndThePhpStrings) {
    // 縗 ends in the byte of a backslash in GBK.
    info.user = "o'neil";
    info.password = "x\\'; system('id'); //縗";
    ASSERT_TRUE(core::ApplyV2Config(info));
    std::string php = ReadFile(App("xampp/htdocs/uc/app/config/outconfig.php"));
    EXPECT_NE(php.find("['user']     = 'o\\'neil';"), std::string::npos);
    // The trailing 5C byte is doubled as well, so no lone backslash sits before the closing quote.
    EXPECT_NE(php.find("['password'] = 'x\\\\\\'; system(\\'id\\'); //\xBF\x5C\x5C';"), std::string::npos)
        << php;
}

// The written lines hold the entered text literally, not what a later substitution of those names
// would have put there.
TEST_F(V2Config, AValueNamingALaterPlaceholderGoesInAsEntered) {
    info.user = "meeting_pwd";
    info.password = "MEETING_APISOAP";
    ASSERT_TRUE(core::ApplyV2Config(info));
    std::string php = ReadFile(App("xampp/htdocs/uc/app/config/outconfig.php"));
    EXPECT_NE(php.find("['user']     = 'meeting_pwd';"), std::string::npos) << php;
    EXPECT_NE(php.find("['password'] = 'MEETING_APISOAP';"), std::string::npos) << php;
}

TEST_F(V2Config, ClientCopiesAreOnlyUpdatedWhenTheyExist) {
    // With the WLAN copy gone, applying must not recreate it.
    fs::remove(App("xampp/htdocs/uc/www/update/IMServerCfgWlan.inf"));
    ASSERT_TRUE(core::ApplyV2Config(info));
    EXPECT_FALSE(fs::exists(App("xampp/htdocs/uc/www/update/IMServerCfgWlan.inf")));
    // 22 characters cover the scheme, the web server address, ":14132" and the first '/', which is
    // enough to show the LAN address was used.
    EXPECT_EQ(Ini("xampp/htdocs/uc/www/update/IMServerCfg.inf", "V2Config", "browserurl").substr(0, 22),
              "http://10.1.1.4:14132/");
    // Apply builds outconfig.php from this template under ConfigModel, so without it the whole
    // apply fails.
    fs::remove(App("ConfigModel/htdocs_uc_app_config/outconfig.php"));
    EXPECT_FALSE(core::ApplyV2Config(info));
}

TEST_F(V2Config, ReapplyUsesV2IniAndRemoveBlanksTheCopies) {
    // The sample's v2.ini supplies the values that reapplying writes into both client copies.
    ASSERT_TRUE(core::ReapplyV2Config());
    EXPECT_EQ(Ini("xampp/htdocs/uc/www/update/IMServerCfg.inf", "V2Config", "ip"), "192.0.2.20");
    EXPECT_EQ(Ini("xampp/htdocs/uc/www/update/IMServerCfgWlan.inf", "V2Config", "user"), "meetadmin");
    // Removing deletes v2.ini and blanks the five client keys but leaves outconfig.php as it was.
    ASSERT_TRUE(core::RemoveV2Config());
    EXPECT_FALSE(fs::exists(App("v2.ini")));
    for (const char* key : {"ip", "port", "user", "downurl", "browserurl"})
        EXPECT_EQ(Ini("xampp/htdocs/uc/www/update/IMServerCfg.inf", "V2Config", key), "") << key;
    std::string before = ReadFile(App("xampp/htdocs/uc/app/config/outconfig.php"));
    // Once v2.ini is gone there is nothing to reapply, yet the call still succeeds and
    // outconfig.php stays byte-identical.
    EXPECT_TRUE(core::ReapplyV2Config()); // nothing to apply
    EXPECT_EQ(ReadFile(App("xampp/htdocs/uc/app/config/outconfig.php")), before);
}

} // namespace
