/*
 * Redeploys after an overwrite installation, but only while the installer's backups of DBConfig.db
 * and ClientConfig.db are both present. FullRedeploy feeds named steps to a Runner, which reports
 * each outcome to RedeployProgress. Guarded groups stop at their first ending failure or
 * exception, while single steps always run. The order is: start MySQL, restore the configuration
 * and regenerate the component files, optionally install MySQL, publish the configuration, then
 * services, schema, SMS, firewall, client package and cache.
 */
#include "core/deploy/FullRedeploy.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/config/ServerConfig.h"
#include "core/db/DatabaseAccess.h"
#include "core/deploy/ClientPackage.h"
#include "core/deploy/ComponentWriters.h"
#include "core/deploy/FirewallScripts.h"
#include "core/deploy/SchemaUpgrade.h"
#include "core/deploy/ServiceGroups.h"
#include "core/deploy/ServiceRegistry.h"
#include "core/deploy/XmlWriters.h"
#include "core/integrations/LdapSwitchFiles.h"
#include "core/integrations/MsgMonitor.h"
#include "core/integrations/OrgRefresh.h"
#include "core/integrations/SmsServiceSettings.h"
#include "core/integrations/V2Config.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"

#include <vector>

namespace core {
namespace {

// This is the wait passed to every service start or stop here.
constexpr int kServiceWaitSeconds = 30;

std::string Str(std::string_view v) {
    return std::string(v);
}

// The path is the backup folder joined with the file name inside the installation folder.
std::string BackupFile(std::string_view name) {
    return InstallPath(Str(cfg::kBackupFolder) + Str(name));
}

// One step of the sequence. A step that `ends` its group stops a guarded group when it fails; the
// writers' own results are reported but, as everywhere, turn nothing else off.
struct Step {
    std::string name;
    std::function<bool()> run;
    bool ends = false;
};

class Runner {
public:
    explicit Runner(RedeployProgress& progress) : progress_(progress) {}

    // Runs the step alone; its failure is reported and nothing else happens.
    void Single(const Step& step) { Run(step); }

    // Runs the steps in order until one that ends the group fails (or any step raises an error);
    // the rest are reported as skipped.
    void Guarded(const std::vector<Step>& steps) {
        bool stopped = false;
        for (const Step& step : steps) {
            if (stopped) {
                progress_.StepDone(step.name, "skipped");
                continue;
            }
            bool raised = false;
            bool ok = Run(step, &raised);
            // A thrown error stops the group even for a step without `ends`. Non-ending failures
            // are reported and the group goes on.
            stopped = raised || (!ok && step.ends);
        }
    }

private:
    bool Run(const Step& step, bool* raised = nullptr) {
        bool ok = false;
        // An exception leaves `ok` false, so the step is reported as failed.
        try {
            ok = step.run();
        } catch (...) {
            if (raised)
                *raised = true;
        }
        progress_.StepDone(step.name, ok ? "ok" : "failed");
        return ok;
    }

    RedeployProgress& progress_;
};

std::vector<Step> ComponentFileSteps(RedeployContext& c) {
    // Only the first four steps end the group. There are 29 steps in total. If "merge
    // ClientConfig.db" fails, the remaining 26 are reported as skipped.
    std::vector<Step> steps = {
        {"restore DBConfig.db", [] { return RestoreDBConfigFromBackup(BackupFile(cfg::kDBConfigFile)); },
         true},
        {"delete backup/DBConfig.db", [] { return platform::RemoveFile(BackupFile(cfg::kDBConfigFile)); },
         true},
        {"merge ClientConfig.db", [] { return MergeClientConfig(BackupFile(cfg::kClientConfigFile)); }, true},
        {"delete backup/ClientConfig.db",
         [] { return platform::RemoveFile(BackupFile(cfg::kClientConfigFile)); }, true},
        {"my.ini", [] { return WriteMysqlConfig("my.ini"); }},
        {"sync-mysql-port", [] { return SyncMysqlPortFromMyIni(); }},
        {"IMServerCfg.inf", [] { return WriteFromTemplate("IMServerCfg.inf"); }},
        {"jabber", [] { return WriteJabberConfig(); }},
        {"monitor switch", [] { return WriteMsgMonitorSwitch(); }},
        {"monitor database", [] { return WriteMsgMonitorDb(); }},
        {"ftp:NimbraFileArkServer", [] { return WriteFtpServerConfig("NimbraFileArkServer"); }},
        {"ftp:NimbraOfflineServer", [] { return WriteFtpServerConfig("NimbraOfflineServer"); }},
        {"config.php", [] { return WriteFromTemplate("config.php"); }},
        {"uc:database.php", [] { return WriteUcAppConfig("database.php"); }},
        {"notice:database.php", [] { return WriteNoticeAppConfig("database.php"); }},
        {"uc:config.php", [] { return WriteUcAppConfig("config.php"); }},
        {"uc:faces.wsdl", [] { return WriteUcAppConfig("faces.wsdl"); }},
        {"soap-wsdl", [] { return WriteSoapWsdl(); }},
        {"apache:httpd-vhosts.conf", [] { return WriteApacheConfig("httpd-vhosts.conf"); }},
        {"apache:httpd.conf", [] { return WriteApacheConfig("httpd.conf"); }},
        {"php.ini", [] { return WritePhpConfig("php.ini"); }},
        {"wan-client-config", [] { return WriteWanClientConfig("IMServerCfg.inf"); }},
    };
    for (const char* script : {"ZORB5_DBInitialize.bat", "UpdateSQLNotRunByReview.bat",
                               "Nimbradb_DBInitialize.bat", "mysql_restore.bat", "mysql_backup.bat"})
        steps.push_back({script, [script] { return WriteFromTemplate(script); }});
    steps.push_back({"verinfo", [] { return WriteVerInfo(); }});
    // `c` is captured by reference. The steps run before FullRedeploy returns, while the context
    // still exists.
    steps.push_back({"LDAP switch files", [&c] {
                         bool ok = RestoreLdapSwitchFiles();
                         // The settings reload even when the restore failed. The reported result
                         // is the restore's.
                         if (c.reloadLdapSettings)
                             c.reloadLdapSettings();
                         return ok;
                     }});
    return steps;
}

} // namespace

bool RedeployPending() {
    return platform::FileExists(BackupFile(cfg::kDBConfigFile)) &&
           platform::FileExists(BackupFile(cfg::kClientConfigFile));
}

bool FullRedeploy(RedeployContext& c) {
    // When nothing is pending, the function returns before the progress window is shown.
    if (!RedeployPending())
        return false;
    RedeployProgress& progress = c.progress;
    progress.Show();
    Runner run(progress);
    ServiceGroups& services = c.services;
    const std::string mysql = Str(services::kMysql);

    // MySQL is the only step of its group. Its failure is reported, but the component files are
    // still written because each Guarded call is independent.
    run.Guarded({{"start " + mysql, [&] {
                      return services.Control().IsServiceRunning(mysql) ||
                             services.Control().StartOrStopService(mysql, true, kServiceWaitSeconds);
                  }}});
    run.Guarded(ComponentFileSteps(c));
    // Only the exact stored value "0" adds the MySQL service installation and the uninstall script
    // refresh.
    if (ReadConfig(cfg::DBSetInstall) == "0") {
        run.Single({"install " + mysql, [&] { return services.InstallMysqlService(); }});
        run.Single({"uninstall script", [] { return RefreshUninstallScript(); }});
    }
    // The published folder is created before the copy. A failed creation skips the copy and
    // reports failure.
    run.Guarded({{"publish ClientConfig.db", [] {
                      std::string folder = InstallPath(cfg::kPublishedConfFolder);
                      return platform::CreateDirectories(folder) &&
                             platform::CopyFileAtomic(
                                 InstallPath(cfg::kClientConfigFile),
                                 InstallPath(Str(cfg::kPublishedConfFolder) + Str(cfg::kClientConfigFile)));
                  }}});
    run.Single({"publish DBConfig.db", [] { return PublishDBConfig(true); }});
    run.Single({"install missing services", [&] { return services.InstallMissingServices(); }});
    run.Single({"stop all services", [&] { return services.StopAllServices(); }});
    run.Single({"start all services but SMS", [&] { return services.StartAllServicesButSms(); }});
    run.Single({"schema upgrade", [&] { return RunSchemaUpgrade(c.db); }});
    run.Single({"SMSDB_DBInitialize.bat", [] { return WriteFromTemplate("SMSDB_DBInitialize.bat"); }});
    run.Single({"run SMSDB_DBInitialize.bat", [] { return RunDbScript("SMSDB_DBInitialize.bat"); }});
    run.Single({"App.ini", [] { return WriteFromTemplate("App.ini"); }});
    run.Single({"start SMS service", [&] { return services.StartSmsService(); }});
    // The review-less script runs only for upgrades from before 2.8, as IsUpgradeFromBefore28
    // decides.
    if (IsUpgradeFromBefore28())
        run.Single({"review-less script", [] { return RunReviewlessScript(); }});
    run.Single({"organisation refresh", [&] { return SendOrgRefresh(c.db); }});
    run.Single({"prepare firewall scripts", [] { return PrepareFirewallScripts(); }});
    run.Single({"remove firewall rules", [] { return RemoveFirewallRules(); }});
    run.Single({"add firewall rules", [] { return AddFirewallRules(); }});
    run.Single({"video conference settings", [] { return ReapplyV2Config(); }});
    run.Single({"SMS service settings", [] { return WriteSmsServiceSettings(); }});
    // A non-empty stored WLan IP is passed as true.
    run.Single({"client package", [] { return BuildClientSetupPackage(!ReadConfig(cfg::WLanIp).empty()); }});
    run.Guarded({{"clear SOAP cache", [] { return ClearSoapCache(); }}});
    // The window closes, and true is returned, even when steps failed. The result tells only that
    // the redeployment ran.
    progress.Close();
    return true;
}

} // namespace core
