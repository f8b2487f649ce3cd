// imcfg commands of the deployment: deploy (one writer), logs, monitor.

#include "cli/Cli.h"
#include "core/db/DatabaseAccess.h"
#include "core/deploy/ClientPackage.h"
#include "core/deploy/ComponentWriters.h"
#include "core/deploy/FullRedeploy.h"
#include "core/deploy/LogCleanup.h"
#include "core/deploy/SchemaUpgrade.h"
#include "core/deploy/ServiceGroups.h"
#include "core/deploy/XmlWriters.h"
#include "core/integrations/MsgMonitor.h"

#include <functional>
#include <utility>

namespace cli {
namespace {

// Pairs the exact word the user types after `deploy` with the call that produces that file or
// action. The call reports success as a bool.
struct DeployTarget {
    const char* name;
    std::function<bool()> write;
};

// Built once on first call and kept for the program's life. The order here is the order `deploy
// --list` prints and the order the lookup tries. Names are matched as exact, case-sensitive
// strings, so a name such as "uc:config.php" is distinct from "config.php".
const std::vector<DeployTarget>& DeployTargets() {
    static const std::vector<DeployTarget> targets = {
        {"IMServerCfg.inf", [] { return core::WriteFromTemplate("IMServerCfg.inf"); }},
        {"config.php", [] { return core::WriteFromTemplate("config.php"); }},
        {"App.ini", [] { return core::WriteFromTemplate("App.ini"); }},
        {"ZORB5_DBInitialize.bat", [] { return core::WriteFromTemplate("ZORB5_DBInitialize.bat"); }},
        {"Nimbradb_DBInitialize.bat", [] { return core::WriteFromTemplate("Nimbradb_DBInitialize.bat"); }},
        {"SMSDB_DBInitialize.bat", [] { return core::WriteFromTemplate("SMSDB_DBInitialize.bat"); }},
        {"UpdateSQLScript.bat", [] { return core::WriteFromTemplate("UpdateSQLScript.bat"); }},
        {"UpdateSQLNotRunByReview.bat",
         [] { return core::WriteFromTemplate("UpdateSQLNotRunByReview.bat"); }},
        {"mysql_backup.bat", [] { return core::WriteFromTemplate("mysql_backup.bat"); }},
        {"mysql_restore.bat", [] { return core::WriteFromTemplate("mysql_restore.bat"); }},
        {"wan-client-config", [] { return core::WriteWanClientConfig("IMServerCfg.inf"); }},
        {"uc:database.php", [] { return core::WriteUcAppConfig("database.php"); }},
        {"uc:config.php", [] { return core::WriteUcAppConfig("config.php"); }},
        {"uc:faces.wsdl", [] { return core::WriteUcAppConfig("faces.wsdl"); }},
        {"notice:database.php", [] { return core::WriteNoticeAppConfig("database.php"); }},
        {"soap-wsdl", [] { return core::WriteSoapWsdl(); }},
        {"apache:httpd.conf", [] { return core::WriteApacheConfig("httpd.conf"); }},
        {"apache:httpd-vhosts.conf", [] { return core::WriteApacheConfig("httpd-vhosts.conf"); }},
        {"php.ini", [] { return core::WritePhpConfig("php.ini"); }},
        {"my.ini", [] { return core::WriteMysqlConfig("my.ini"); }},
        {"jabber", [] { return core::WriteJabberConfig(); }},
        {"ftp:NimbraFileArkServer", [] { return core::WriteFtpServerConfig("NimbraFileArkServer"); }},
        {"ftp:NimbraOfflineServer", [] { return core::WriteFtpServerConfig("NimbraOfflineServer"); }},
        {"verinfo", [] { return core::WriteVerInfo(); }},
        {"client-package:internal", [] { return core::BuildClientSetupPackage(false); }},
        {"client-package:public", [] { return core::BuildClientSetupPackage(true); }},
        {"sync-mysql-port", [] { return core::SyncMysqlPortFromMyIni(); }},
        {"clear-soap-cache", [] { return core::ClearSoapCache(); }},
    };
    return targets;
}

// Takes exactly one word, either `--list` or a target name. For example, `deploy my.ini` finds the
// "my.ini" entry, runs WriteMysqlConfig("my.ini") and prints "ok". A second word, or none, prints
// the usage.
int RunDeploy(const CommandGroup& self, const Args& a) {
    if (a.size() != 1)
        return Usage(self, false);
    if (a[0] == "--list") {
        for (const DeployTarget& t : DeployTargets())
            Print(t.name);
        return 0;
    }
    // Linear search over the table; the first entry whose name equals the word is the only one
    // run.
    for (const DeployTarget& t : DeployTargets()) {
        if (a[0] == t.name) {
            // A false result gives only the target's name in the failure text; the writer's own
            // reason is not passed through.
            if (!t.write())
                return Fail("deploy " + a[0] + " failed");
            return Print("ok");
        }
    }
    // Reached only when no entry matched, so an unknown name is reported rather than run.
    return Fail("unknown deploy target " + a[0] + " (see imcfg deploy --list)");
}

// Only `logs clean` is accepted. A false result from CleanOldLogs is reported as "not due" through
// Print, not through Fail.
int RunLogs(const CommandGroup& self, const Args& a) {
    if (a.size() != 1 || a[0] != "clean")
        return Usage(self, false);
    return Print(core::CleanOldLogs() ? "cleaned" : "not due");
}

// Each step on its own line as it ends.
class PrintedProgress : public core::RedeployProgress {
public:
    // Called by FullRedeploy once per finished step, so the console shows each step's outcome as
    // soon as it ends, e.g. "services: stopped".
    void StepDone(const std::string& step, const std::string& outcome) override {
        Print(step + ": " + outcome);
    }
};

// Takes no arguments. It acts only when RedeployPending reports both backup databases present;
// otherwise it prints the reason and leaves every service untouched.
int RunRedeploy(const CommandGroup& self, const Args& a) {
    if (!a.empty())
        return Usage(self, false);
    if (!core::RedeployPending())
        return Print(
            "nothing to redeploy (backup/DBConfig.db and backup/ClientConfig.db are not both there)");
    // The objects are built in dependency order: each one is handed the one before it, and all of
    // them outlive the FullRedeploy call.
    std::unique_ptr<platform::ServiceManager> manager = core::MakeServiceManager();
    core::ServiceControl control{*manager, platform::SystemClock()};
    core::ServiceGroups services{control, core::DefaultHealthProbes()};
    core::DatabaseAccess db;
    PrintedProgress progress;
    // The fourth member of the context is value-initialised with {}.
    core::RedeployContext context{services, db, progress, {}};
    // No result is read from FullRedeploy here, so "redeployed" is printed once it returns;
    // per-step outcomes reach the console through the progress object.
    core::FullRedeploy(context);
    return Print("redeployed");
}

// Needs exactly one word, `upgrade` or `reviewless`; any other word prints the usage.
int RunSchema(const CommandGroup& self, const Args& a) {
    if (a.size() != 1)
        return Usage(self, false);
    // Both operations are silent in the console; here the outcome is told.
    if (a[0] == "upgrade")
        return core::RunSchemaUpgrade()
                   ? Print("ok")
                   : Fail("the upgrade script did not run (database not reachable, or no script)");
    if (a[0] == "reviewless")
        return core::RunReviewlessScript() ? Print("ok") : Fail("the review-less script did not run");
    return Usage(self, false);
}

// This RunMonitor sits in this file's unnamed namespace, so it does not clash with the function of
// the same name in the LDAP commands, which serves the separate "msgmonitor" group.
int RunMonitor(const CommandGroup& self, const Args& a) {
    if (a.size() != 1)
        return Usage(self, false);
    // Prints "true" or "false" as read from the message monitor configuration, without writing
    // anything.
    if (a[0] == "visible")
        return Print(core::TMsgMonitorConfig::IsVisible() ? "true" : "false");
    if (a[0] == "write-switch")
        return core::WriteMsgMonitorSwitch() ? Print("ok") : Fail("cannot write the IM server's config.xml");
    if (a[0] == "write-db")
        return core::WriteMsgMonitorDb() ? Print("ok") : Fail("cannot write the IM server's msgmonitor.xml");
    return Usage(self, false);
}

} // namespace

// Registers five groups, each with its help lines and its handler.
void RegisterDeployCommands(std::vector<CommandGroup>& groups) {
    AddGroup(groups, "deploy", "  deploy NAME          (regenerates one component file)\n  deploy --list\n",
             RunDeploy);

    AddGroup(groups, "logs", "  logs clean\n", RunLogs);

    AddGroup(groups, "redeploy", "  redeploy             (after an overwrite installation)\n", RunRedeploy);

    AddGroup(groups, "schema", "  schema upgrade|reviewless\n", RunSchema);

    AddGroup(groups, "monitor", "  monitor visible|write-switch|write-db\n", RunMonitor);
}

} // namespace cli
