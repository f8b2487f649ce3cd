/*
 * Holds the process-wide sync flag and its single listener in function-local statics.
 * `LdapSyncFinished` shows the result, clears the flag and then reloads the web organisation page.
 */
#include "core/integrations/LdapSync.h"

#include "core/app/TIMRoot.h"

namespace core {
namespace {

bool& Running() {
    static bool running = false;
    return running;
}

std::function<void()>& Listener() {
    static std::function<void()> listener;
    return listener;
}

} // namespace

bool LdapSyncRunning() {
    return Running();
}

void SetLdapSyncRunning(bool running) {
    Running() = running;
    // The listener is called on every set, even when the value does not change.
    if (Listener())
        Listener()();
}

void SetLdapSyncListener(std::function<void()> listener) {
    Listener() = std::move(listener);
}

void LdapSyncFinished(TIMRoot& root, bool success) {
    root.GetPrompter().Show({prompt_titles::kInformation,
                             success ? ldapsync_texts::kSucceeded : ldapsync_texts::kFailed,
                             PromptIcon::Information, PromptButtons::Ok, PromptAnswer::Ok});
    // The flag is cleared only after the result prompt has been shown.
    SetLdapSyncRunning(false);
    root.ReloadWebOrganisationPage();
}

} // namespace core
