#pragma once
// The holder of the LDAP provider plug-in: loads LDAP/libLDAPCfgProvider.so once, keeps its interface
// and forwards the console's six calls and the completion of a synchronisation.

#include "core/integrations/IKV_LDAPCfgProviderIntf.h"

#include <functional>
#include <mutex>
#include <string>

namespace core {

inline constexpr const char* kLdapProviderFile = "LDAP/libLDAPCfgProvider.so";

class TKV_LDAPDLL {
public:
    TKV_LDAPDLL() = default;
    ~TKV_LDAPDLL();
    TKV_LDAPDLL(const TKV_LDAPDLL&) = delete;
    TKV_LDAPDLL& operator=(const TKV_LDAPDLL&) = delete;

    // Loads the library at `path` (default: the installation's plug-in) when the file exists, once.
    // True when it is loaded and exports CreateIntf.
    bool Load(const std::string& path = std::string());
    bool Loaded() const { return createIntf_ != nullptr; }
    // Why the last Load failed ("" when it did not).
    const std::string& LoadError() const { return loadError_; }

    // The handler called once per synchronisation with its success, possibly on the provider's thread.
    void SetSyncHandler(std::function<void(bool success)> handler);

    // A fresh interface replaces the kept one; the completion callback is registered before the
    // synchronisation starts, so that a quick end cannot be missed. False without a provider.
    bool StartSync(const std::string& adminAccount);
    // The automatic-synchronisation switch and schedule; without a provider the reads give false and
    // hour 0 and the writes do nothing. False when there was no interface to ask.
    bool GetAutoSync(bool& on);
    bool SetAutoSync(bool on);
    bool GetScheduleHour(int& hour);
    bool SetScheduleHour(int hour);
    // The provider's connection test with the saved settings.
    bool TestConnection(std::string& message);
    // Waits for the running synchronisation and gives its report. False without an interface.
    bool WaitForSync(std::string& message, int& departments, int& users);

private:
    static void SyncCompleted(void* context, bool success);
    // The kept interface, obtained from CreateIntf when none is kept yet (or always with `fresh`).
    ldapprovider::IKV_LDAPCfgProviderIntf* Interface(bool fresh);
    void ReleaseInterface();

    void* library_ = nullptr;
    ldapprovider::CreateIntfFunction createIntf_ = nullptr;
    ldapprovider::IKV_LDAPCfgProviderIntf* intf_ = nullptr;
    std::string loadError_;
    std::function<void(bool)> onSyncCompleted_;
    std::mutex callbackLock_;
};

} // namespace core
