#pragma once
// The low-level service operations every part of the console uses: exists, running, start or stop
// with a polled wait, and the scripts of the installation.

#include "platform/Clock.h"
#include "platform/ServiceManager.h"

#include <memory>
#include <string>

namespace core {

// The service manager chosen by IMConfigMgr.ini [Services] Backend: "systemd", else the local
// supervisor with its state folder in the installation.
std::unique_ptr<platform::ServiceManager>
MakeServiceManager(platform::Clock& clock = platform::SystemClock());

// The local supervisor's state folder in the installation, ending with '/'.
std::string ServiceStateFolder();

class ServiceControl {
public:
    ServiceControl(platform::ServiceManager& manager, platform::Clock& clock)
        : manager_(manager), clock_(clock) {}

    // True when the service is declared and can be controlled.
    bool ServiceExists(const std::string& name);
    // True only when the service's state is running.
    bool IsServiceRunning(const std::string& name);
    // Asks for the start (flag true) or the stop of the service when it is stopped (running), then polls
    // once a second, at most `waitSeconds` times, until it has reached the target state. False when the
    // service cannot be asked or the request is refused; true otherwise, also when the wait ran out.
    bool StartOrStopService(const std::string& name, bool start, int waitSeconds);

    platform::ServiceManager& Manager() { return manager_; }
    platform::Clock& Clock() { return clock_; }

private:
    platform::ServiceManager& manager_;
    platform::Clock& clock_;
};

// The same operations on a service manager made afresh from the settings, with the real clock.
bool ServiceExists(const std::string& name);
bool IsServiceRunning(const std::string& name);
bool StartOrStopService(const std::string& name, bool start, int waitSeconds);

// A script of dbscript/ run with platform::RunScriptAndWait.
bool RunDbScript(const std::string& file);

} // namespace core
