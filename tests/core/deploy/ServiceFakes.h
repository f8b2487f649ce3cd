#pragma once
// Fakes of the service tests: a scripted service manager that records every request, and a clock
// that only counts its sleeps.

#include "platform/Clock.h"
#include "platform/ServiceManager.h"

#include <map>
#include <string>
#include <vector>

namespace deploytest {

class CountingClock final : public platform::Clock {
public:
    std::chrono::system_clock::time_point Now() const override { return now_; }
    void Sleep(std::chrono::milliseconds duration) override {
        sleeps.push_back(duration);
        now_ += duration;
    }
    std::vector<std::chrono::milliseconds> sleeps;

private:
    // Virtual time starts at the clock's epoch and moves only through Sleep.
    std::chrono::system_clock::time_point now_{};
};

class FakeServiceManager final : public platform::ServiceManager {
public:
    struct Service {
        platform::ServiceState state = platform::ServiceState::Stopped;
        bool acceptStart = true;
        bool acceptStop = true;
        // With 3, the third query after an accepted request returns the target state.
        int queriesToSettle = 0; // after a request: pending for this many queries, then the target
        bool neverSettles = false;
    };

    // On an existing name only the state is reset, and the flags set earlier are kept.
    Service& Add(const std::string& name, platform::ServiceState state = platform::ServiceState::Stopped) {
        services[name].state = state;
        return services[name];
    }

    bool Exists(const std::string& name) override { return services.count(name) > 0; }

    std::optional<platform::ServiceState> QueryState(const std::string& name) override {
        ++queries;
        auto it = services.find(name);
        if (it == services.end())
            return std::nullopt;
        Service& s = it->second;
        // A count of zero is never decremented. A service with neverSettles and queriesToSettle 0
        // therefore stays pending, even when the flag is cleared later.
        if (!s.neverSettles && pendingLeft_[name] > 0 && --pendingLeft_[name] == 0) {
            if (s.state == platform::ServiceState::StartPending)
                s.state = platform::ServiceState::Running;
            else if (s.state == platform::ServiceState::StopPending)
                s.state = platform::ServiceState::Stopped;
        }
        return s.state;
    }

    bool RequestStart(const std::string& name) override { return Request(name, true); }
    bool RequestStop(const std::string& name) override { return Request(name, false); }

    std::map<std::string, Service> services;
    std::vector<std::string> calls; // "start NAME" / "stop NAME"
    int queries = 0;

private:
    bool Request(const std::string& name, bool start) {
        // The call is logged before the lookup, so unknown or refused requests still show up in
        // calls.
        calls.push_back((start ? "start " : "stop ") + name);
        auto it = services.find(name);
        if (it == services.end() || !(start ? it->second.acceptStart : it->second.acceptStop))
            return false;
        Service& s = it->second;
        // Pending is entered only when settling was scripted. Otherwise the request takes effect
        // at once.
        if (s.queriesToSettle > 0 || s.neverSettles) {
            s.state = start ? platform::ServiceState::StartPending : platform::ServiceState::StopPending;
            pendingLeft_[name] = s.queriesToSettle;
        } else {
            s.state = start ? platform::ServiceState::Running : platform::ServiceState::Stopped;
        }
        return true;
    }

    std::map<std::string, int> pendingLeft_;
};

} // namespace deploytest
