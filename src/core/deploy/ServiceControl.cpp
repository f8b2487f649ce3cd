/*
 * Wraps a platform ServiceManager with queries that never throw, a start or stop that polls until
 * the target state, and the choice of manager from the settings. Each free function builds a fresh
 * manager and ServiceControl per call with the system clock. RunDbScript runs a script with
 * dbscript/ as the folder argument.
 */
#include "core/deploy/ServiceControl.h"

#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "platform/MessagePump.h"
#include "platform/Scripts.h"

namespace core {
namespace {

constexpr std::string_view kServiceStateFolder = "services/";
constexpr std::string_view kDbScriptFolder = "dbscript/";

int StopGraceSeconds() {
    try {
        // A negative value is clamped to 0, so "-5" gives 0. Text that stoi rejects, such as
        // "abc", falls back to the key's default.
        int seconds = std::stoi(ReadConfigOrDefault(cfg::ServiceStopGraceSeconds));
        return seconds >= 0 ? seconds : 0;
    } catch (...) {
        return std::stoi(std::string(cfg::ServiceStopGraceSeconds.defaultValue));
    }
}

} // namespace

std::string ServiceStateFolder() {
    return WithTrailingSlash(InstallPath(kServiceStateFolder));
}

std::unique_ptr<platform::ServiceManager> MakeServiceManager(platform::Clock& clock) {
    // Only the exact text "systemd" selects it; any other value gives the local supervisor.
    if (ReadConfigOrDefault(cfg::ServiceBackend) == "systemd")
        return platform::MakeSystemdServiceManager();
    return platform::MakeLocalServiceManager(ServiceStateFolder(), StopGraceSeconds(), clock);
}

bool ServiceControl::ServiceExists(const std::string& name) {
    try {
        return manager_.Exists(name);
    } catch (...) {
        return false;
    }
}

bool ServiceControl::IsServiceRunning(const std::string& name) {
    try {
        return manager_.QueryState(name) == platform::ServiceState::Running;
    } catch (...) {
        return false;
    }
}

bool ServiceControl::StartOrStopService(const std::string& name, bool start, int waitSeconds) {
    try {
        using platform::ServiceState;
        auto state = manager_.QueryState(name);
        // No answer about the state means the service cannot be controlled, so the result is
        // false.
        if (!state)
            return false;
        const ServiceState target = start ? ServiceState::Running : ServiceState::Stopped;
        // A request is made only from the opposite settled state. In any other state no request is
        // made and the code only waits.
        if (start && *state == ServiceState::Stopped && !manager_.RequestStart(name))
            return false;
        if (!start && *state == ServiceState::Running && !manager_.RequestStop(name))
            return false;
        // Each pass sleeps one second, re-queries the state and processes pending messages. A
        // failed query leaves an empty state, which never equals the target. With waitSeconds 30
        // this gives at most 30 polls, about 30 seconds.
        for (int polls = 0; polls < waitSeconds && state != target; ++polls) {
            clock_.Sleep(std::chrono::milliseconds(1000));
            state = manager_.QueryState(name);
            platform::ProcessPendingMessages();
        }
        // Reaching the target is not required for true; callers check the state themselves.
        return true;
    } catch (...) {
        return false;
    }
}

bool ServiceExists(const std::string& name) {
    auto manager = MakeServiceManager();
    return ServiceControl(*manager, platform::SystemClock()).ServiceExists(name);
}

bool IsServiceRunning(const std::string& name) {
    auto manager = MakeServiceManager();
    return ServiceControl(*manager, platform::SystemClock()).IsServiceRunning(name);
}

bool StartOrStopService(const std::string& name, bool start, int waitSeconds) {
    auto manager = MakeServiceManager();
    return ServiceControl(*manager, platform::SystemClock()).StartOrStopService(name, start, waitSeconds);
}

bool RunDbScript(const std::string& file) {
    return platform::RunScriptAndWait(file, WithTrailingSlash(InstallPath(kDbScriptFolder)));
}

} // namespace core
