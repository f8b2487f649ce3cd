// The redeployment after an overwrite installation, end to end: a copy of the sample installation
// with the previous installation's files in backup/, real local services and the test database.

#include "core/deploy/FullRedeploy.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/db/DatabaseAccess.h"
#include "core/deploy/ServiceGroups.h"
#include "core/util/TextUtil.h"
#include "platform/Network.h"
#include "platform/PlatformTestHelpers.h"
#include "support/DbTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <map>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

class RecordingProgress : public core::RedeployProgress {
public:
    void Show() override { events.push_back("show"); }
    void StepDone(const std::string& step, const std::string& outcome) override {
        events.push_back(step + ": " + outcome);
    }
    void Close() override { events.push_back("close"); }
    bool Has(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    std::vector<std::string> events;
};

// Sets or clears the file system's immutable flag: not even root can replace such a file.
bool SetImmutable(const std::string& path, bool on) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

const char* const kRunningServices[] = {"NimbraIMServer",     "NimbraFileArkServer",  "NimbraOfflineServer",
                                        "NimbraP2PServer",    "NimbraTransferServer", "NimbraApache",
                                        "NimbraConfigServer", "nimbrasmsserver"};

class FullRedeploy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(server = TestServer());
        ::setenv("IMCFG_DEMO_SERVICE", platformtest::DemoServiceProgram().c_str(), 1);
        // The database of this test is the test server; NimbraMysql is a stand-in declared beforehand.
        std::string declare = "cd '" + App("") +
                              "' && . services/declare-service.sh && declare_service \"$(pwd)\" " +
                              "NimbraMysql \"$(pwd)\" '' '" + platformtest::DemoServiceProgram() + "'";
        ASSERT_EQ(std::system(declare.c_str()), 0);
        // The installer puts the database port into the MySQL template.
        // The test server may itself listen on 3310: the replacement must not be searched again.
        std::string myIni =
            core::ReplaceAll(ReadFile(App("ConfigModel/mysql/my.ini")), "port=3310", "port=" + server.port);
        WriteFile(App("ConfigModel/mysql/my.ini"), myIni);
        // A fresh installation: its own defaults and the first-run mark.
        ASSERT_TRUE(core::WriteConfig(core::cfg::FirstTime, "true"));
        for (const char* key : {"jabber_port1", "jabber_port2"})
            ports[key] = std::to_string(FreeLoopbackPort());
        for (const char* key : {"p2p_port", "transfer_port", "FileArk_port", "Offline_port",
                                "configserver_port", "apache22_port0", "apache22_port1", "apache22_port2"})
            ports[key] = std::to_string(FreeLoopbackPort());
    }
    void TearDown() override {
        groups.StopAllServices();
        control.StartOrStopService("NimbraMysql", false, 30);
        ::unsetenv("IMCFG_DEMO_SERVICE");
    }

    std::string App(const std::string& relative) const { return install.appServer() + relative; }

    void WriteBackupFiles() {
        WriteFile(App("backup/DBConfig.db"),
                  "[DBConfig]\r\nIP=127.0.0.1\r\nPort=" + server.port + "\r\nDBUserName=" + server.user +
                      "\r\nDBPsw=" + server.password +
                      "\r\n[MySqlConn]\r\nConnStr=previous\r\nSqlStr1=select 1\r\n");
        std::string client = "[jabber]\r\njabber_ip=127.0.0.1\r\njabber_port1=" + ports["jabber_port1"] +
                             "\r\njabber_port2=" + ports["jabber_port2"] + "\r\n[appservice]\r\n";
        for (const char* key : {"p2p_port", "transfer_port", "FileArk_port", "Offline_port",
                                "configserver_port", "apache22_port0", "apache22_port1", "apache22_port2"})
            client += std::string(key) + "=" + ports[key] + "\r\n";
        client += "apache22_ip=127.0.0.1\r\nconfigserver_ip=127.0.0.1\r\nFileArk_ip=127.0.0.1\r\n"
                  "wjgfilepath=" +
                  install.root() + "store\r\nmysql_port=" + server.port +
                  "\r\n[onetime]\r\nfirsttime=false\r\n[DBSet]\r\ninstall=1\r\n";
        WriteFile(App("backup/ClientConfig.db"), Gbk(client));
    }

    bool Listening(const char* key) { return platform::CanConnect("127.0.0.1", std::stoi(ports[key]), 2000); }

    SampleInstall install;
    TestDbServer server;
    std::map<std::string, std::string> ports;
    platformtest::FastClock clock;
    std::unique_ptr<platform::ServiceManager> manager = core::MakeServiceManager(clock);
    core::ServiceControl control{*manager, clock};
    core::ServiceGroups groups{control, core::DefaultHealthProbes()};
    core::DatabaseAccess db;
    RecordingProgress progress;
    core::RedeployContext context{groups, db, progress, {}};
};

TEST_F(FullRedeploy, MergesRegeneratesRestartsAndConsumesTheBackup) {
    WriteBackupFiles();
    int ldapReloads = 0;
    context.reloadLdapSettings = [&] { ++ldapReloads; };
    ASSERT_TRUE(core::FullRedeploy(context));

    EXPECT_EQ(progress.events.front(), "show");
    EXPECT_EQ(progress.events.back(), "close");
    // Every step succeeds; only the stand-in web server gives the organisation refresh no HTTP answer.
    for (const std::string& e : progress.events) {
        bool expected = e == "organisation refresh: failed" ||
                        (e.find(": skipped") == std::string::npos && e.find(": failed") == std::string::npos);
        EXPECT_TRUE(expected) << e;
    }
    for (const char* step :
         {"merge ClientConfig.db: ok", "restore DBConfig.db: ok", "IMServerCfg.inf: ok", "jabber: ok",
          "install missing services: ok", "schema upgrade: ok", "client package: ok"})
        EXPECT_TRUE(progress.Has(step)) << step;
    EXPECT_EQ(ldapReloads, 1);
    // [DBSet] install is "1": the MySQL service is not reinstalled, the uninstall script not refreshed.
    // The previous installation was 2.8.5.0: no review-less script.
    for (const std::string& e : progress.events)
        EXPECT_TRUE(e.rfind("install NimbraMysql", 0) != 0 && e.rfind("uninstall script", 0) != 0 &&
                    e.rfind("review-less script", 0) != 0)
            << e;

    // The merged configuration.
    EXPECT_EQ(core::ReadConfig(core::cfg::FirstTime), "false");
    EXPECT_EQ(core::ReadConfig(core::cfg::FileArkPort), ports["FileArk_port"]);
    EXPECT_EQ(core::ReadConfig(core::cfg::DbPort), server.port);
    EXPECT_EQ(core::ReadConfig(core::cfg::MysqlPort), server.port);
    EXPECT_EQ(core::ReadConfig(core::cfg::OldSysVer), core::ReadConfig(core::cfg::NewSysVer));
    // The regenerated files.
    EXPECT_EQ(core::ReadIniValue(App("IMServerCfg.inf"), "FileArk", "Port"), ports["FileArk_port"]);
    // The saved LDAP settings are back, with the installation's authentication switch.
    EXPECT_EQ(ReadFile(App("LDAP/ldap.ini")), ReadFile(App("LDAP/ldapback.ini")));
    EXPECT_EQ(core::ReadIniValue(App("IMServerCfg.inf"), "LDAP", "LDAPAuthEnable"), "1");
    EXPECT_NE(ReadFile(App("netfilesServer/FileZilla Server.xml"))
                  .find("<Item name=\"Serverports\" type=\"string\">" + ports["FileArk_port"] + "</Item>"),
              std::string::npos);
    EXPECT_NE(ReadFile(App("dbscript/mysql_restore.bat")).find("-P '" + server.port + "'"),
              std::string::npos);
    EXPECT_NE(
        ReadFile(App("xampp/apache/conf/httpd.conf")).find("Listen 127.0.0.1:" + ports["apache22_port0"]),
        std::string::npos);
    EXPECT_EQ(
        core::ReadIniValue(App("xampp/htdocs/xms/www/conf/ClientConfig.db"), "appservice", "FileArk_port"),
        ports["FileArk_port"]);
    EXPECT_TRUE(fs::is_empty(App("xampp/htdocs/uc/www/Interface/app/tmp/soap/sub")));
    // The services run on the merged ports.
    for (const char* name : kRunningServices)
        EXPECT_TRUE(control.IsServiceRunning(name)) << name;
    for (const char* key :
         {"jabber_port2", "FileArk_port", "Offline_port", "apache22_port2", "configserver_port"})
        EXPECT_TRUE(Listening(key)) << key;
    // The backup is consumed: a second start finds nothing to do.
    EXPECT_FALSE(fs::exists(App("backup/DBConfig.db")));
    EXPECT_FALSE(fs::exists(App("backup/ClientConfig.db")));
    RecordingProgress second;
    core::RedeployContext again{groups, db, second, {}};
    EXPECT_FALSE(core::FullRedeploy(again));
    EXPECT_TRUE(second.events.empty());
}

TEST_F(FullRedeploy, OnlyOneBackupFileDoesNothingAtAll) {
    WriteBackupFiles();
    fs::remove(App("backup/DBConfig.db"));
    std::string client = ReadFile(App("ClientConfig.db"));
    EXPECT_FALSE(core::FullRedeploy(context));
    EXPECT_TRUE(progress.events.empty());
    EXPECT_EQ(ReadFile(App("ClientConfig.db")), client);
    EXPECT_TRUE(fs::exists(App("backup/ClientConfig.db")));
}

TEST_F(FullRedeploy, AFailureInAGuardedGroupSkipsItsRestButNotTheLaterSteps) {
    WriteBackupFiles();
    // The installation's DBConfig.db cannot be written: the first step of the component files fails.
    fs::remove(App("DBConfig.db"));
    fs::create_directories(App("DBConfig.db"));
    for (const auto& [key, port] : ports) {
        const core::cfg::ConfigKey entry{core::cfg::kClientConfigFile,
                                         key.rfind("jabber", 0) == 0 ? "jabber" : "appservice", key, ""};
        ASSERT_TRUE(core::WriteConfig(entry, port));
    }
    // The database stays the test server's (no MySQL service of the installation's own).
    ASSERT_TRUE(core::WriteConfig(core::cfg::DBSetInstall, "1"));
    std::string imServerCfg = ReadFile(App("IMServerCfg.inf"));
    ASSERT_TRUE(core::FullRedeploy(context));

    EXPECT_TRUE(progress.Has("restore DBConfig.db: failed"));
    for (const char* step :
         {"merge ClientConfig.db: skipped", "IMServerCfg.inf: skipped", "LDAP switch files: skipped"})
        EXPECT_TRUE(progress.Has(step)) << step;
    EXPECT_EQ(ReadFile(App("IMServerCfg.inf")), imServerCfg);
    EXPECT_EQ(core::ReadConfig(core::cfg::FirstTime), "true");
    EXPECT_TRUE(fs::exists(App("backup/DBConfig.db")));
    EXPECT_TRUE(fs::exists(App("backup/ClientConfig.db")));
    // The later steps still ran: services installed and started, the cache cleared, the window closed.
    for (const char* step :
         {"install missing services: ok", "start all services but SMS: ok", "clear SOAP cache: ok"})
        EXPECT_TRUE(progress.Has(step)) << step;
    for (const char* name : kRunningServices)
        EXPECT_TRUE(control.IsServiceRunning(name)) << name;
    EXPECT_TRUE(Listening("FileArk_port"));
    EXPECT_EQ(progress.events.back(), "close");
}

TEST_F(FullRedeploy, AFailedMergeSkipsTheComponentFilesButTheServicesStillRestart) {
    WriteBackupFiles();
    for (const auto& [key, port] : ports) {
        const core::cfg::ConfigKey entry{core::cfg::kClientConfigFile,
                                         key.rfind("jabber", 0) == 0 ? "jabber" : "appservice", key, ""};
        ASSERT_TRUE(core::WriteConfig(entry, port));
    }
    ASSERT_TRUE(core::WriteConfig(core::cfg::DBSetInstall, "1"));
    // An installation over one older than 2.8: the review-less script runs too.
    ASSERT_TRUE(core::WriteConfig(core::cfg::InstallVer, "2.9.1.0"));
    ASSERT_TRUE(core::WriteConfig(core::cfg::OldInstallVer, "2.7.5.0"));
    std::string imServerCfg = ReadFile(App("IMServerCfg.inf"));
    // The installation's ClientConfig.db cannot be replaced: the merge fails, after the database
    // settings came back.
    std::string clientConfig = App("ClientConfig.db");
    if (!SetImmutable(clientConfig, true))
        GTEST_SKIP() << "the temporary folder's file system has no immutable flag";
    bool ran = core::FullRedeploy(context);
    ASSERT_TRUE(SetImmutable(clientConfig, false));
    ASSERT_TRUE(ran);

    for (const char* step :
         {"restore DBConfig.db: ok", "delete backup/DBConfig.db: ok", "merge ClientConfig.db: failed",
          "delete backup/ClientConfig.db: skipped", "my.ini: skipped", "IMServerCfg.inf: skipped",
          "jabber: skipped", "LDAP switch files: skipped"})
        EXPECT_TRUE(progress.Has(step)) << step;
    EXPECT_EQ(ReadFile(App("IMServerCfg.inf")), imServerCfg);
    EXPECT_EQ(core::ReadConfig(core::cfg::FirstTime), "true");
    EXPECT_FALSE(fs::exists(App("backup/DBConfig.db")));
    EXPECT_TRUE(fs::exists(App("backup/ClientConfig.db")));
    // The services are still installed, stopped and started.
    for (const char* step : {"install missing services: ok", "stop all services: ok",
                             "start all services but SMS: ok", "review-less script: ok"})
        EXPECT_TRUE(progress.Has(step)) << step;
    for (const char* name : kRunningServices)
        EXPECT_TRUE(control.IsServiceRunning(name)) << name;
    EXPECT_EQ(progress.events.back(), "close");
}

} // namespace
