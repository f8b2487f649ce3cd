/*
 * Drives the address dialog for one configure button. Save trims and checks the typed address,
 * probes it, then dispatches on the button name to one per-service step. Each step writes the
 * config key, regenerates dependent files, may update the directory database and restarts
 * services. After a successful step Save restarts the configuration service and closes the dialog.
 * ClearPublicAddress empties the public address and points its dependants back at the IM address.
 * view_ is the only state the UI reads, and each change to it is followed by a call of `changed`
 * when one is set.
 */
#include "core/deploy/AddressChangeController.h"

#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/db/DatabaseAccess.h"
#include "core/db/SqlQuote.h"
#include "core/deploy/ClientPackage.h"
#include "core/deploy/ComponentWriters.h"
#include "core/deploy/ServiceGroups.h"
#include "core/deploy/ServiceRegistry.h"
#include "core/deploy/XmlWriters.h"
#include "core/integrations/MsgMonitor.h"
#include "core/integrations/SmsServiceSettings.h"
#include "core/integrations/V2Config.h"
#include "core/util/TextUtil.h"
#include "platform/Files.h"
#include "platform/Network.h"
#include "platform/Processes.h"
#include "platform/Tping.h"

#include <array>

namespace core {

namespace {

// FindAddressButton returns pointers into this static array, so the reference the controller keeps
// in button_ stays valid for the whole program. Only the last entry is a public-address button.
const std::array<AddressButton, 6> kAddressButtons{{
    {"Btn_IMcfg", "即时通讯服务", &cfg::JabberIp, false},
    {"Btn_wjgcfg", "文件柜服务", &cfg::FileArkIp, false},
    {"Btn_transcfg", "文件传输服务", &cfg::TransferIp, false},
    {"Btn_webcfg", "Web应用服务", &cfg::Apache22Ip, false},
    {"Btn_syscfg", "系统配置服务", &cfg::ConfigServerIp, false},
    {"Btn_WLanIPcfg", "公网配置", &cfg::WLanIp, true},
}};

} // namespace

// Linear search with an exact, case-sensitive match on the button name.
const AddressButton* FindAddressButton(const std::string& button) {
    for (const AddressButton& b : kAddressButtons)
        if (button == b.button)
            return &b;
    return nullptr;
}

// The statement has no WHERE clause, so it sets Host on every row of t_enterprise. The host is
// quoted through sql::Q.
std::string UpdateEnterpriseHostSql(const std::string& host) {
    return "update t_enterprise set Host = " + sql::Q(host);
}

// Any exception from connecting or executing is turned into false.
bool UpdateEnterpriseHost(DatabaseAccess& db, const std::string& host) {
    try {
        db.Directory().Connect();
        return db.Directory().Exec().ExecSql(UpdateEnterpriseHostSql(host));
    } catch (...) {
        return false;
    }
}

AddressProbes DefaultAddressProbes() {
    return {[](const std::string& host) { return platform::CanPing(host); },
            [](const std::string& host, int port) { return platform::CanConnect(host, port, 5000); }};
}

AddressChangeController::AddressChangeController(const AddressButton& button, Prompter& prompter,
                                                 ServiceControl& services, DatabaseAccess& db,
                                                 AddressProbes probes,
                                                 std::function<void()> refreshPublicAddressFlag)
    : button_(button), prompter_(prompter), services_(services), db_(db), probes_(std::move(probes)),
      refreshPublicAddressFlag_(std::move(refreshPublicAddressFlag)) {
    // The dialog starts from the button. Public buttons get the public label and tip and the clear
    // button. The field is preloaded with the key's current configured value.
    view_.caption = button.title;
    view_.fieldLabel = button.publicAddress ? address_texts::kPublicLabel : address_texts::kServerLabel;
    view_.tip = button.publicAddress ? address_texts::kPublicTip : address_texts::kServerTip;
    view_.address = ReadConfig(*button.key);
    view_.clearVisible = button.publicAddress;
}

void AddressChangeController::Tip(const std::string& text) {
    view_.tip = text;
    if (changed)
        changed();
}

bool AddressChangeController::Save(const std::string& text) {
    // The trimmed text is written back to the view even when it is empty, so the field shows what
    // was actually checked.
    std::string address(TrimBlanks(text));
    view_.address = address;
    if (address.empty()) {
        Tip(button_.publicAddress ? address_texts::kEmptyPublic : address_texts::kEmptyServer);
        return false;
    }
    // Save stays disabled while the work runs. The Enable guard's destructor turns it back on at
    // every return below, including the error returns.
    view_.saveEnabled = false;
    if (changed)
        changed();
    struct Enable {
        AddressDialogView& v;
        ~Enable() { v.saveEnabled = true; }
    } enable{view_};

    // A failed ping only warns; the save goes on.
    if (!probes_.canPing(address))
        prompter_.Warning(address_texts::kPingWarning);
    if (address == address_texts::kLoopback) {
        prompter_.Error(address_texts::kLoopbackRefused);
        view_.address.clear();
        if (changed)
            changed();
        return false;
    }
    try {
        std::string button = button_.button;
        bool done = true;
        // Dispatch is by button name. Any other name (in the table only Btn_WLanIPcfg) goes to
        // SavePublic, which has no failure result, so done stays true.
        if (button == "Btn_IMcfg")
            done = SaveIM(address);
        else if (button == "Btn_wjgcfg")
            done = SaveFileCabinet(address);
        else if (button == "Btn_transcfg")
            done = SaveTransfer(address);
        else if (button == "Btn_webcfg")
            done = SaveWeb(address);
        else if (button == "Btn_syscfg")
            done = SaveConfigServer(address);
        else
            SavePublic(address);
        // A step that returns false leaves the dialog open with Save re-enabled, and the
        // configuration service is not restarted.
        if (!done)
            return false;
        RestartConfigServer();
    } catch (...) {
    }
    view_.closed = true;
    if (changed)
        changed();
    return true;
}

bool AddressChangeController::SaveIM(const std::string& address) {
    // When the IM port does not answer, the user is asked with No as the default; only a Yes
    // continues.
    if (!probes_.canConnect(address, ConfiguredPort(cfg::JabberPort1)) &&
        !prompter_.Ask(prompt_titles::kWarning, address_texts::kAskIMUnreachable, PromptButtons::YesNo,
                       PromptAnswer::No))
        return false;
    Tip(address_texts::kSaving);
    WriteConfig(cfg::JabberIp, address);
    WriteFromTemplate("IMServerCfg.inf");
    // Config and IMServerCfg.inf are already rewritten when a database or Jabber failure stops
    // this step; they are not rolled back.
    if (!UpdateEnterpriseHost(db_, address)) {
        prompter_.Error(address_texts::kDatabaseWriteFailed);
        return false;
    }
    if (!WriteJabberConfig()) {
        prompter_.Error(address_texts::kJabberConfigFailed);
        return false;
    }
    WriteUcAppConfig("config.php");
    WriteMsgMonitorSwitch();
    WriteMsgMonitorDb();
    Tip(address_texts::kRestartingIM);
    // The IM server is stopped by killing its process by name, not through ServiceControl.
    platform::KillProcessByName(std::string(services::kIMServerProcess));
    return true;
}

bool AddressChangeController::SaveFileCabinet(const std::string& address) {
    // Both ports are probed before either result is checked, and both must accept a connection.
    bool fileArk = probes_.canConnect(address, ConfiguredPort(cfg::FileArkPort));
    bool offline = probes_.canConnect(address, ConfiguredPort(cfg::OfflinePort));
    if (!fileArk || !offline) {
        prompter_.Error(address_texts::kConfigFailed);
        return false;
    }
    Tip(address_texts::kSaving);
    WriteConfig(cfg::FileArkIp, address);
    WriteConfig(cfg::OfflineIp, address);
    WriteFtpServerConfig(std::string(services::kFileArkServer));
    WriteFtpServerConfig(std::string(services::kOfflineServer));
    WriteFromTemplate("IMServerCfg.inf");
    Tip(address_texts::kRestartingFileArk);
    // Both services are stopped first, then both are started, each call waiting up to
    // kWaitSeconds.
    for (std::string_view name : {services::kFileArkServer, services::kOfflineServer})
        services_.StartOrStopService(std::string(name), false, kWaitSeconds);
    for (std::string_view name : {services::kFileArkServer, services::kOfflineServer})
        services_.StartOrStopService(std::string(name), true, kWaitSeconds);
    return true;
}

bool AddressChangeController::SaveTransfer(const std::string& address) {
    if (!probes_.canConnect(address, ConfiguredPort(cfg::TransferPort))) {
        prompter_.Error(address_texts::kConfigFailed);
        return false;
    }
    WriteConfig(cfg::TransferIp, address);
    // The P2P address always follows the transfer address.
    WriteConfig(cfg::P2pIp, address);
    WriteFromTemplate("IMServerCfg.inf");
    return true;
}

bool AddressChangeController::SaveWeb(const std::string& address) {
    if (!probes_.canConnect(address, ConfiguredPort(cfg::Apache22Port1))) {
        prompter_.Error(address_texts::kConfigFailed);
        return false;
    }
    WriteConfig(cfg::Apache22Ip, address);
    // The results of these writers are ignored. Once the probe passes, this step always succeeds.
    WriteVerInfo();
    WriteFromTemplate("IMServerCfg.inf");
    WriteUcAppConfig("config.php");
    WriteSoapWsdl();
    WriteUcAppConfig("faces.wsdl");
    WriteApacheConfig("httpd-vhosts.conf");
    WriteApacheConfig("httpd.conf");
    WritePhpConfig("php.ini");
    WriteMysqlConfig("my.ini");
    return true;
}

bool AddressChangeController::SaveConfigServer(const std::string& address) {
    if (!probes_.canConnect(address, ConfiguredPort(cfg::ConfigServerPort))) {
        prompter_.Error(address_texts::kConfigFailed);
        return false;
    }
    WriteConfig(cfg::ConfigServerIp, address);
    WriteFromTemplate("IMServerCfg.inf");
    // Rebuilds the internal-network client package. Its result is ignored.
    BuildClientSetupPackage(false);
    return true;
}

// Shared by SavePublic and ClearPublicAddress. Every result here is ignored, and the flag refresh
// runs only when a callback was given.
void AddressChangeController::RewritePublicDependants() {
    WriteFromTemplate("IMServerCfg.inf");
    WriteWanClientConfig();
    WriteJabberConfig();
    WriteUcAppConfig("config.php");
    if (refreshPublicAddressFlag_)
        refreshPublicAddressFlag_();
    ReapplyV2Config();
    WriteSmsServiceSettings();
}

void AddressChangeController::SavePublic(const std::string& address) {
    WriteConfig(cfg::WLanIp, address);
    RewritePublicDependants();
    // The enterprise host becomes the public address. A database failure is not reported.
    UpdateEnterpriseHost(db_, address);
    BuildClientSetupPackage(true);
}

void AddressChangeController::RestartConfigServer() {
    Tip(address_texts::kRestartingConfigServer);
    std::string name(services::kConfigServer);
    // Stop, then start, each waiting up to kWaitSeconds.
    services_.StartOrStopService(name, false, kWaitSeconds);
    services_.StartOrStopService(name, true, kWaitSeconds);
}

void AddressChangeController::ClearPublicAddress() {
    try {
        // The IM address is read before the public address is cleared, because it becomes the
        // enterprise host again.
        std::string jabberIp = ReadConfig(cfg::JabberIp);
        // With no public address configured, nothing is rewritten and the dialog just closes.
        if (!ReadConfig(cfg::WLanIp).empty()) {
            WriteConfig(cfg::WLanIp, "");
            RewritePublicDependants();
            UpdateEnterpriseHost(db_, jabberIp);
            platform::RemoveFile(InstallPath(cfg::kUpdateWlanFile));
            view_.address.clear();
            RestartConfigServer();
        }
    } catch (...) {
    }
    view_.closed = true;
    if (changed)
        changed();
}

} // namespace core
