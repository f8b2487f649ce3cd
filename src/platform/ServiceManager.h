#pragma once
// The machine's service manager as the console needs it: does a service exist, what state is it in,
// start it, stop it. Two back ends: our own local supervisor and systemd.

#include "platform/Clock.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

enum class ServiceState { Stopped, Running, StartPending, StopPending };

const char* ServiceStateName(ServiceState state); // "stopped", "running", "start-pending", "stop-pending"

class ServiceManager {
public:
    virtual ~ServiceManager() = default;
    // True when the service is declared and can be controlled.
    virtual bool Exists(const std::string& name) = 0;
    // Current state; nothing when the service is missing or the manager cannot be asked.
    virtual std::optional<ServiceState> QueryState(const std::string& name) = 0;
    // Asks for a start or a stop without waiting for it to complete. False when refused.
    virtual bool RequestStart(const std::string& name) = 0;
    virtual bool RequestStop(const std::string& name) = 0;
};

// The supervisor of our own: services declared in `stateFolder`/<name>/service.conf (see
// LocalServiceManager.h). A stop that the program has not obeyed after `stopGraceSeconds` (measured
// on `clock`) is forced.
std::unique_ptr<ServiceManager> MakeLocalServiceManager(const std::string& stateFolder, int stopGraceSeconds,
                                                        Clock& clock = SystemClock());

// systemctl on PATH, unit name = service name.
std::unique_ptr<ServiceManager> MakeSystemdServiceManager();

} // namespace platform
