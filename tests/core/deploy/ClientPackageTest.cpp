// setup.ini and its place in the client installation package.

#include "core/deploy/ClientPackage.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <zip.h>

using namespace testsupport;

namespace {

// Name → content of every entry of a ZIP archive; empty when it cannot be opened.
std::map<std::string, std::string> Entries(const std::string& path) {
    std::map<std::string, std::string> entries;
    int error = 0;
    // When the archive cannot be opened, the map is returned empty, so a missing file and an empty
    // archive look alike to callers.
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!za)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, i, 0, &st);
        // st.size is the entry's uncompressed length, so the string is sized before zip_fread
        // fills it in place.
        std::string content(st.size, '\0');
        zip_file_t* f = zip_fopen_index(za, i, 0);
        zip_fread(f, content.data(), st.size);
        zip_fclose(f);
        // A repeated entry name keeps only the content read last.
        entries[st.name] = content;
    }
    zip_close(za);
    return entries;
}

// Each test gets a fresh SampleInstall, and App turns a relative name into a path inside that
// installation's server folder.
class ClientPackage : public ::testing::Test {
protected:
    std::string App(const std::string& relative) const { return install.appServer() + relative; }
    SampleInstall install;
};

// Writing ConfigServerIp and then building the internal package (argument false) produces a
// setup.ini with a single Cfg1 entry on port 5526. The archive holds that same setup.ini next to
// readme.txt, and its size of 3 means one further entry that this test does not name.
TEST_F(ClientPackage, InternalEntryNamesTheConfigurationServer) {
    ASSERT_TRUE(core::WriteConfig(core::cfg::ConfigServerIp, "10.4.4.4"));
    ASSERT_TRUE(core::BuildClientSetupPackage(false));
    std::string setup = ReadFile(App("setup.ini"));
    // The expected text uses CRLF line endings and goes through Gbk, so it is compared as encoded
    // bytes rather than as source text.
    EXPECT_EQ(setup,
              Gbk("[LoginHostCfg]\r\nCount=1\r\nActiveIndex=0\r\n[Cfg1]\r\nName=内网\r\nHost=10.4.4.4\r\n"
                  "Port=5526\r\n"));
    auto entries = Entries(App("VeltoClientSetup.zip"));
    EXPECT_EQ(entries["setup.ini"], setup);
    EXPECT_EQ(entries.count("readme.txt"), 1u);
    EXPECT_EQ(entries.size(), 3u);
}

// The internal package is built first, then rebuilt as the public one. The count staying at 3
// shows the public setup.ini replaces the earlier entry instead of being added next to it. Port
// 5528 appears even though ConfigServerPort was set to 9999.
TEST_F(ClientPackage, PublicEntryAlwaysUsesPort5528AndReplacesTheEarlierEntry) {
    ASSERT_TRUE(core::BuildClientSetupPackage(false));
    ASSERT_TRUE(core::WriteConfig(core::cfg::WLanIp, "203.0.113.7"));
    ASSERT_TRUE(core::WriteConfig(core::cfg::ConfigServerPort, "9999"));
    ASSERT_TRUE(core::BuildClientSetupPackage(true));
    auto entries = Entries(App("VeltoClientSetup.zip"));
    EXPECT_EQ(entries.size(), 3u);
    std::string setup = entries["setup.ini"];
    EXPECT_NE(setup.find(Gbk("Name=公网\r\nHost=203.0.113.7\r\nPort=5528\r\n")), std::string::npos);
}

// A public build fails while WLan_ip is empty, and an internal build fails with an empty
// ConfigServerPort. A corrupt archive is left byte-identical, and a missing archive is not
// created.
TEST_F(ClientPackage, RefusesWithoutHostOrPackageAndLeavesThePackageAlone) {
    EXPECT_FALSE(core::BuildClientSetupPackage(true)); // WLan_ip is empty in the sample
    ASSERT_TRUE(core::WriteConfig(core::cfg::ConfigServerPort, ""));
    EXPECT_FALSE(core::BuildClientSetupPackage(false));
    // The port is put back so that the later failures can only come from the archive itself.
    ASSERT_TRUE(core::WriteConfig(core::cfg::ConfigServerPort, "5526"));

    WriteFile(App("VeltoClientSetup.zip"), "not a zip archive");
    EXPECT_FALSE(core::BuildClientSetupPackage(false));
    EXPECT_EQ(ReadFile(App("VeltoClientSetup.zip")), "not a zip archive");
    std::filesystem::remove(App("VeltoClientSetup.zip"));
    EXPECT_FALSE(core::BuildClientSetupPackage(false));
    EXPECT_FALSE(std::filesystem::exists(App("VeltoClientSetup.zip")));
}

} // namespace
