// The IM server's config.xml and the FTP servers' FileZilla files, edited in place.

#include "core/deploy/XmlWriters.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/deploy/TXMLCtrl.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Each test gets its own SampleInstall member, and SetUp writes the IM address, the two IM ports
// and the database address and password that the writers are expected to copy into the XML files.
class XmlWriters : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(core::WriteConfig(core::cfg::JabberIp, "10.1.1.1"));
        // Per the listener test, JabberPort1 (6223) ends up on the ssl listeners and JabberPort2
        // (6222) on the plain ip listener.
        ASSERT_TRUE(core::WriteConfig(core::cfg::JabberPort1, "6223"));
        ASSERT_TRUE(core::WriteConfig(core::cfg::JabberPort2, "6222"));
        ASSERT_TRUE(core::WriteConfigValue("DBConfig.db", "DBConfig", "IP", "10.2.2.2"));
        // The password holds <, & and >, so a test can check that it is escaped in the raw file
        // yet reads back unchanged through the XML parser.
        ASSERT_TRUE(core::WriteConfigValue("DBConfig.db", "DBConfig", "DBPsw", "new<&>pw"));
    }
    std::string ConfigXml() const { return install.root() + "NimbraIMServer/config.xml"; }
    std::string App(const std::string& relative) const { return install.appServer() + relative; }

    SampleInstall install;
};

// Reloads the file on every call, so each lookup sees what is on disk now. A failed load is only a
// non-fatal expectation failure, and the node lookup still runs.
std::string Text(const std::string& file, const std::string& path) {
    core::TXMLCtrl xml;
    EXPECT_TRUE(xml.LoadFromFile(file));
    return xml.NodeText(xml.SelectNode(path));
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// SetUp writes neither port 3310 nor user root, so these two values come from the writer or the
// sample file rather than from the settings written here.
TEST_F(XmlWriters, JabberConfigWritesTheDatabaseAccountIntoBothDatabases) {
    ASSERT_TRUE(core::WriteJabberConfig(std::vector<std::string>{}));
    for (const char* db : {"zorbdb", "nimbradb"}) {
        std::string base = std::string("jabber/xdb[@id=\"xdb\"]/xdb_db/") + db + "/";
        EXPECT_EQ(Text(ConfigXml(), base + "ip"), "10.2.2.2");
        EXPECT_EQ(Text(ConfigXml(), base + "port"), "3310");
        EXPECT_EQ(Text(ConfigXml(), base + "user"), "root");
        EXPECT_EQ(Text(ConfigXml(), base + "pass"), "new<&>pw");
    }
    // The raw-text check proves the password is stored as escaped text, which reading through the
    // XML parser alone would hide.
    EXPECT_TRUE(Contains(ReadFile(ConfigXml()), "<pass>new&lt;&amp;&gt;pw</pass>"));
}

// Empty strings in the address list are skipped. With no usable address, the single listener and
// key take the IM address 10.1.1.1. With several addresses, each non-empty one gets its own ssl
// and key element, separated by CRLF plus six spaces.
TEST_F(XmlWriters, JabberListenersFollowTheAddressList) {
    struct Case {
        std::vector<std::string> addresses;
        std::string sslElements; // as they appear in the file
        std::string keyElements;
    };
    const Case cases[] = {
        // No address: the existing listener and key keep their place and take the IM address.
        {{}, "<ssl port=\"6223\">10.1.1.1</ssl>", "<key ip=\"10.1.1.1\">./key.pem</key>"},
        {{"", ""}, "<ssl port=\"6223\">10.1.1.1</ssl>", "<key ip=\"10.1.1.1\">./key.pem</key>"},
        {{"192.0.2.5"}, "<ssl port=\"6223\">192.0.2.5</ssl>", "<key ip=\"192.0.2.5\">./key.pem</key>"},
        {{"192.0.2.5", "", "192.0.2.6"},
         "<ssl port=\"6223\">192.0.2.5</ssl>\r\n      <ssl port=\"6223\">192.0.2.6</ssl>",
         "<key ip=\"192.0.2.5\">./key.pem</key>\r\n      <key ip=\"192.0.2.6\">./key.pem</key>"},
    };
    // The sample file is restored before every case, so each case starts from the same text rather
    // than from the previous case's output.
    std::string original = ReadFile(ConfigXml());
    for (const Case& c : cases) {
        WriteFile(ConfigXml(), original);
        ASSERT_TRUE(core::WriteJabberConfig(c.addresses));
        std::string saved = ReadFile(ConfigXml());
        // The expected text fixes the exact layout: the plain listener with port 6222, then the
        // ssl elements, then the closing pthcsock tag.
        EXPECT_TRUE(Contains(saved, "<ip port=\"6222\"/>\r\n      " + c.sslElements + "\r\n    </pthcsock>"))
            << saved;
        EXPECT_TRUE(Contains(saved, "<ssl>\r\n      " + c.keyElements + "\r\n    </ssl>")) << saved;
    }
}

// 17 and 20 are the lengths of the replaced element texts. If either text is absent, find returns
// npos and replace throws std::out_of_range, so this depends on the sample config.xml.
TEST_F(XmlWriters, JabberAttributesAreAddedWhenMissing) {
    std::string text = ReadFile(ConfigXml());
    text.replace(text.find("<ip port=\"5222\"/>"), 17, "<ip/>");
    text.replace(text.find("<key ip=\"127.0.0.1\">"), 20, "<key>");
    WriteFile(ConfigXml(), text);
    ASSERT_TRUE(core::WriteJabberConfig(std::vector<std::string>{}));
    std::string saved = ReadFile(ConfigXml());
    EXPECT_TRUE(Contains(saved, "<ip port=\"6222\"/>"));
    EXPECT_TRUE(Contains(saved, "<key ip=\"10.1.1.1\">./key.pem</key>"));
}

// A file that cannot be parsed is left byte-for-byte unchanged and the writer returns false. A
// missing file also gives false, and no file is created in its place.
TEST_F(XmlWriters, MissingOrMalformedXmlIsLeftAlone) {
    std::string malformed = ReadFile(SourcePath("tests/fixtures/deploy/malformed.xml"));
    WriteFile(ConfigXml(), malformed);
    EXPECT_FALSE(core::WriteJabberConfig(std::vector<std::string>{"192.0.2.5"}));
    EXPECT_EQ(ReadFile(ConfigXml()), malformed);
    WriteFile(App("netfilesServer/FileZilla Server.xml"), malformed);
    EXPECT_FALSE(core::WriteFtpServerConfig("NimbraFileArkServer"));
    EXPECT_EQ(ReadFile(App("netfilesServer/FileZilla Server.xml")), malformed);
    fs::remove(ConfigXml());
    EXPECT_FALSE(core::WriteJabberConfig(std::vector<std::string>{}));
    EXPECT_FALSE(fs::exists(ConfigXml()));
    fs::remove(App("offlineServer/FileZilla Server.xml"));
    EXPECT_FALSE(core::WriteFtpServerConfig("NimbraOfflineServer"));
    // A service name with no matching FileZilla folder also yields false.
    EXPECT_FALSE(core::WriteFtpServerConfig("NimbraMysql"));
}

// The FileArk port is stored with a leading space and is expected back as 7026. The offline port
// is not a number and is expected as 6028. The admin ports (14147 and 14148) are never set here,
// so they come from the writer or the sample files.
TEST_F(XmlWriters, FtpServersTakePortsAccountLogFolderAndStorage) {
    std::string storage = install.root() + "store";
    ASSERT_TRUE(core::WriteConfig(core::cfg::WjgFilePath, storage));
    ASSERT_TRUE(core::WriteConfig(core::cfg::FileArkPort, " 7026"));
    ASSERT_TRUE(core::WriteConfig(core::cfg::OfflinePort, "port?"));
    // Deleting Errorlog first makes the is_directory check prove that the writer creates the log
    // folder.
    fs::remove_all(App("offlineServer/Errorlog"));
    struct Case {
        const char* service;
        const char* folder;
        const char* port;
        const char* admin;
        std::string dir;
    };
    for (const Case& c :
         {Case{"NimbraFileArkServer", "netfilesServer/", "7026", "14147", storage},
          Case{"NimbraOfflineServer", "offlineServer/", "6028", "14148", storage + "/AOfflineFiles"}}) {
        ASSERT_TRUE(core::WriteFtpServerConfig(c.service)) << c.service;
        std::string file = App(c.folder) + "FileZilla Server.xml";
        auto item = [&](const char* name) {
            return Text(file, std::string("FileZillaServer/Settings/Item[@name=\"") + name + "\"]");
        };
        EXPECT_EQ(item("Serverports"), c.port);
        EXPECT_EQ(item("Admin port"), c.admin);
        EXPECT_EQ(item("mysql hostname"), "10.2.2.2");
        EXPECT_EQ(item("mysql username"), "root");
        EXPECT_EQ(item("mysql password"), "new<&>pw");
        EXPECT_EQ(item("mysql port"), "3310");
        EXPECT_EQ(item("logfile path"), App(c.folder) + "Errorlog");
        EXPECT_EQ(item("Number of Threads"), "2");
        EXPECT_TRUE(fs::is_directory(App(c.folder) + "Errorlog"));
        EXPECT_TRUE(Contains(ReadFile(file), "<Permission Dir=\"" + c.dir + "\">")) << c.service;
    }
    EXPECT_TRUE(fs::is_directory(storage + "/AOfflineFiles"));
}

TEST_F(XmlWriters, OfflineServerWithoutStorageFolderGetsAnEmptyDirectory) {
    ASSERT_TRUE(core::WriteConfig(core::cfg::WjgFilePath, ""));
    std::string file = App("offlineServer/FileZilla Server.xml");
    std::string text = ReadFile(file);
    // 38 is the length of the replaced Permission tag, so the element is left with no Dir
    // attribute for the writer to add.
    text.replace(text.find("<Permission Dir=\"files/AOfflineFiles\">"), 38, "<Permission>");
    WriteFile(file, text);
    ASSERT_TRUE(core::WriteFtpServerConfig("NimbraOfflineServer"));
    // With an empty storage path, Dir is written empty. No AOfflineFiles folder may appear under
    // the install root or in the current directory.
    EXPECT_TRUE(Contains(ReadFile(file), "<Permission Dir=\"\">"));
    EXPECT_FALSE(fs::exists(install.root() + "AOfflineFiles"));
    EXPECT_FALSE(fs::exists("AOfflineFiles"));
}

} // namespace
