/*
 * Runs the imcfg passwords command against a test database server for the sample installation. The
 * fixture points the database configuration at the server. TearDown runs passwords reset --yes to
 * return the stored passwords to the sample defaults, because the encrypt test changes them in the
 * shared database. Each test checks exact output and exit codes.
 */
#include "support/DbTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::RunImcfg;

namespace {

class ImcfgPasswords : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(server = testsupport::TestServer());
        testsupport::PointDbConfigAt(server);
        root = install.appServer();
    }
    void TearDown() override {
        // The sample's passwords are the defaults, and it has no PwdType row.
        RunImcfg({"--root", root, "passwords", "reset", "--yes"});
    }

    testsupport::SampleInstall install;
    testsupport::TestDbServer server;
    std::string root;
};

} // namespace

// Encrypt without --yes echoes the prompt answered 取消 and exits 1. Decrypt is refused while
// nothing is encrypted. Logging in as admin succeeds both after encrypting and after decrypting,
// and a second encrypt exits 1. A non-super-administrator account is refused at login.
TEST_F(ImcfgPasswords, EncryptAndDecryptFollowThePagesButtons) {
    auto status = RunImcfg({"--root", root, "passwords", "status"});
    EXPECT_EQ(status.exitCode, 0) << status.err;
    EXPECT_EQ(status.out, "MD5加密状态: 未加密\n");

    auto unconfirmed = RunImcfg({"--root", root, "passwords", "encrypt"});
    EXPECT_EQ(unconfirmed.exitCode, 1);
    EXPECT_EQ(unconfirmed.out, "[提示] 您确认将当前的用户密码进行MD5加密? -> 取消\n");
    EXPECT_EQ(unconfirmed.err, "imcfg: nothing changed: give --yes to confirm\n");
    EXPECT_EQ(RunImcfg({"--root", root, "passwords", "decrypt", "--yes"}).err,
              "imcfg: \"取消MD5加密\" is not available: MD5加密状态: 未加密\n");

    auto encrypted = RunImcfg({"--root", root, "passwords", "encrypt", "--yes"});
    ASSERT_EQ(encrypted.exitCode, 0) << encrypted.err;
    EXPECT_EQ(encrypted.out, "[提示] 您确认将当前的用户密码进行MD5加密? -> 确定\n"
                             "[提示] 用户密码MD5加密成功!\n"
                             "MD5加密状态: 已加密\n");
    EXPECT_EQ(RunImcfg({"--root", root, "passwords", "status"}).out, "MD5加密状态: 已加密\n");
    EXPECT_EQ(RunImcfg({"--root", root, "login", "admin", "tulip482"}).out, "ok\n");
    EXPECT_EQ(RunImcfg({"--root", root, "passwords", "encrypt", "--yes"}).exitCode, 1); // never twice

    auto decrypted = RunImcfg({"--root", root, "passwords", "decrypt", "--yes"});
    ASSERT_EQ(decrypted.exitCode, 0) << decrypted.err;
    EXPECT_NE(decrypted.out.find("[提示] 取消用户密码成功!\nMD5加密状态: 未加密\n"), std::string::npos)
        << decrypted.out;
    EXPECT_EQ(RunImcfg({"--root", root, "login", "zhangwei", "284713"}).err, "imcfg: 您不是超级管理员帐户\n");
    EXPECT_EQ(RunImcfg({"--root", root, "login", "admin", "tulip482"}).out, "ok\n");
}

// The empty word list, an unknown verb, status with --yes and reset with an extra word each exit
// 1. The error starts with the passwords usage.
TEST_F(ImcfgPasswords, WrongWordsGiveTheUsage) {
    for (std::vector<std::string> words :
         {std::vector<std::string>{}, {"encode"}, {"status", "--yes"}, {"reset", "now"}}) {
        std::vector<std::string> args{"--root", root, "passwords"};
        args.insert(args.end(), words.begin(), words.end());
        auto r = RunImcfg(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err.rfind("usage:\n  passwords status\n", 0), 0u) << r.err;
    }
    auto help = RunImcfg({"--root", root, "passwords", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, "usage:\n  passwords status\n  passwords encrypt|decrypt|reset [--yes]\n");
}
