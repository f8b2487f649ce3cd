// The SMS sending service's App.ini.

#include "core/integrations/SmsServiceSettings.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace testsupport;

TEST(SmsServiceSettings, CopiesTheDatabaseSettingsOnlyIntoAnExistingFile) {
    SampleInstall install;
    std::string app = install.appServer() + "SMSSend/App.ini";
    // With App.ini removed, the write succeeds but creates nothing. Settings are only copied into
    // a file that already exists.
    std::filesystem::remove(app);
    EXPECT_TRUE(core::WriteSmsServiceSettings());
    EXPECT_FALSE(std::filesystem::exists(app));

    WriteFile(app, "[appSettings]\r\nDBServer=old\r\nSendInterval=5\r\n");
    ASSERT_TRUE(core::WriteConfigValue("DBConfig.db", "DBConfig", "IP", "10.2.2.2"));
    ASSERT_TRUE(core::WriteSmsServiceSettings());
    // Existing keys keep their places and their neighbours stay. DBServer takes the new host, and
    // the missing database keys are added after them in this order.
    EXPECT_EQ(ReadFile(app),
              "[appSettings]\r\nDBServer=10.2.2.2\r\nSendInterval=5\r\nDBPort=3310\r\nDBUser=root\r\n"
              "DBPwd=mabrel735946\r\nDBName=smsdb\r\n");
}
