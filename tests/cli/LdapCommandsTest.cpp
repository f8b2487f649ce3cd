// imcfg ldap and monitor: the page's operations from the command line, including a synchronisation
// from a throwaway slapd into a MariaDB server of the test's own.

#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "support/DbTestSupport.h"
#include "support/SlapdServer.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// For each group, --help exits 0 and its output contains the group name after two spaces, as the
// usage lines print it. An unknown ldap word exits 1, and the error includes the usage, which
// shows ldap sync.
TEST(LdapCommands, EveryLevelHasHelp) {
    SampleInstall install;
    for (const char* group : {"ldap", "msgmonitor", "ipc"}) {
        auto r = RunImcfg({"--root", install.appServer(), group, "--help"});
        EXPECT_EQ(r.exitCode, 0) << group;
        EXPECT_NE(r.out.find(std::string("  ") + group), std::string::npos) << r.out;
    }
    auto wrong = RunImcfg({"--root", install.appServer(), "ldap", "frobnicate"});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("ldap sync"), std::string::npos);
}

TEST(LdapCommands, SaveChecksLikeThePageAndNeverPrintsThePassword) {
    SampleInstall install;
    const std::string root = install.appServer();
    // Port 0 with authentication on is refused with the page's port message, and the command exits
    // 1.
    auto refused =
        RunImcfg({"--root", root, "ldap", "save", "--auth", "on", "--server", "127.0.0.1", "--port", "0"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("请您输入服务器端口"), std::string::npos) << refused.err;

    TempDir secrets;
    // The password is passed through a file rather than on the command line. The trailing newline
    // written here is gone from the stored userpwd, so reading the file strips it.
    WriteFile(secrets.path() + "pw", "top-secret-9\n");
    // An empty --port is saved as 389, the standard LDAP port.
    auto saved =
        RunImcfg({"--root", root, "ldap", "save", "--server", "ldap.example", "--port", "", "--basedn",
                  "dc=example", "--password-file", secrets.path() + "pw", "--auth", "off"});
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_NE(saved.out.find("LDAP配置保存成功!"), std::string::npos);
    EXPECT_EQ(core::ReadIniValue(root + "LDAP/ldap.ini", "ldap", "port"), "389");
    EXPECT_EQ(core::ReadIniValue(root + "LDAP/ldap.ini", "ldap", "userpwd"), "top-secret-9");

    // show reports the password only as (set), and the secret text never appears. provider=missing
    // because this test never copies the provider library into the root.
    auto shown = RunImcfg({"--root", root, "ldap", "show"});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_NE(shown.out.find("server=ldap.example"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("password=(set)"), std::string::npos);
    EXPECT_EQ(shown.out.find("top-secret-9"), std::string::npos);
    EXPECT_NE(shown.out.find("provider=missing"), std::string::npos);
}

TEST(LdapCommands, ColumnsAreListedAndSetByKeyOrLabel) {
    SampleInstall install;
    const std::string root = install.appServer();
    // Columns can be set by key (loginname) or by label (邮箱 sets email). Values are stored
    // lower-cased, so UID becomes uid and empNo becomes empno.
    auto set = RunImcfg({"--root", root, "ldap", "columns", "loginname=UID", "邮箱=mail", "employee=empNo"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(core::ReadIniValue(root + "LDAP/ldap.ini", "columns", "loginname"), "uid");
    EXPECT_EQ(core::ReadIniValue(root + "LDAP/ldap.ini", "columns", "email"), "mail");
    EXPECT_EQ(core::ReadIniValue(root + "LDAP/ldap.ini", "columns", "employee"), "empno");
    // With no arguments, columns lists key, label and value separated by tabs. An assignment with
    // an empty key, such as =x, exits 1.
    auto list = RunImcfg({"--root", root, "ldap", "columns"});
    EXPECT_NE(list.out.find("loginname\t登录名\tuid"), std::string::npos) << list.out;
    EXPECT_EQ(RunImcfg({"--root", root, "ldap", "columns", "=x"}).exitCode, 1);
    // fields prints one attribute name per line.
    auto fields = RunImcfg({"--root", root, "ldap", "fields"});
    EXPECT_NE(fields.out.find("telephoneNumber\n"), std::string::npos);
}

TEST(LdapCommands, TestAndSyncGoThroughTheProvider) {
    SampleInstall install;
    const std::string root = install.appServer();
    // Copying the provider library from the build folder into the root's LDAP folder is what lets
    // test and sync run later in this test.
    EXPECT_EQ(RunImcfg({"--root", root, "ldap", "test"}).exitCode, 1); // no provider yet
    fs::copy_file(std::string(IMCFG_BINARY_DIR) + "/LDAP/libLDAPCfgProvider.so",
                  root + "LDAP/libLDAPCfgProvider.so");
    // A private database server and a throwaway slapd loaded with SampleDirectory are started
    // first. The ASSERTs stop the test if either fails.
    PrivateDbServer database;
    ASSERT_TRUE(database.Start());
    ASSERT_NO_FATAL_FAILURE(PointDbConfigAt(database.Server()));
    SlapdServer slapd(SampleDirectory());
    ASSERT_TRUE(slapd.Started()) << slapd.Error();
    TempDir secrets;
    // Written with no newline; the password file is read with a trailing newline stripped either
    // way.
    WriteFile(secrets.path() + "pw", SlapdServer::kAdminPassword);
    auto saved = RunImcfg({"--root",
                           root,
                           "ldap",
                           "save",
                           "--auth",
                           "on",
                           "--server",
                           "127.0.0.1",
                           "--port",
                           std::to_string(slapd.Port()),
                           "--basedn",
                           SlapdServer::kSuffix,
                           "--filter",
                           "(objectClass=inetOrgPerson)",
                           "--userdn",
                           SlapdServer::kAdminDn,
                           "--password-file",
                           secrets.path() + "pw",
                           "--hour",
                           "3",
                           "--auto",
                           "on"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    auto shown = RunImcfg({"--root", root, "ldap", "show"});
    // hour and auto are printed on consecutive lines of show.
    EXPECT_NE(shown.out.find("hour=3\nauto=on"), std::string::npos) << shown.out;

    auto test = RunImcfg({"--root", root, "ldap", "test"});
    EXPECT_EQ(test.exitCode, 0) << test.err;

    // sync without --yes exits 1 and names --yes. With it, the counts printed are those read from
    // the sample directory.
    auto unconfirmed = RunImcfg({"--root", root, "ldap", "sync", "--admin", "admin"});
    EXPECT_EQ(unconfirmed.exitCode, 1);
    EXPECT_NE(unconfirmed.err.find("--yes"), std::string::npos);
    auto sync = RunImcfg({"--root", root, "ldap", "sync", "--admin", "admin", "--yes"});
    EXPECT_EQ(sync.exitCode, 0) << sync.err;
    EXPECT_NE(sync.out.find("synchronised 5 departments and 4 users"), std::string::npos) << sync.out;
    EXPECT_NE(sync.out.find("LDAP同步成功"), std::string::npos);
    // Only a super administrator may sync, so a non-super-administrator account given with --admin
    // is refused even with --yes.
    auto refused = RunImcfg({"--root", root, "ldap", "sync", "--admin", "zhangwei", "--yes"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("not a super administrator"), std::string::npos) << refused.err;
}

TEST(MonitorCommands, TheSwitchIsShownAndSet) {
    SampleInstall install;
    const std::string root = install.appServer();
    // The switch is set to 0 first so that on is a real change. on and status print the same state
    // line, and the store goes to 1 and back to 0.
    ASSERT_TRUE(core::WriteConfig(core::cfg::IsOpenMsgMonitor, "0"));
    auto on = RunImcfg({"--root", root, "msgmonitor", "on"});
    EXPECT_EQ(on.exitCode, 0) << on.err;
    EXPECT_EQ(on.out, "当前状态：已开启\n");
    EXPECT_EQ(core::ReadConfig(core::cfg::IsOpenMsgMonitor), "1");
    auto status = RunImcfg({"--root", root, "msgmonitor", "status"});
    EXPECT_EQ(status.out, "当前状态：已开启\n");
    EXPECT_EQ(RunImcfg({"--root", root, "msgmonitor", "off"}).exitCode, 0);
    EXPECT_EQ(core::ReadConfig(core::cfg::IsOpenMsgMonitor), "0");
    // Any word other than on, off or status exits 1.
    EXPECT_EQ(RunImcfg({"--root", root, "msgmonitor", "maybe"}).exitCode, 1);
}

TEST(IpcCommands, SendingWithoutARunningConsoleFails) {
    TempDir tmp;
    // TMPDIR points at an empty temporary folder so no endpoint is found there. The old value is
    // put back, or unset, right after the two runs and before any check, because the environment
    // is process-wide and would leak into later tests.
    const char* previous = std::getenv("TMPDIR");
    std::string saved = previous ? previous : "";
    ::setenv("TMPDIR", tmp.path().c_str(), 1);
    // 0xC2001 parses as a code and fails only because no endpoint exists. handshake is not a
    // number, so it is refused with an error naming --code.
    auto r = RunImcfg({"ipc", "send", "--code", "0xC2001"});
    auto bad = RunImcfg({"ipc", "send", "--code", "handshake"});
    if (previous)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no endpoint TUI_FrameCopyData-"), std::string::npos) << r.err;
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("--code"), std::string::npos);
}

} // namespace
