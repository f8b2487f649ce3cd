// imcfg deploy, logs and monitor.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

// The list holds one name per line; names with a colon are a group and a target inside it.
TEST(ImcfgDeploy, ListsEveryWriterAndRunsOneByName) {
    SampleInstall install;
    const std::string root = install.appServer();
    auto list = RunImcfg({"--root", root, "deploy", "--list"});
    EXPECT_EQ(list.exitCode, 0);
    for (const char* name :
         {"IMServerCfg.inf\n", "mysql_backup.bat\n", "uc:faces.wsdl\n", "apache:httpd.conf\n", "jabber\n",
          "ftp:NimbraOfflineServer\n", "client-package:public\n", "clear-soap-cache\n"})
        EXPECT_NE(list.out.find(name), std::string::npos) << name;

    // Running one writer by name rewrites the uc database.php; the check looks for its password
    // line.
    auto run = RunImcfg({"--root", root, "deploy", "uc:database.php"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "ok\n");
    EXPECT_NE(
        ReadFile(root + "xampp/htdocs/uc/app/config/database.php").find("'password'] = 'mabrel735946';"),
        std::string::npos);

    // The public client package fails on the sample copy, and the error names the target.
    auto publicPackage = RunImcfg({"--root", root, "deploy", "client-package:public"});
    EXPECT_EQ(publicPackage.exitCode, 1);
    EXPECT_EQ(publicPackage.err, "imcfg: deploy client-package:public failed\n");
    auto unknown = RunImcfg({"--root", root, "deploy", "nothing.ini"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("unknown deploy target nothing.ini"), std::string::npos);
}

TEST(ImcfgDeploy, LogsAndMonitor) {
    SampleInstall install;
    const std::string root = install.appServer();
    // Cleaning right after a cleaning is "not due".
    EXPECT_EQ(RunImcfg({"--root", root, "logs", "clean"}).out, "cleaned\n");
    EXPECT_EQ(RunImcfg({"--root", root, "logs", "clean"}).out, "not due\n");
    EXPECT_EQ(RunImcfg({"--root", root, "monitor", "visible"}).out, "true\n");
    EXPECT_EQ(RunImcfg({"--root", root, "monitor", "write-switch"}).exitCode, 0);
    EXPECT_EQ(RunImcfg({"--root", root, "monitor", "write-db"}).exitCode, 0);
    EXPECT_EQ(RunImcfg({"--root", root, "monitor", "other"}).exitCode, 1);
    auto redeploy = RunImcfg({"--root", root, "redeploy"});
    EXPECT_EQ(redeploy.exitCode, 0);
    // Redeploy with nothing to do still exits 0, and says why.
    EXPECT_EQ(redeploy.out,
              "nothing to redeploy (backup/DBConfig.db and backup/ClientConfig.db are not both there)\n");
    EXPECT_EQ(RunImcfg({"--root", root, "schema", "sideways"}).exitCode, 1);
}
