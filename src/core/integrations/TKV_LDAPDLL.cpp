/*
 * Wraps the LDAP provider plug-in. Load opens the shared library once and looks up its CreateIntf
 * entry, Interface creates or reuses the provider object, and the public calls forward to that
 * object. StartSync always takes a fresh interface and registers the static SyncCompleted, with
 * this object as context. The provider then calls SyncCompleted, which passes the result to the
 * handler set by SetSyncHandler. WaitForSync uses the kept interface directly, so it only works
 * after an earlier call has created one.
 */
#include "core/integrations/TKV_LDAPDLL.h"

#include "core/config/InstallFolder.h"
#include "platform/Files.h"

#include <cstring>
#include <dlfcn.h>

namespace core {

TKV_LDAPDLL::~TKV_LDAPDLL() {
    // The provider object is released before the library is closed, because its Release code lives
    // in that library.
    ReleaseInterface();
    if (library_)
        dlclose(library_);
}

bool TKV_LDAPDLL::Load(const std::string& path) {
    // A second call neither retries nor reloads: a library that opened without CreateIntf stays
    // open, and Load keeps returning false for it.
    if (library_)
        return Loaded();
    std::string file = path.empty() ? InstallPath(kLdapProviderFile) : path;
    loadError_.clear();
    if (!platform::FileExists(file)) {
        loadError_ = "no provider library at " + file;
        return false;
    }
    library_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        const char* error = dlerror();
        loadError_ = error ? error : "cannot load " + file;
        return false;
    }
    createIntf_ =
        reinterpret_cast<ldapprovider::CreateIntfFunction>(dlsym(library_, ldapprovider::kCreateIntfSymbol));
    if (!createIntf_)
        loadError_ = file + " does not export CreateIntf";
    return Loaded();
}

ldapprovider::IKV_LDAPCfgProviderIntf* TKV_LDAPDLL::Interface(bool fresh) {
    if (!createIntf_)
        return nullptr;
    if (intf_ && !fresh)
        return intf_;
    ldapprovider::IKV_LDAPCfgProviderIntf* created = nullptr;
    // A failed creation leaves the kept interface untouched, because ReleaseInterface only runs
    // after a success; the caller gets null here.
    if (!createIntf_(&created) || !created)
        return intf_ && !fresh ? intf_ : nullptr;
    ReleaseInterface();
    intf_ = created;
    return intf_;
}

void TKV_LDAPDLL::ReleaseInterface() {
    if (intf_) {
        intf_->Release();
        intf_ = nullptr;
    }
}

void TKV_LDAPDLL::SyncCompleted(void* context, bool success) {
    auto* self = static_cast<TKV_LDAPDLL*>(context);
    std::function<void(bool)> handler;
    {
        // The handler is copied under the lock and called outside it. So it can run on the
        // provider's thread while SetSyncHandler replaces it, and it can itself call
        // SetSyncHandler without a deadlock.
        std::lock_guard guard(self->callbackLock_);
        handler = self->onSyncCompleted_;
    }
    if (handler)
        handler(success);
}

void TKV_LDAPDLL::SetSyncHandler(std::function<void(bool)> handler) {
    std::lock_guard guard(callbackLock_);
    onSyncCompleted_ = std::move(handler);
}

bool TKV_LDAPDLL::StartSync(const std::string& adminAccount) {
    auto* intf = Interface(true);
    if (!intf)
        return false;
    intf->SetSyncCallback(&TKV_LDAPDLL::SyncCompleted, this);
    intf->StartSync(adminAccount.c_str());
    return true;
}

bool TKV_LDAPDLL::GetAutoSync(bool& on) {
    on = false;
    auto* intf = Interface(false);
    if (!intf)
        return false;
    on = intf->GetAutoSync();
    return true;
}

bool TKV_LDAPDLL::SetAutoSync(bool on) {
    auto* intf = Interface(false);
    if (!intf)
        return false;
    intf->SetAutoSync(on);
    return true;
}

bool TKV_LDAPDLL::GetScheduleHour(int& hour) {
    hour = 0;
    auto* intf = Interface(false);
    if (!intf)
        return false;
    ldapprovider::Schedule schedule;
    intf->GetSchedule(schedule);
    hour = schedule.hour;
    return true;
}

bool TKV_LDAPDLL::SetScheduleHour(int hour) {
    auto* intf = Interface(false);
    if (!intf)
        return false;
    ldapprovider::Schedule schedule;
    schedule.hour = hour;
    std::strncpy(schedule.period, "Day", sizeof schedule.period - 1);
    intf->SetSchedule(schedule);
    return true;
}

bool TKV_LDAPDLL::TestConnection(std::string& message) {
    auto* intf = Interface(false);
    if (!intf) {
        message = loadError_.empty() ? "no LDAP provider" : loadError_;
        return false;
    }
    // The zero-filled buffer makes the message empty when the provider writes nothing into it.
    char text[512] = {};
    bool ok = intf->TestConnection(text, sizeof text);
    message = text;
    return ok;
}

bool TKV_LDAPDLL::WaitForSync(std::string& message, int& departments, int& users) {
    departments = users = 0;
    if (!intf_)
        return false;
    intf_->WaitForSync();
    char text[512] = {};
    // The counts stay 0 when the provider leaves them as they are.
    intf_->GetLastSyncReport(text, sizeof text, departments, users);
    message = text;
    return true;
}

} // namespace core
