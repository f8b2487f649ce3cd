// imcfg address, filepath and row on a sample installation, with loopback addresses only.

#include "core/config/ConfigStore.h"
#include "support/DbTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

TEST(ImcfgAddress, EmptyRefusedAndUnansweredProbeWritesNothing) {
    SampleInstall install;
    const std::string root = install.appServer();
    // An address of a single space is refused with the same message as an empty one.
    auto empty = RunImcfg({"--root", root, "address", "set", "Btn_WLanIPcfg", " "});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, "imcfg: 请输入公网能访问到的域名或IP地址\n");

    core::WriteConfig(core::cfg::TransferPort, std::to_string(FreeLoopbackPort()));
    auto unanswered = RunImcfg({"--root", root, "address", "set", "Btn_transcfg", "127.0.0.2"});
    EXPECT_EQ(unanswered.exitCode, 1);
    EXPECT_NE(unanswered.err.find("[错误提示] 配置失败！\n"), std::string::npos) << unanswered.err;
    EXPECT_EQ(core::ReadConfig(core::cfg::TransferIp), "127.0.0.1");

    // address set refuses Btn_dbcfg, and clear-public succeeds with ok.
    auto unknown = RunImcfg({"--root", root, "address", "set", "Btn_dbcfg", "127.0.0.2"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(RunImcfg({"--root", root, "address", "clear-public"}).out, "ok\n");
}

TEST(ImcfgFilePath, SetsAnExistingFolderOnly) {
    SampleInstall install;
    TempDir folder;
    const std::string root = install.appServer();
    // A subfolder that does not exist is refused. An existing folder is stored in WjgFilePath
    // exactly as given.
    auto missing = RunImcfg({"--root", root, "filepath", "set", folder.path() + "missing"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("请输入正确的路径！"), std::string::npos);
    auto set = RunImcfg({"--root", root, "filepath", "set", folder.path()});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(core::ReadConfig(core::cfg::WjgFilePath), folder.path());
}

TEST(ImcfgRow, UnknownButtonAndUsage) {
    SampleInstall install;
    const std::string root = install.appServer();
    // An unknown button and the word jump both exit 1. db --help lists the settings form with IP,
    // port, user and password.
    EXPECT_EQ(RunImcfg({"--root", root, "row", "start", "Btn_nothing"}).exitCode, 1);
    EXPECT_EQ(RunImcfg({"--root", root, "row", "jump", "Btn_IM"}).exitCode, 1);
    auto help = RunImcfg({"--root", root, "db", "--help"});
    EXPECT_NE(help.out.find("db settings IP PORT USER PASSWORD"), std::string::npos);
}
