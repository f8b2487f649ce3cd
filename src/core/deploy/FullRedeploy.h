#pragma once
// The redeployment after an overwrite installation: the previous installation's configuration is
// merged back, every component file regenerated and the services reinstalled and restarted.

#include <functional>
#include <string>

namespace core {

class DatabaseAccess;
class ServiceGroups;

// What the person sees while the redeployment runs: the progress window, or lines on a terminal.
class RedeployProgress {
public:
    virtual ~RedeployProgress() = default;
    // Shown before the first step and brought to the front.
    virtual void Show() {}
    // After each step: its name and outcome ("ok", "failed", "skipped").
    virtual void StepDone(const std::string& step, const std::string& outcome) {
        (void)step;
        (void)outcome;
    }
    virtual void Close() {}
};

struct RedeployContext {
    ServiceGroups& services;
    DatabaseAccess& db;
    RedeployProgress& progress;
    // Reloads the in-memory LDAP settings after ldap.ini came back from ldapback.ini (may be empty).
    std::function<void()> reloadLdapSettings;
};

// True when both DBConfig.db and ClientConfig.db are in backup/ (the installer left them there).
bool RedeployPending();

// Runs the redeployment when it is pending; does nothing at all otherwise (not even the progress
// window). A group of guarded steps ends at its first failure and the sequence goes on after it.
// True when it ran.
bool FullRedeploy(RedeployContext& context);

} // namespace core
