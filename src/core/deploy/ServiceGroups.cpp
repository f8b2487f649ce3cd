/*
 * Groups service operations for the console: installing missing services, starting or stopping
 * them in fixed orders, and judging each status group's health from service state and TCP probes.
 * ServiceGroups holds a ServiceControl reference and a HealthProbes set whose empty members are
 * filled with the platform defaults, so the network and database checks can be replaced. Group
 * masks use one bit per group, and FindServiceByBit maps a bit to its service.
 */
#include "core/deploy/ServiceGroups.h"

#include "core/app/ProcessState.h"
#include "core/config/ConfigStore.h"
#include "core/db/DatabaseAccess.h"
#include "core/deploy/ServiceRegistry.h"
#include "platform/Network.h"
#include "platform/Scripts.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace core {
namespace {

// The most one-second polls each start or stop waits.
constexpr int kServiceWaitSeconds = 30;

const ServiceEntry& Entry(std::string_view name) {
    // FindService's result is dereferenced without a check, so every name passed here must be
    // registered.
    return *FindService(name);
}

std::string Name(std::string_view name) {
    return std::string(name);
}

// TestConnection with the settings of DBConfig.db, on a database access of its own so that a check
// on the repair worker never shares a connection with the user-interface thread.
bool TestStoredDatabaseConnection() {
    DatabaseAccess access;
    return access.TestConnection(ReadConfig(cfg::DbIp), ReadConfig(cfg::DbUserName), ReadConfig(cfg::DbPsw),
                                 ReadConfig(cfg::DbPort), "");
}

} // namespace

HealthProbes DefaultHealthProbes() {
    HealthProbes probes;
    // The platform functions are wrapped in lambdas so they fit the HealthProbes function types.
    probes.canConnect = [](const std::string& host, int port) { return platform::CanConnect(host, port); };
    probes.localIPs = [] { return platform::GetLocalIPList(); };
    probes.testDatabaseConnection = TestStoredDatabaseConnection;
    return probes;
}

// "8080" gives 8080, while "", "80x" or text beyond long's range gives the key's default. "70000"
// stays 70000, so its probe fails.
int ConfiguredPort(const cfg::ConfigKey& key) {
    std::string text = ReadConfig(key);
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(begin, &end, 10);
    // Only a text that is no whole number takes the default. A number outside the port range stays,
    // so that its probe fails rather than a default port answering for a broken setting.
    if (text.empty() || end == begin || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::atoi(std::string(key.defaultValue).c_str());
    return static_cast<int>(value);
}

ServiceGroups::ServiceGroups(ServiceControl& control, HealthProbes probes)
    : control_(control), probes_(std::move(probes)) {
    // Only empty probes are replaced; any probe the caller supplies is kept.
    HealthProbes defaults = DefaultHealthProbes();
    if (!probes_.canConnect)
        probes_.canConnect = defaults.canConnect;
    if (!probes_.localIPs)
        probes_.localIPs = defaults.localIPs;
    if (!probes_.testDatabaseConnection)
        probes_.testDatabaseConnection = defaults.testDatabaseConnection;
}

bool ServiceGroups::InstallIfMissing(const ServiceEntry& entry) {
    // An existing service is left alone. Otherwise the entry's install script runs in its script
    // folder, and its result is returned.
    if (control_.ServiceExists(Name(entry.name)))
        return true;
    return platform::RunScriptAndWait(std::string(entry.installScript), ServiceScriptFolder(entry));
}

bool ServiceGroups::InstallMissingServices() {
    try {
        // MySQL is installed first. Each install result is ignored, so only an exception gives
        // false.
        for (std::string_view name :
             {services::kMysql, services::kIMServer, services::kFileArkServer, services::kOfflineServer,
              services::kP2PServer, services::kTransferServer, services::kApache, services::kConfigServer,
              services::kPushMsgService, services::kSmsServer}) {
            // The push service is installed only when IsPushServiceInstalled says so.
            if (name == services::kPushMsgService && !IsPushServiceInstalled())
                continue;
            InstallIfMissing(Entry(name));
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool ServiceGroups::StartAll(bool withSms) {
    try {
        // MySQL starts first, and Apache starts before the P2P and transfer servers, an order that
        // differs from the install list. Only services not yet running are started, and their
        // start results are ignored.
        for (std::string_view name :
             {services::kMysql, services::kIMServer, services::kFileArkServer, services::kOfflineServer,
              services::kApache, services::kP2PServer, services::kTransferServer, services::kConfigServer,
              services::kPushMsgService, services::kSmsServer}) {
            if (name == services::kPushMsgService && !IsPushServiceInstalled())
                continue;
            if (name == services::kSmsServer && !withSms)
                continue;
            if (!control_.IsServiceRunning(Name(name)))
                control_.StartOrStopService(Name(name), true, kServiceWaitSeconds);
        }
        // A short pause after all start requests, taken on the injected clock.
        control_.Clock().Sleep(std::chrono::milliseconds(100));
        return true;
    } catch (...) {
        return false;
    }
}

bool ServiceGroups::StartAllServices() {
    return StartAll(true);
}

bool ServiceGroups::StartAllServicesButSms() {
    return StartAll(false);
}

bool ServiceGroups::StopAllServices() {
    try {
        // MySQL is not in this list, so stopping all services leaves the database running. Stop
        // results are ignored.
        for (std::string_view name :
             {services::kIMServer, services::kFileArkServer, services::kOfflineServer, services::kP2PServer,
              services::kTransferServer, services::kApache, services::kConfigServer,
              services::kPushMsgService, services::kSmsServer}) {
            if (name == services::kPushMsgService && !IsPushServiceInstalled())
                continue;
            control_.StartOrStopService(Name(name), false, kServiceWaitSeconds);
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool ServiceGroups::StartSmsService() {
    try {
        if (!control_.IsServiceRunning(Name(services::kSmsServer)))
            return control_.StartOrStopService(Name(services::kSmsServer), true, kServiceWaitSeconds);
        return true;
    } catch (...) {
        return false;
    }
}

bool ServiceGroups::EnsureServiceStarted(const std::string& name) {
    try {
        // Up to two start attempts are made, and only the final check decides the result.
        for (int i = 0; i < 2; ++i)
            if (!control_.IsServiceRunning(name))
                control_.StartOrStopService(name, true, kServiceWaitSeconds);
        return control_.IsServiceRunning(name);
    } catch (...) {
        return false;
    }
}

bool ServiceGroups::InstallMysqlService() {
    try {
        const ServiceEntry& mysql = Entry(services::kMysql);
        // Unlike InstallIfMissing, this runs the install script whether or not the service exists.
        return platform::RunScriptAndWait(std::string(mysql.installScript), ServiceScriptFolder(mysql));
    } catch (...) {
        return false;
    }
}

bool ServiceGroups::StartStopGroup(unsigned mask, bool start) {
    try {
        // Bits are handled from 0x01 up to 0x80, so mask 0x05 handles 0x01 and then 0x04. The
        // first failed start or stop ends the loop, and higher bits are left untouched. Every set
        // bit must map to a service.
        for (unsigned bit = 0x01; bit <= 0x80; bit <<= 1) {
            if (!(mask & bit))
                continue;
            if (!control_.StartOrStopService(Name(FindServiceByBit(bit)->name), start, kServiceWaitSeconds))
                return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool ServiceGroups::ProbeEndpoint(const cfg::ConfigKey& ipKey, const cfg::ConfigKey& portKey) {
    return probes_.canConnect(ReadConfig(ipKey), ConfiguredPort(portKey));
}

bool ServiceGroups::DatabaseHealthy() {
    const std::string dbIp = ReadConfig(cfg::DbIp);
    bool local = false;
    // The database counts as local when any of this machine's addresses equals the configured IP.
    // Then either MySQL service running counts as healthy; a remote database is judged by a
    // connection test.
    for (const auto& ip : probes_.localIPs())
        if (ip == dbIp)
            local = true;
    if (local)
        return control_.IsServiceRunning(Name(services::kMysql)) ||
               control_.IsServiceRunning(Name(services::kOtherMysql));
    return probes_.testDatabaseConnection();
}

bool ServiceGroups::BitHealthy(unsigned bit) {
    switch (bit) {
    case groups::kIM:
        return control_.IsServiceRunning(Name(services::kIMServer)) &&
               ProbeEndpoint(cfg::JabberIp, cfg::JabberPort1);
    // The file-cabinet and offline bits share one check that needs both endpoints to answer.
    case groups::kFileArk:
    case groups::kOffline:
        return ProbeEndpoint(cfg::OfflineIp, cfg::OfflinePort) &&
               ProbeEndpoint(cfg::FileArkIp, cfg::FileArkPort);
    case groups::kP2P:
        return control_.IsServiceRunning(Name(services::kP2PServer)) &&
               ProbeEndpoint(cfg::TransferIp, cfg::TransferPort);
    case groups::kWeb:
        return ProbeEndpoint(cfg::Apache22Ip, cfg::Apache22Port2);
    case groups::kConfigServer:
        return ProbeEndpoint(cfg::ConfigServerIp, cfg::ConfigServerPort);
    case groups::kDatabase: {
        bool healthy = false;
        try {
            healthy = DatabaseHealthy();
        } catch (...) {
            healthy = false;
        }
        // Every database check also records the global database state: Connected on success,
        // otherwise NotTried.
        SetDatabaseState(healthy ? DatabaseState::Connected : DatabaseState::NotTried);
        return healthy;
    }
    default:
        // A bit with no check counts as healthy.
        return true;
    }
}

bool ServiceGroups::CheckGroupHealth(unsigned mask) {
    try {
        // Groups are checked in this fixed order and the first unhealthy one ends the loop. With
        // kIM and kDatabase both set and IM failing, the database state is not updated.
        for (unsigned bit : {groups::kIM, groups::kFileArk, groups::kOffline, groups::kP2P, groups::kWeb,
                             groups::kConfigServer, groups::kDatabase})
            if ((mask & bit) && !BitHealthy(bit))
                return false;
        return true;
    } catch (...) {
        return false;
    }
}

unsigned ServiceGroups::RunningGroupMask(unsigned mask) {
    unsigned running = 0;
    for (unsigned bit = 0x01; bit <= 0x80; bit <<= 1) {
        if (!(mask & bit))
            continue;
        // An exception for one bit only leaves that bit clear in the result.
        try {
            if (control_.IsServiceRunning(Name(FindServiceByBit(bit)->name)))
                running |= bit;
        } catch (...) {
        }
    }
    return running;
}

} // namespace core
