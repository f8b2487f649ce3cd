#pragma once
// Registry-wide and group operations over the suite's services: install what is missing, start all,
// stop all, start or stop one status-page row, check whether a row really answers, which services run.

#include "core/config/ConfigCatalogue.h"
#include "core/deploy/ServiceControl.h"
#include "core/deploy/ServiceRegistry.h"

#include <functional>
#include <string>
#include <vector>

namespace core {

// What the health checks ask of the network and the database; replaceable in tests.
struct HealthProbes {
    std::function<bool(const std::string& host, int port)> canConnect;
    std::function<std::vector<std::string>()> localIPs;
    // A connection test with the database settings stored in DBConfig.db.
    std::function<bool()> testDatabaseConnection;
};

// The real probes: TCP connect (5000 ms), this machine's IPv4 addresses, the database connection test.
HealthProbes DefaultHealthProbes();

// A port of ClientConfig.db: the catalogue default when the stored value is empty or not a whole
// number; a number outside the port range is returned as it is (a probe of it fails).
int ConfiguredPort(const cfg::ConfigKey& key);

class ServiceGroups {
public:
    ServiceGroups(ServiceControl& control, HealthProbes probes);

    bool InstallMissingServices();
    bool StartAllServices();
    bool StartAllServicesButSms();
    // Every service but the database, which this never stops.
    bool StopAllServices();
    bool StartSmsService();
    bool EnsureServiceStarted(const std::string& name);
    bool InstallMysqlService();

    // Starts or stops the services of the mask's bits in ascending order (30 s each); false at the
    // first one that fails.
    bool StartStopGroup(unsigned mask, bool start);
    // The health conditions of the mask's bits in the order 0x04, 0x10, 0x20, 0x40, 0x02, 0x08, 0x01;
    // false at the first that fails. The database bit's outcome is also the process's database state.
    bool CheckGroupHealth(unsigned mask);
    // The bits of the mask whose service is running.
    unsigned RunningGroupMask(unsigned mask);

    // The install script of a registry service, run in its folder, when the service does not exist.
    bool InstallIfMissing(const ServiceEntry& entry);
    // True when the TCP probe reaches the address and port of the two ClientConfig.db keys.
    bool ProbeEndpoint(const cfg::ConfigKey& ipKey, const cfg::ConfigKey& portKey);

    ServiceControl& Control() { return control_; }
    const HealthProbes& Probes() const { return probes_; }

private:
    bool StartAll(bool withSms);
    bool BitHealthy(unsigned bit);
    bool DatabaseHealthy();

    ServiceControl& control_;
    HealthProbes probes_;
};

} // namespace core
