/*
 * Maps each status-page button name to a repair action and to the texts the repair dialog shows.
 * Run dispatches by button to one Repair routine. Each routine installs missing services through
 * ServiceGroups, stops and starts them with up to 30 one-second polls per step, and turns a
 * running check or an endpoint probe into a RepairOutcome through SuccessIf. An unknown button or
 * any exception gives the default ShowHeld outcome.
 */
#include "core/deploy/RepairRoutine.h"

#include "core/config/ConfigStore.h"
#include "core/config/TKV_OEMMgr.h"
#include "core/deploy/ServiceRegistry.h"
#include "platform/Processes.h"

#include <cstdio>

namespace core {
namespace {

// The most one-second polls each start or stop request waits for its target state.
constexpr int kWaitSeconds = 30;

} // namespace

std::optional<std::string> RepairWaitText(std::string_view button) {
    if (button == "Btn_IM")
        return "即时通讯服务正在修复中，请稍候......";
    if (button == "Btn_wjg")
        return "文件柜服务正在修复中，请稍候......";
    if (button == "Btn_trans")
        return "文件传输服务正在修复中，请稍候......";
    if (button == "Btn_web")
        return "WEB应用服务正在修复中，请稍候......";
    if (button == "Btn_sys")
        return "系统配置服务正在修复中，请稍候......";
    if (button == "Btn_db")
        return "数据库服务器正在修复中，请稍候......";
    return std::nullopt;
}

std::string RepairInitialText(const std::string& hotline) {
    return std::string(repair_texts::kInitialPrefix) + hotline;
}

std::string RepairFailureText(const std::string& hotline, const TKV_OEMMgr* branding) {
    // With branding loaded, its telephone replaces the hotline. An empty telephone gives the text
    // without any number.
    if (branding && branding->Loaded()) {
        if (branding->TelPhone().empty())
            return repair_texts::kOemFailureNoPhone;
        std::string format = repair_texts::kOemFailureFormat;
        // The format holds exactly one "%s", which is replaced by the telephone.
        return format.replace(format.find("%s"), 2, branding->TelPhone());
    }
    return std::string(repair_texts::kFailurePrefix) + hotline + repair_texts::kFailureSuffix;
}

std::string RepairTimeoutText(std::string_view button) {
    // Only the file-cabinet row, Btn_wjg, gets its own timeout text; every other button shares
    // kTimeout.
    return button == "Btn_wjg" ? repair_texts::kTimeoutFileCabinet : repair_texts::kTimeout;
}

RepairRoutine::RepairRoutine(ServiceGroups& groups, std::string failureText)
    : groups_(groups), failureText_(std::move(failureText)) {}

RepairOutcome RepairRoutine::SuccessIf(bool ok) const {
    if (ok)
        return {RepairOutcome::Kind::Success, repair_texts::kSuccess};
    return {RepairOutcome::Kind::Failure, failureText_};
}

// The stop and start results are ignored; the restart counts as good only if the service runs
// afterwards.
bool RepairRoutine::Restart(std::string_view service) {
    std::string name(service);
    groups_.Control().StartOrStopService(name, false, kWaitSeconds);
    groups_.Control().StartOrStopService(name, true, kWaitSeconds);
    return groups_.Control().IsServiceRunning(name);
}

RepairOutcome RepairRoutine::RepairIM() {
    // FindService's result is dereferenced, so the service name must be registered.
    groups_.InstallIfMissing(*FindService(services::kIMServer));
    const std::string im(services::kIMServer);
    groups_.Control().StartOrStopService(im, true, kWaitSeconds);
    // The named IM server process is killed after the start request. Success still needs the
    // service running and the Jabber endpoint answering.
    platform::KillProcessByName(std::string(services::kIMServerProcess));
    if (!groups_.Control().IsServiceRunning(im))
        return {};
    return SuccessIf(groups_.ProbeEndpoint(cfg::JabberIp, cfg::JabberPort1));
}

RepairOutcome RepairRoutine::RepairPair(std::string_view first, std::string_view second) {
    groups_.InstallIfMissing(*FindService(first));
    groups_.InstallIfMissing(*FindService(second));
    ServiceControl& control = groups_.Control();
    // Both services are stopped before either starts, and success needs both running afterwards.
    control.StartOrStopService(std::string(first), false, kWaitSeconds);
    control.StartOrStopService(std::string(second), false, kWaitSeconds);
    control.StartOrStopService(std::string(first), true, kWaitSeconds);
    control.StartOrStopService(std::string(second), true, kWaitSeconds);
    return SuccessIf(control.IsServiceRunning(std::string(first)) &&
                     control.IsServiceRunning(std::string(second)));
}

RepairOutcome RepairRoutine::RepairWeb() {
    groups_.InstallIfMissing(*FindService(services::kApache));
    return SuccessIf(Restart(services::kApache));
}

RepairOutcome RepairRoutine::RepairConfigServer() {
    // The IP and port are read once, before the restart; ConfiguredPort falls back to the default
    // for non-numeric text.
    const std::string ip = ReadConfig(cfg::ConfigServerIp);
    const int port = ConfiguredPort(cfg::ConfigServerPort);
    groups_.InstallIfMissing(*FindService(services::kConfigServer));
    // The restart result is ignored; success rests only on up to three immediate connection
    // attempts, with no pause between them.
    Restart(services::kConfigServer);
    for (int attempt = 0; attempt < 3; ++attempt)
        if (groups_.Probes().canConnect(ip, port))
            return SuccessIf(true);
    // If no attempt connects, the outcome is ShowHeld.
    return {};
}

RepairOutcome RepairRoutine::RepairDatabase() {
    groups_.InstallIfMissing(*FindService(services::kMysql));
    const std::string dbIp = ReadConfig(cfg::DbIp);
    std::optional<RepairOutcome> outcome;
    // MySQL is restarted only when the configured database IP is one of this machine's addresses;
    // otherwise the outcome is NotLocal with its own text.
    for (const auto& ip : groups_.Probes().localIPs())
        if (ip == dbIp)
            outcome = SuccessIf(Restart(services::kMysql));
    if (!outcome)
        return {RepairOutcome::Kind::NotLocal, repair_texts::kDatabaseNotLocal};
    return *outcome;
}

RepairOutcome RepairRoutine::Run(std::string_view button) {
    try {
        if (button == "Btn_IM")
            return RepairIM();
        if (button == "Btn_wjg")
            return RepairPair(services::kFileArkServer, services::kOfflineServer);
        if (button == "Btn_trans")
            return RepairPair(services::kP2PServer, services::kTransferServer);
        if (button == "Btn_web")
            return RepairWeb();
        if (button == "Btn_sys")
            return RepairConfigServer();
        if (button == "Btn_db")
            return RepairDatabase();
    } catch (...) {
    }
    return {};
}

} // namespace core
