// The message-monitor visibility file and the IM server's recording settings.

#include "core/integrations/MsgMonitor.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/ZlibStream.h"
#include "core/deploy/TXMLCtrl.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Loads the file and returns the text of the node at path. A load failure is recorded as a test
// failure and the lookup still runs.
std::string Text(const std::string& file, const std::string& path) {
    core::TXMLCtrl xml;
    EXPECT_TRUE(xml.LoadFromFile(file));
    return xml.NodeText(xml.SelectNode(path));
}

TEST(TMsgMonitorConfig, VisibilityComesFromTheCompressedFileOnly) {
    SampleInstall install;
    std::string cfgFile = install.appServer() + "MsgMonitor.cfg";
    std::string temp = install.appServer() + "tmp_MsgMonitor.cfg";
    struct Case {
        std::string ini; // compressed into the file; "-" for no file, "!" for damaged bytes
        bool visible;
    };
    // Only a compressed file holding MsgMonitorVisible=1 counts as visible. A zero, a missing key,
    // no file or a plain-text file all give false.
    for (const Case& c : {Case{"[MsgMonitor]\r\nMsgMonitorVisible=1\r\n", true},
                          Case{"[MsgMonitor]\r\nMsgMonitorVisible=0\r\n", false},
                          Case{"[MsgMonitor]\r\n", false}, Case{"-", false}, Case{"!", false}}) {
        fs::remove(cfgFile);
        if (c.ini == "!") {
            // Text written directly is not a valid compressed stream, so IsVisible has to report
            // false for it.
            WriteFile(cfgFile, "[MsgMonitor]\r\nMsgMonitorVisible=1\r\n"); // plain text is not the format
        } else if (c.ini != "-") {
            std::string packed;
            ASSERT_TRUE(core::CompressConfigStream(c.ini, packed));
            WriteFile(cfgFile, packed);
        }
        // A stale temporary file is placed beside every existing cfg, failing cases included. The
        // check after IsVisible requires it to be gone each time.
        if (c.ini != "-")
            WriteFile(temp, "stale temporary file");
        EXPECT_EQ(core::TMsgMonitorConfig::IsVisible(), c.visible) << c.ini;
        EXPECT_FALSE(fs::exists(temp)) << c.ini;
    }
}

TEST(MsgMonitorFiles, SwitchAndDatabaseSettingsReachTheImServer) {
    SampleInstall install;
    std::string config = install.root() + "NimbraIMServer/config.xml";
    std::string monitor = install.root() + "NimbraIMServer/msgmonitor.xml";
    ASSERT_TRUE(core::WriteConfig(core::cfg::IsOpenMsgMonitor, "1"));
    ASSERT_TRUE(core::WriteConfigValue("DBConfig.db", "DBConfig", "IP", "10.2.2.2"));
    ASSERT_TRUE(core::WriteConfigValue("DBConfig.db", "DBConfig", "Port", "3311"));
    // Copies the stored switch "1" into both msg_monitor nodes of config.xml.
    ASSERT_TRUE(core::WriteMsgMonitorSwitch());
    EXPECT_EQ(Text(config, "jabber/service[@id=\"sessions\"]/jsm/msg_monitor"), "1");
    EXPECT_EQ(Text(config, "jabber/service[@id=\"conference\"]/conference/msg_monitor"), "1");
    ASSERT_TRUE(core::WriteMsgMonitorDb());
    // Both database sections get the same host and port from DBConfig.db. Their user and password
    // match as well, and only the database name differs.
    for (const char* db : {"msg_db", "user_db"}) {
        std::string base = std::string("dbconfig/") + db + "/";
        EXPECT_EQ(Text(monitor, base + "ip"), "10.2.2.2");
        EXPECT_EQ(Text(monitor, base + "port"), "3311");
        EXPECT_EQ(Text(monitor, base + "user"), "root");
        EXPECT_EQ(Text(monitor, base + "pass"), "mabrel735946");
        EXPECT_EQ(Text(monitor, base + "name"), std::string(db) == "msg_db" ? "nimbradb" : "zorb5");
    }
    // The msg_db section also carries a backup path under the install root.
    EXPECT_EQ(Text(monitor, "dbconfig/msg_db/path"), install.root() + "NimbraIMServer/msg_backup");

    // Without config.xml, writing the switch fails and the file is not created.
    fs::remove(config);
    EXPECT_FALSE(core::WriteMsgMonitorSwitch());
    EXPECT_FALSE(fs::exists(config));
}

} // namespace
