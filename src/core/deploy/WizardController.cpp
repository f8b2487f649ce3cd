/*
 * Drives the server setup wizard. A view state (view_) holds the page, the field values and the
 * button states, and the action methods check input, write configuration and component files, and
 * change the page, with Show calling changed so the view can redraw. The usual path runs DBSelect,
 * then SetDBCfg or an installed database, then DBSuccess, SetAppsCfg with the Connecting busy
 * page, ConnectSuccessful and SetFilePathCfg, with ConnectFail shown for several errors. Local
 * addresses, port probes, scripts, pauses and the final service start go through
 * WizardEnvironment, whose empty members the constructor fills with platform defaults.
 * FinishWizard hands the full service start to a worker, and the destructor waits until that
 * routine has begun.
 */
#include "core/deploy/WizardController.h"

#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/config/TKV_OEMMgr.h"
#include "core/db/DatabaseAccess.h"
#include "core/deploy/AddressChangeController.h"
#include "core/deploy/ClientPackage.h"
#include "core/deploy/ComponentWriters.h"
#include "core/deploy/FirewallScripts.h"
#include "core/deploy/LogCleanup.h"
#include "core/deploy/SchemaUpgrade.h"
#include "core/deploy/ServiceRegistry.h"
#include "core/deploy/XmlWriters.h"
#include "core/integrations/MsgMonitor.h"
#include "core/integrations/SmsServiceSettings.h"
#include "core/util/TextUtil.h"
#include "platform/Files.h"
#include "platform/Network.h"
#include "platform/Processes.h"
#include "platform/Scripts.h"

#include <algorithm>
#include <thread>

namespace core {

namespace t = wizard_texts;

bool IsValidIPv4(const std::string& text) {
    std::vector<std::string> parts = Split(text, '.');
    if (parts.size() != 4)
        return false;
    for (const std::string& part : parts) {
        if (part.empty())
            return false;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9')
                return false;
            // Capping at 256 keeps long digit runs from overflowing int while still failing the
            // range check. Example: "99999" stops at 256 and is refused.
            value = std::min(value * 10 + (c - '0'), 256);
        }
        if (value > 255)
            return false;
    }
    return true;
}

const char* WizardPageCaption(WizardPage page) {
    switch (page) {
    case WizardPage::DBSelect:
        return "数据库安装选择";
    case WizardPage::SetDBCfg:
        return "数据库配置";
    case WizardPage::SetIMCfg:
        return "即时通讯配置";
    case WizardPage::SetAppsCfg:
        return "应用服务器配置";
    case WizardPage::SetFilePathCfg:
        return "文件路径配置";
    case WizardPage::Connecting:
        return "连接测试";
    case WizardPage::ConnectFail:
        return "连接失败";
    case WizardPage::ConnectSuccessful:
        return "连接成功";
    case WizardPage::DBSuccess:
        return "数据库安装成功";
    case WizardPage::ViewStatus:
        return "";
    }
    // Reached for values outside the enumeration, which get an empty caption, as ViewStatus does.
    return "";
}

// The step shown in the progress display. A result of 0 means the page leaves the step alone, and
// Show keeps the previous one.
int WizardPageStep(WizardPage page) {
    switch (page) {
    case WizardPage::DBSelect:
    case WizardPage::SetDBCfg:
    case WizardPage::DBSuccess:
        return 1;
    case WizardPage::SetAppsCfg:
        return 2;
    case WizardPage::SetFilePathCfg:
        return 3;
    default:
        return 0;
    }
}

// Trims all four fields in place, so the view shows the trimmed values, then checks them in order
// and reports the first problem with the field to focus. The loopback address is cleared as well
// as refused. An empty text in the result means that every field passed.
DbFieldCheck CheckDbFields(DbFields& f) {
    f.ip = std::string(TrimBlanks(f.ip));
    f.port = std::string(TrimBlanks(f.port));
    f.user = std::string(TrimBlanks(f.user));
    f.password = std::string(TrimBlanks(f.password));
    if (!IsValidIPv4(f.ip))
        return {t::kInvalidDbIp, "ip"};
    if (f.ip == address_texts::kLoopback) {
        f.ip.clear();
        return {t::kLoopbackRefused, "ip"};
    }
    if (f.port.empty())
        return {t::kNoPort, "port"};
    if (f.user.empty())
        return {t::kNoAccount, "user"};
    if (f.password.empty())
        return {t::kNoPassword, "password"};
    return {};
}

std::string DatabaseSummary(const DbFields& f) {
    // Fills the format with ip, port, user and password in that order, so the password appears in
    // the summary.
    return FormatText(t::kSummaryFormat, {f.ip, f.port, f.user, f.password});
}

// Filter index 1 adds ".txt" unless the name already ends with it in any letter case. Example:
// "db" becomes "db.txt", and "DB.TXT" stays as it is.
std::string SummaryFileName(const std::string& chosen, int filterIndex) {
    if (filterIndex == 1 && !EndsWith(ToLowerAscii(chosen), ".txt"))
        return chosen + ".txt";
    return chosen;
}

std::string ClientDownloadUrl() {
    // Uses the apache22 address and its port1 setting as read at call time. An empty setting
    // leaves that part of the URL empty.
    return "http://" + ReadConfig(cfg::Apache22Ip) + ":" + ReadConfig(cfg::Apache22Port1) +
           "/update/Nimbra_Client_Ent.exe";
}

std::string WizardHotline(const TKV_OEMMgr& branding) {
    // Without loaded branding, the configured vendor hotline is used. Branding that is loaded but
    // has no phone number gives "".
    if (!branding.Loaded())
        return ReadConfig(cfg::VendorHotline);
    if (branding.TelPhone().empty())
        return std::string();
    return FormatText(t::kHotlineFormat, {t::kHotlineWord, branding.TelPhone()});
}

WizardEnvironment DefaultWizardEnvironment() {
    WizardEnvironment env;
    // Every member calls the platform or database function at call time and captures nothing, so a
    // copy keeps working after the wizard is gone.
    env.localIPs = [] { return platform::GetLocalIPList(); };
    env.isPortInUse = [](int port) { return platform::IsPortInUse(port); };
    env.pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    env.runDbScript = [](const std::string& file) { return RunDbScript(file); };
    env.runScriptAndWait = [](const std::string& file, const std::string& folder) {
        return platform::RunScriptAndWait(file, folder);
    };
    // Everything the background start uses is made inside it: the wizard may be gone before it ends.
    env.startAllServices = [] {
        auto manager = MakeServiceManager();
        ServiceControl control(*manager, platform::SystemClock());
        ServiceGroups groups(control, DefaultHealthProbes());
        groups.StartAllServices();
    };
    return env;
}

WizardController::WizardController(Prompter& prompter, DatabaseAccess& db, ServiceGroups& groups,
                                   WizardEnvironment env)
    : prompter_(prompter), db_(db), groups_(groups), env_(std::move(env)) {
    // Only the members the caller left empty take defaults, so a caller can replace some functions
    // and keep the others.
    WizardEnvironment defaults = DefaultWizardEnvironment();
    if (!env_.localIPs)
        env_.localIPs = defaults.localIPs;
    if (!env_.isPortInUse)
        env_.isPortInUse = defaults.isPortInUse;
    if (!env_.pause)
        env_.pause = defaults.pause;
    if (!env_.runDbScript)
        env_.runDbScript = defaults.runDbScript;
    if (!env_.runScriptAndWait)
        env_.runScriptAndWait = defaults.runScriptAndWait;
    if (!env_.startAllServices)
        env_.startAllServices = defaults.startAllServices;
    worker_ = std::make_unique<TExcuteProcThread>();
}

WizardController::~WizardController() {
    // Waits only until the background routine has begun, not until it ends. The routine holds its
    // own copy of the start function and a shared pointer to the promise, so it uses nothing of
    // this object.
    if (backgroundBegun_.valid())
        backgroundBegun_.wait();
}

void WizardController::Show(WizardPage page) {
    view_.page = page;
    // A page with step 0, such as Connecting, keeps the last step number on display.
    if (int step = WizardPageStep(page))
        view_.step = step;
    if (changed)
        changed();
}

void WizardController::ShowStepPage(WizardPage page) {
    // lastStepPage_ is the page that ReturnToConfig and a failed SaveAppsAddress return to. A
    // plain Show leaves it unchanged, as for the busy and failure pages.
    lastStepPage_ = page;
    Show(page);
}

void WizardController::Fail(const std::string& title, const std::string& tip) {
    // Empty arguments take the standard title and tip.
    view_.failTitle = title.empty() ? t::kFailTitle : title;
    view_.failTip = tip.empty() ? t::kFailTip : tip;
    Show(WizardPage::ConnectFail);
}

bool WizardController::HasLocalAddress(const std::string& address) const {
    // Exact text match against the current address list, with no trimming or case folding.
    std::vector<std::string> ips = env_.localIPs();
    return std::find(ips.begin(), ips.end(), address) != ips.end();
}

void WizardController::OnShow() {
    // The Apache, PHP and MySQL files are rewritten before the first page. The view is then reset
    // with an empty database address, and old logs are cleaned after the page is shown.
    WriteApacheConfig("httpd-vhosts.conf");
    WriteApacheConfig("httpd.conf");
    WritePhpConfig("php.ini");
    WriteMysqlConfig("my.ini");
    view_ = WizardView();
    view_.db = DbFields();
    view_.db.ip.clear();
    ShowStepPage(WizardPage::DBSelect);
    CleanOldLogs();
}

void WizardController::UseExistingDatabase() {
    view_.dbTitle = t::kExistingTitle;
    view_.dbTitleRgb = t::kExistingTitleRgb;
    view_.dbTip = t::kExistingTip;
    std::vector<std::string> ips = env_.localIPs();
    // With exactly one local address, it fills both the database and application addresses. With
    // none or several, the database address comes from the configuration and the application
    // address is left empty.
    if (ips.size() == 1) {
        view_.db.ip = ips.front();
        view_.appsIp = ips.front();
    } else {
        view_.db.ip.clear();
        view_.appsIp.clear();
        view_.db.ip = ReadConfig(cfg::DbIp);
    }
    view_.db.port = "3310";
    view_.db.user = "root";
    ShowStepPage(WizardPage::SetDBCfg);
}

void WizardController::InstallDefaultDatabase() {
    view_.dbTitle = t::kInstalledTitle;
    view_.dbTitleRgb = t::kInstalledTitleRgb;
    view_.dbTip = t::kInstalledTip;
    Show(WizardPage::Connecting);
    std::string mysql(services::kMysql);
    // A running MySQL service means a database is already installed, so the wizard goes back to
    // the selection page.
    if (groups_.Control().IsServiceRunning(mysql)) {
        prompter_.Error(t::kMysqlInstalled);
        ShowStepPage(WizardPage::DBSelect);
        return;
    }
    // Ports are probed upward from kFirstMysqlPort. Example: if the first two are busy, the third
    // is used. kLastMysqlPort itself is taken without a probe.
    int port = kFirstMysqlPort;
    while (port < kLastMysqlPort && env_.isPortInUse(port))
        ++port;
    // A port other than the first is written to the first of my.ini and my.cnf that exists. When
    // neither file exists, the port is not written.
    if (port != kFirstMysqlPort) {
        for (const char* file : {"xampp/mysql/bin/my.ini", "xampp/mysql/bin/my.cnf"}) {
            if (platform::FileExists(InstallPath(file))) {
                WriteConfigValue(file, "mysqld", "port", std::to_string(port));
                break;
            }
        }
    }
    groups_.InstallMysqlService();
    if (!groups_.EnsureServiceStarted(mysql)) {
        prompter_.Error(t::kMysqlInstallFailed);
        ShowStepPage(WizardPage::DBSelect);
        return;
    }
    WriteConfig(cfg::DBSetInstall, "0");
    RefreshUninstallScript();
    std::vector<std::string> ips = env_.localIPs();
    // With one local address, that address becomes both the database and the application address;
    // otherwise both stay empty and the summary shows the loopback text instead.
    view_.db.ip = ips.size() == 1 ? ips.front() : std::string();
    view_.appsIp = view_.db.ip;
    view_.db.port = std::to_string(port);
    view_.db.user = "root";
    view_.db.password = ReadConfigOrDefault(cfg::DefaultMysqlRootPassword);
    // Cleared because the settings are not saved yet, so SaveAppsAddress will save them with its
    // own address.
    databaseSaved_ = false;
    ShowSummary(view_.db.ip.empty() ? std::string(address_texts::kLoopback) : view_.db.ip);
}

void WizardController::ShowSummary(const std::string& address) {
    DbFields shown = view_.db;
    shown.ip = address;
    view_.summary = DatabaseSummary(shown);
    ShowStepPage(WizardPage::DBSuccess);
}

void WizardController::TestDatabase() {
    DbFieldCheck check = CheckDbFields(view_.db);
    if (!check.text.empty()) {
        view_.focus = check.field;
        prompter_.Error(check.text);
        return;
    }
    // The Test button is turned off and the view redrawn before the blocking connection test. It
    // is turned on again whatever the result.
    view_.testEnabled = false;
    if (changed)
        changed();
    const DbFields& f = view_.db;
    if (db_.TestConnection(f.ip, f.user, f.password, f.port, ""))
        prompter_.Information(t::kTestSucceeded);
    else
        prompter_.Error(t::kConnectionError);
    view_.testEnabled = true;
    if (changed)
        changed();
}

bool WizardController::SaveAndConnectDatabase() {
    DbFieldCheck check = CheckDbFields(view_.db);
    if (!check.text.empty()) {
        view_.focus = check.field;
        prompter_.Error(check.text);
        return false;
    }
    view_.saveDbEnabled = false;
    // The fields are passed from a copy, so the references SaveDatabaseSettings receives do not
    // point into view_.db, which it overwrites.
    const DbFields f = view_.db;
    bool ok = SaveDatabaseSettings(f.ip, f.user, f.port, f.password);
    // The summary page and databaseSaved_ follow only a successful save. The Save button comes
    // back on either way.
    if (ok) {
        ShowSummary(f.ip);
        databaseSaved_ = true;
    }
    view_.saveDbEnabled = true;
    if (changed)
        changed();
    return ok;
}

void WizardController::Back() {
    ShowStepPage(WizardPage::DBSelect);
}

void WizardController::DatabaseNext() {
    db_.ConfigureFactories();
    ShowStepPage(WizardPage::SetAppsCfg);
}

bool WizardController::DatabaseReachable(const char* database) {
    const DbFields& f = view_.db;
    // A false result is what triggers a database's initialisation script in SaveDatabaseSettings.
    return db_.TestConnection(f.ip, f.user, f.password, f.port, database);
}

bool WizardController::InitialiseDatabase(const char* script, bool alsoReviewless) {
    // The script file is written from its template before it runs. The result is always true:
    // whether the script worked is judged only by the reachability checks that follow.
    WriteFromTemplate(script);
    if (alsoReviewless)
        WriteFromTemplate("UpdateSQLNotRunByReview.bat");
    env_.runDbScript(script);
    env_.pause(1000);
    return true;
}

bool WizardController::SaveDatabaseSettings(const std::string& ip, const std::string& user,
                                            const std::string& port, const std::string& password) {
    view_.db.ip = ip;
    view_.db.user = user;
    view_.db.port = port;
    view_.db.password = password;
    // The steps run in order: connection test, saving the settings, creating missing databases,
    // then writing the files that need them. Each failure shows its own message and stops the
    // save.
    if (!db_.TestConnection(ip, user, password, port, "")) {
        prompter_.Error(t::kConnectionError);
        Fail();
        return false;
    }
    if (!SaveDbConfig(ip, port, user, password) || !WriteConfig(cfg::MysqlIp, ip) ||
        !WriteConfig(cfg::MysqlPort, port)) {
        prompter_.Error(t::kDbSaveFailed);
        return false;
    }
    // zorb5 and nimbradb are initialised only when unreachable, and afterwards both must be
    // reachable. smsdb is initialised when needed but not checked again.
    if (!DatabaseReachable("zorb5"))
        InitialiseDatabase("ZORB5_DBInitialize.bat", true);
    if (!DatabaseReachable("nimbradb"))
        InitialiseDatabase("Nimbradb_DBInitialize.bat", false);
    if (!DatabaseReachable("nimbradb")) {
        prompter_.Error(t::kNimbradbInitFailed);
        return false;
    }
    if (!DatabaseReachable("zorb5")) {
        prompter_.Error(t::kZorb5InitFailed);
        return false;
    }
    if (!DatabaseReachable("smsdb"))
        InitialiseDatabase("SMSDB_DBInitialize.bat", false);
    WriteFromTemplate("App.ini");
    RunSchemaUpgrade(db_);
    RunReviewlessScript();
    struct Writer {
        std::function<bool()> write;
        const char* failure;
    };
    // The component files are written in table order, and the first failure stops the rest with
    // that writer's message.
    const Writer writers[] = {
        {[] { return WriteFtpServerConfig(std::string(services::kFileArkServer)); }, t::kFileArkConfigFailed},
        {[] { return WriteFtpServerConfig(std::string(services::kOfflineServer)); }, t::kOfflineConfigFailed},
        {[] { return WriteFromTemplate("config.php"); }, t::kXmsConfigFailed},
        {[] { return WriteUcAppConfig("database.php"); }, t::kUcDatabaseFailed},
        {[] { return WriteNoticeAppConfig("database.php"); }, t::kNoticeDatabaseFailed},
    };
    for (const Writer& w : writers) {
        if (!w.write()) {
            prompter_.Error(w.failure);
            return false;
        }
    }
    // Set only when every step has succeeded. SaveAppsAddress relies on it to decide whether the
    // database must still be saved.
    databaseSaved_ = true;
    return true;
}

bool WizardController::CheckAppsAddress(const std::string& address, bool requireLocal) {
    if (!IsValidIPv4(address)) {
        prompter_.Error(t::kInvalidIp);
        return false;
    }
    // The loopback address is cleared from the field as well as refused. With requireLocal the
    // address must appear in the machine's current list.
    if (address == address_texts::kLoopback) {
        view_.appsIp.clear();
        prompter_.Error(t::kLoopbackRefused);
        return false;
    }
    if (requireLocal && address != "localhost" && !HasLocalAddress(address)) {
        prompter_.Error(t::kNotThisMachine);
        return false;
    }
    return true;
}

bool WizardController::SaveAppsAddress() {
    view_.saveAppsEnabled = false;
    struct Enable {
        WizardView& v;
        ~Enable() { v.saveAppsEnabled = true; }
    } enable{view_};
    std::string address(TrimBlanks(view_.appsIp));
    view_.appsIp = address;
    if (!CheckAppsAddress(address, true))
        return false;
    Show(WizardPage::Connecting);
    // A failure reported in a message box only would leave the busy page, which has no way back; the
    // step page comes back so that the address can be saved again.
    auto failed = [this] {
        if (view_.page == WizardPage::Connecting)
            Show(lastStepPage_);
        return false;
    };
    // When no earlier database save has succeeded, the database settings are saved here with this
    // address as the database address.
    if (!databaseSaved_) {
        view_.db.ip = address;
        const DbFields f = view_.db;
        if (!SaveDatabaseSettings(f.ip, f.user, f.port, f.password))
            return failed();
    }
    if (!SaveAppServerAddress(address))
        return failed();
    // The IM server result does not stop the step. SaveIMServerAddress shows its own messages for
    // failures, and the success page follows anyway.
    SaveIMServerAddress(address);
    view_.successTitle = t::kAppServerSaved;
    view_.successLine = std::string(t::kAddressLine) + address;
    // With no folder configured, the install's FileArk folder is proposed, and it is created if
    // missing.
    std::string folder = ReadConfig(cfg::WjgFilePath);
    if (folder.empty()) {
        folder = InstallPath("FileArk");
        if (!platform::DirectoryExists(folder))
            platform::CreateDirectories(folder);
    }
    view_.folder = folder;
    Show(WizardPage::ConnectSuccessful);
    return true;
}

bool WizardController::SaveAppServerAddress(const std::string& address) {
    // Failures of the address check, the web application config and the SOAP interface show only a
    // message. The other failures also switch to the failure page.
    if (!CheckAppsAddress(address, false))
        return false;
    if (!HasLocalAddress(address)) {
        prompter_.Error(t::kAppServerUnreachable);
        Fail();
        return false;
    }
    Show(WizardPage::Connecting);
    if (!WriteAddressToAllKeys("appservice", address)) {
        prompter_.Error(t::kSaveFailed);
        Fail();
        return false;
    }
    if (!WriteUcAppConfig("config.php")) {
        prompter_.Error(t::kUcIpFailed);
        return false;
    }
    if (!WriteSoapWsdl()) {
        prompter_.Error(t::kUcInterfaceFailed);
        return false;
    }
    if (!WriteVerInfo()) {
        prompter_.Error(t::kVerInfoFailed);
        Fail();
        return false;
    }
    return true;
}

bool WizardController::SaveIMServerAddress(const std::string& address) {
    if (!IsValidIPv4(address)) {
        prompter_.Error(t::kInvalidIp);
        return false;
    }
    Show(WizardPage::Connecting);
    // The address goes into the configuration first, then into the Jabber configuration, and then
    // into the web application and monitor files, whose results are not checked. The database's
    // enterprise host follows.
    if (!WriteAddressToAllKeys("jabber", address)) {
        prompter_.Error(t::kSaveFailed);
        Fail();
        return false;
    }
    if (!WriteJabberConfig()) {
        prompter_.Error(t::kJabberConfigFailed);
        Fail();
        return false;
    }
    WriteUcAppConfig("config.php");
    WriteMsgMonitorSwitch();
    WriteMsgMonitorDb();
    if (!UpdateEnterpriseHost(db_, address)) {
        prompter_.Error(t::kDatabaseWriteFailed);
        Fail();
        return false;
    }
    std::string im(services::kIMServer);
    // The IM service is started when it is not running. The IM process is then ended by name
    // either way.
    if (!groups_.Control().IsServiceRunning(im))
        groups_.Control().StartOrStopService(im, true, kWaitSeconds);
    platform::KillProcessByName(std::string(services::kIMServerProcess));
    return true;
}

bool WizardController::WriteAddressToAllKeys(const std::string& section, const std::string& address) {
    // Only the sections "jabber" and "appservice" write anything. The WriteConfig results are not
    // checked, so the result is true for any section.
    if (section == "jabber") {
        WriteConfig(cfg::JabberIp, address);
    } else if (section == "appservice") {
        for (const cfg::ConfigKey* key : {&cfg::P2pIp, &cfg::TransferIp, &cfg::FileArkIp, &cfg::OfflineIp,
                                          &cfg::ConfigServerIp, &cfg::Apache22Ip})
            WriteConfig(*key, address);
    }
    // WriteConfig publishes ClientConfig.db to the web application's folder (creating it); errors in
    // that copy do not count.
    return true;
}

void WizardController::SuccessNext() {
    ShowStepPage(WizardPage::SetFilePathCfg);
}

void WizardController::ReturnToConfig() {
    // Returns to the last step page and leaves lastStepPage_ as it is.
    Show(lastStepPage_);
}

bool WizardController::FinishWizard() {
    std::string folder(TrimBlanks(view_.folder));
    // The folder is checked and the disk-space question asked before anything is written. A No
    // answer returns false with nothing changed.
    if (folder.empty()) {
        prompter_.Error(t::kBadPath);
        return false;
    }
    if (!platform::DirectoryExists(folder)) {
        prompter_.Error(t::kPathMissing);
        return false;
    }
    if (!prompter_.Ask(prompt_titles::kWarning, t::kAskDiskSpace, PromptButtons::YesNo, PromptAnswer::Yes))
        return false;
    view_.finishEnabled = false;
    // The guard turns the Finish button back on at every return after this point.
    struct Enable {
        WizardView& v;
        ~Enable() { v.finishEnabled = true; }
    } enable{view_};
    if (!WriteConfig(cfg::WjgFilePath, folder)) {
        prompter_.Error(t::kSaveFailed);
        Fail();
        return false;
    }
    if (!WriteFromTemplate("IMServerCfg.inf")) {
        prompter_.Error(t::kClientConfigFailed);
        Fail();
        return false;
    }
    bool fileArk = WriteFtpServerConfig(std::string(services::kFileArkServer));
    // The offline config is written only after the FileArk config succeeds, so the message names
    // the first writer that failed.
    bool offline = fileArk && WriteFtpServerConfig(std::string(services::kOfflineServer));
    if (!fileArk || !offline) {
        prompter_.Error(!fileArk ? t::kFileArkConfigFailed : t::kOfflineConfigFailed);
        Fail();
        return false;
    }
    Show(WizardPage::Connecting);
    if (!env_.runScriptAndWait("Init_NimbraFileArkServer.bat", InstallPath("netfilesServer/"))) {
        prompter_.Error(t::kFileArkInitFailed);
        Fail();
        return false;
    }
    try {
        // Both the query and the command come from the configuration. The command runs when the
        // query fails or the module query reports no records, and any exception from this part is
        // ignored so that finishing goes on.
        std::string query = ReadConfig(cfg::SqlStr1);
        if (!query.empty()) {
            db_.Directory().Connect();
            auto& exec = db_.Directory().Exec();
            if (!exec.Query(query) || db_.Module().UniQuery_MySql.RecordCount() == 0) {
                std::string command = ReadConfig(cfg::SqlStr2);
                if (!command.empty())
                    exec.ExecSql(command);
            }
        }
    } catch (...) {
    }
    WriteUcAppConfig("config.php");
    WriteUcAppConfig("faces.wsdl");
    WriteSmsServiceSettings();

    ServiceControl& control = groups_.Control();
    groups_.InstallMissingServices();
    platform::KillProcessByName(std::string(services::kIMServerProcess));
    // The FileArk and offline servers are both stopped before either is started. The config server
    // is then stopped and started, and the P2P, transfer and SMS servers are only started.
    for (std::string_view name : {services::kFileArkServer, services::kOfflineServer})
        control.StartOrStopService(std::string(name), false, kWaitSeconds);
    for (std::string_view name : {services::kFileArkServer, services::kOfflineServer})
        control.StartOrStopService(std::string(name), true, kWaitSeconds);
    control.StartOrStopService(std::string(services::kConfigServer), false, kWaitSeconds);
    control.StartOrStopService(std::string(services::kConfigServer), true, kWaitSeconds);
    for (std::string_view name : {services::kP2PServer, services::kTransferServer, services::kSmsServer})
        control.StartOrStopService(std::string(name), true, kWaitSeconds);
    BuildClientSetupPackage(false);

    // The promise is fulfilled as the routine's first step, so the destructor's wait ends once the
    // worker has begun. The routine copies the start function instead of referring to env_.
    auto begun = std::make_shared<std::promise<void>>();
    backgroundBegun_ = begun->get_future().share();
    worker_->SetRoutine([begun, start = env_.startAllServices] {
        begun->set_value();
        start();
    });
    worker_->Signal();

    // The firewall scripts and rules, the first-run flag and the optional automatic sign-in follow
    // the service start being handed to the worker.
    PrepareFirewallScripts();
    AddFirewallRules();
    WriteConfig(cfg::FirstTime, "false");
    if (env_.autoSignIn)
        env_.autoSignIn();
    view_.closedOk = true;
    if (changed)
        changed();
    return true;
}

} // namespace core
