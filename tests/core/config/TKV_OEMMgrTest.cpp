/*
 * Tests the branding manager against the sample installation's OEM folder. It starts with built-in
 * texts and loads a branding file that may be zlib-compressed or plain GBK text, treating a load
 * as all or nothing. A file that is rejected or holds no OEMConfig keys leaves it unloaded with
 * empty texts. A missing file keeps the built-in texts. After each load no temporary file may
 * remain in the folder.
 */
#include "core/config/TKV_OEMMgr.h"
#include "core/config/ZlibStream.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using core::TKV_OEMMgr;
using testsupport::Gbk;
using testsupport::SampleInstall;
using testsupport::WriteFile;

namespace {

// Packs text the way a compressed branding file stores it; a failed compression fails the calling
// test.
std::string Zlib(const std::string& text) {
    std::string out;
    EXPECT_TRUE(core::CompressConfigStream(text, out));
    return out;
}

// Looks for leftovers whose names begin with "$$" or ".$$"; rfind starting at position 0 only
// tests for a prefix.
void ExpectNoTemporaryFiles(const std::string& folder) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        EXPECT_NE(name.rfind("$$", 0), 0u) << name;
        EXPECT_NE(name.rfind(".$$", 0), 0u) << name; // an unfinished atomic write
    }
}

} // namespace

TEST(TKV_OEMMgr, StartsWithTheBuiltInTexts) {
    SampleInstall install;
    TKV_OEMMgr oem;
    EXPECT_FALSE(oem.Loaded());
    EXPECT_EQ(oem.ProductName(), "Velto服务器管理中心");
    EXPECT_EQ(oem.EntName(), "Velto企业版");
    EXPECT_EQ(oem.EntRefName(), "Velto");
    EXPECT_EQ(oem.TelPhone(), "400-618-0900"); // the vendor hotline setting
    EXPECT_EQ(oem.CompanyUrl(), "");
    EXPECT_EQ(oem.FileName(), "KV_OEM.Cfg");
    EXPECT_EQ(oem.Folder(), install.appServer() + "OEM/");
}

TEST(TKV_OEMMgr, LoadsTheSampleBrandingAndRemovesItsTemporaryFile) {
    SampleInstall install;
    TKV_OEMMgr oem;
    ASSERT_TRUE(oem.LoadBranding());
    EXPECT_TRUE(oem.Loaded());
    EXPECT_EQ(oem.CompanyUrl(), "http://www.velto.example/");
    EXPECT_EQ(oem.MainIconFile(), "mainicon.png");
    EXPECT_EQ(oem.MainIconPath(), install.appServer() + "OEM/mainicon.png");
    EXPECT_TRUE(platform::FileExists(oem.MainIconPath()));
    ExpectNoTemporaryFiles(oem.Folder());
}

// A loaded file replaces every text, so keys it lacks, such as TelPhone, become empty instead of
// keeping their built-in values. An icon named but absent stays absent.
TEST(TKV_OEMMgr, ProductNameWithoutTelephoneLeavesTheTelephoneEmpty) {
    SampleInstall install;
    for (bool compressed : {true, false}) {
        std::string text = Gbk("[OEMConfig]\r\nProductName=蓝海通讯管理中心\r\nPIC_MainIcon=missing.png\r\n");
        WriteFile(install.appServer() + "OEM/KV_OEM.Cfg", compressed ? Zlib(text) : text);
        TKV_OEMMgr oem;
        ASSERT_TRUE(oem.LoadBranding()) << compressed;
        EXPECT_EQ(oem.ProductName(), "蓝海通讯管理中心");
        EXPECT_EQ(oem.TelPhone(), "");
        EXPECT_EQ(oem.EntRefName(), "");
        EXPECT_FALSE(platform::FileExists(oem.MainIconPath()));
        ExpectNoTemporaryFiles(oem.Folder());
    }
}

// Unlike a missing file, a file that is present but unusable clears the texts instead of keeping
// the built-in ones.
TEST(TKV_OEMMgr, RejectedOrEmptyFilesLeaveItUnloadedWithEmptyMembers) {
    SampleInstall install;
    std::string full = Zlib(Gbk("[OEMConfig]\r\nProductName=X\r\nTelPhone=1\r\n"));
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"binary garbage", std::string("\x00\x01\x02\xFF\xFE", 5)},
        {"stream cut short", full.substr(0, full.size() - 5)},
        {"empty file", ""},
        {"no OEMConfig keys", Zlib("[OEMConfig]\r\n[Other]\r\nProductName=Y\r\n")},
    };
    for (const auto& c : cases) {
        WriteFile(install.appServer() + "OEM/KV_OEM.Cfg", c.bytes);
        TKV_OEMMgr oem;
        EXPECT_FALSE(oem.LoadBranding()) << c.what;
        EXPECT_FALSE(oem.Loaded()) << c.what;
        EXPECT_EQ(oem.ProductName(), "") << c.what;
        EXPECT_EQ(oem.TelPhone(), "") << c.what;
        ExpectNoTemporaryFiles(oem.Folder());
    }
}

TEST(TKV_OEMMgr, MissingFileKeepsTheBuiltInTexts) {
    SampleInstall install;
    platform::RemoveFile(install.appServer() + "OEM/KV_OEM.Cfg");
    TKV_OEMMgr oem;
    EXPECT_FALSE(oem.LoadBranding());
    EXPECT_EQ(oem.ProductName(), "Velto服务器管理中心");
    EXPECT_EQ(oem.TelPhone(), "400-618-0900");
}
