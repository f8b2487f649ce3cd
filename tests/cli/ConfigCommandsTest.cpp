/*
 * Runs imcfg's config, zlib, md5 and branding commands on a new copy of the sample installation
 * per test, with no database. Arguments and output are UTF-8 while the files hold GBK, so checks
 * on file bytes go through Gbk.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Gbk;
using testsupport::ReadFile;
using testsupport::RunImcfg;
using testsupport::SampleInstall;

TEST(ImcfgConfig, GetAndSetSpeakUtf8WhileTheFileHoldsGbk) {
    SampleInstall install;
    const std::string root = install.appServer();
    // The value ends in a backslash, and the file line is expected with GBK bytes and CR LF.
    auto set = RunImcfg(
        {"--root", root, "config", "set", "ClientConfig.db", "appservice", "wjgfilepath", "新文件柜\\"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.out, "ok\n");
    EXPECT_NE(ReadFile(root + "ClientConfig.db").find(Gbk("wjgfilepath=新文件柜\\\r\n")), std::string::npos);
    // File, section and key are matched regardless of case.
    auto get = RunImcfg({"--root", root, "config", "get", "clientconfig.db", "APPSERVICE", "WjgFilePath"});
    EXPECT_EQ(get.out, "新文件柜\\\n");
    // A missing key prints the --default value instead.
    auto dflt = RunImcfg({"--root", root, "config", "get", "ClientConfig.db", "x", "y", "--default", "默认"});
    EXPECT_EQ(dflt.out, "默认\n");
}

TEST(ImcfgConfig, FailuresExitOneWithAMessage) {
    SampleInstall install;
    const std::string root = install.appServer();
    // Cases: an empty section, merging a file that does not exist, too few words, decompressing a
    // plain-text file, an unknown command and an unknown option.
    struct Case {
        std::vector<std::string> args;
    } cases[] = {
        {{"--root", root, "config", "set", "DBConfig.db", "", "IP", "1"}},
        {{"--root", root, "config", "merge", root + "backup/ClientConfig.db"}},
        {{"--root", root, "config", "get", "only-two", "args"}},
        {{"--root", root, "zlib", "decompress", root + "DBConfig.db", root + "out.txt"}},
        {{"--root", root, "nosuchcommand"}},
        {{"--bogus"}},
    };
    for (const auto& c : cases) {
        auto r = RunImcfg(c.args);
        // The last word labels the failing case.
        EXPECT_EQ(r.exitCode, 1) << c.args.back();
        EXPECT_FALSE(r.err.empty()) << c.args.back();
    }
}

TEST(ImcfgConfig, HelpOnEveryLevel) {
    auto top = RunImcfg({"--help"});
    EXPECT_EQ(top.exitCode, 0);
    EXPECT_NE(top.out.find("config get FILE SECTION KEY"), std::string::npos);
    // Help works on a command group without --root.
    auto group = RunImcfg({"zlib", "--help"});
    EXPECT_EQ(group.exitCode, 0);
    EXPECT_NE(group.out.find("zlib compress IN OUT"), std::string::npos);
}

TEST(ImcfgConfig, VersionCheckUrlDigestAndBranding) {
    SampleInstall install;
    const std::string root = install.appServer();
    EXPECT_EQ(RunImcfg({"--root", root, "config", "upgrade-from-before-28"}).out, "false\n");
    EXPECT_EQ(RunImcfg({"--root", root, "config", "imserver-url"}).out,
              "http://127.0.0.1:14132/smartzorbws/index.php?%s\n");
    EXPECT_EQ(RunImcfg({"md5", "中文"}).out, "bcce109775e8e1972e9f5fcda3e12895\n");
    auto branding = RunImcfg({"--root", root, "branding"});
    EXPECT_EQ(branding.exitCode, 0);
    // The branding dump starts with the loaded flag, followed by key=value lines.
    EXPECT_EQ(branding.out.substr(0, 12), "loaded=true\n");
    EXPECT_NE(branding.out.find("\nTelPhone=400-618-0900\n"), std::string::npos);
}

TEST(ImcfgConfig, MergeAndZlibRoundTrip) {
    SampleInstall install;
    const std::string root = install.appServer();
    // A backup ClientConfig.db with one key, which merge folds into the live file.
    testsupport::WriteFile(root + "backup/ClientConfig.db", Gbk("[jabber]\r\njabber_ip=192.0.2.7\r\n"));
    EXPECT_EQ(RunImcfg({"--root", root, "config", "merge", root + "backup/ClientConfig.db"}).exitCode, 0);
    EXPECT_EQ(RunImcfg({"--root", root, "config", "get", "ClientConfig.db", "jabber", "jabber_ip"}).out,
              "192.0.2.7\n");
    // Compressing and then decompressing must give back the exact bytes.
    ASSERT_EQ(RunImcfg({"zlib", "compress", root + "DBConfig.db", root + "packed"}).exitCode, 0);
    ASSERT_EQ(RunImcfg({"zlib", "decompress", root + "packed", root + "unpacked"}).exitCode, 0);
    EXPECT_EQ(ReadFile(root + "unpacked"), ReadFile(root + "DBConfig.db"));
}
