#pragma once
// The LDAP synchronisation's run state and its completion: the box, the page's button, the reload.

#include <functional>
#include <string>

namespace core {

class TIMRoot;

namespace ldapsync_texts {
inline constexpr const char* kSucceeded = "LDAP同步成功";
inline constexpr const char* kFailed = "LDAP同步失败";
} // namespace ldapsync_texts

// True from the start of a synchronisation until its completion was handled.
bool LdapSyncRunning();
void SetLdapSyncRunning(bool running);
// Told (on the user-interface thread) whenever the run state changed; one listener, the LDAP page.
void SetLdapSyncListener(std::function<void()> listener);

// The completion on the user-interface thread: "LDAP同步成功" or "LDAP同步失败" ("提示", OK), the run
// state cleared (the page's "立刻同步" comes back), then the web organisation page reloaded.
void LdapSyncFinished(TIMRoot& root, bool success);

} // namespace core
