// The systemd back end: every question and request goes to systemctl, unit name = service name.

#include "platform/Scripts.h"
#include "platform/ServiceManager.h"

namespace platform {
namespace {

// A unit name that systemctl cannot read as an option or a path.
bool ValidUnitName(const std::string& name) {
    if (name.empty() || name[0] == '-' || name.find('/') != std::string::npos)
        return false;
    // Every byte at or below space, tab and newline included, makes the name invalid; bytes above
    // 0x7F pass.
    for (char c : name)
        if (static_cast<unsigned char>(c) <= ' ')
            return false;
    return true;
}

// Only trailing newlines, carriage returns and spaces are removed; leading whitespace is kept.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

class SystemdServiceManager final : public ServiceManager {
public:
    bool Exists(const std::string& name) override {
        if (!ValidUnitName(name))
            return false;
        auto out = RunProgram({"systemctl", "show", "--property=LoadState", "--value", name});
        // systemctl show exits 0 even for an unknown unit, reporting a LoadState such as
        // "not-found", so only the exact text "loaded" counts.
        return out && out->exitCode == 0 && Trimmed(out->out) == "loaded";
    }

    std::optional<ServiceState> QueryState(const std::string& name) override {
        // Each query runs systemctl twice, first for the load state and then for the active state.
        if (!Exists(name))
            return std::nullopt;
        auto out = RunProgram({"systemctl", "show", "--property=ActiveState", "--value", name});
        if (!out || out->exitCode != 0)
            return std::nullopt;
        std::string state = Trimmed(out->out);
        // "reloading" counts as running and "failed" as stopped; any active state not listed here
        // gives nothing.
        if (state == "active" || state == "reloading")
            return ServiceState::Running;
        if (state == "activating")
            return ServiceState::StartPending;
        if (state == "deactivating")
            return ServiceState::StopPending;
        if (state == "inactive" || state == "failed")
            return ServiceState::Stopped;
        return std::nullopt;
    }

    bool RequestStart(const std::string& name) override { return Request("start", name); }
    bool RequestStop(const std::string& name) override { return Request("stop", name); }

private:
    // --no-block: the request is queued and the caller polls for the outcome.
    static bool Request(const char* verb, const std::string& name) {
        if (!ValidUnitName(name))
            return false;
        auto out = RunProgram({"systemctl", verb, "--no-block", name});
        // Success means systemctl accepted and queued the job, not that the unit has started or
        // stopped.
        return out && out->exitCode == 0;
    }
};

} // namespace

std::unique_ptr<ServiceManager> MakeSystemdServiceManager() {
    return std::make_unique<SystemdServiceManager>();
}

} // namespace platform
