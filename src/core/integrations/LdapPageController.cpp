/*
 * Backs the LDAP page: `view_` holds what the page shows, and `changed` tells the interface to
 * redraw. `OnShow` fills the view from the in-memory settings, the [columns] of ldap.ini and the
 * provider library. `Save` validates and trims the entries, writes ldap.php, ldap.ini and the
 * switch files, then restarts the configuration service and passes the schedule to the provider.
 * `SyncNow` sets the process-wide sync flag before starting the provider, and `LdapSyncFinished`
 * clears it again.
 */
#include "core/integrations/LdapPageController.h"

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/deploy/ComponentWriters.h"
#include "core/deploy/ServiceRegistry.h"
#include "core/integrations/LdapPhp.h"
#include "core/integrations/LdapSync.h"
#include "core/integrations/TKV_LDAPDLL.h"
#include "core/integrations/WebLinks.h"
#include "core/util/TextUtil.h"

#include <chrono>
#include <exception>

namespace core {

using namespace ldap_texts;

namespace {

std::string Trimmed(const std::string& text) {
    return std::string(TrimBlanks(text));
}

// Only the six text fields are trimmed; `secure` is copied unchanged.
TLDAPInfo TrimmedEntries(const TLDAPInfo& in) {
    TLDAPInfo out = in;
    for (std::string* field :
         {&out.server, &out.port, &out.baseDn, &out.filter, &out.adminDn, &out.adminPassword})
        *field = Trimmed(*field);
    return out;
}

} // namespace

// The nine-digit cap keeps `stol` inside the range of `long`. For example, " 389 " is valid, while
// "0", "-1" and "38a" are not.
bool IsValidLdapPort(const std::string& port) {
    std::string p = Trimmed(port);
    if (p.empty() || p.size() > 9)
        return false;
    for (char c : p)
        if (c < '0' || c > '9')
            return false;
    return std::stol(p) > 0;
}

LdapPageController::LdapPageController(TIMRoot& root, ServiceControl& services, TKV_LDAPDLL& library)
    : root_(root), services_(services), library_(library) {
    // Loads the stored settings and makes sure [columns] exists before the first `OnShow` reads
    // them. The result is not checked.
    PrepareLdapFiles();
}

void LdapPageController::Notify() {
    if (changed)
        changed();
}

bool LdapPageController::SyncEnabled() const {
    // The button is disabled while any synchronisation runs or while this page is saving.
    return !LdapSyncRunning() && !view_.busy;
}

void LdapPageController::OnShow() {
    view_.authEnabled = LdapAuthEnabled();
    view_.entriesEnabled = view_.authEnabled;
    view_.entries = CurrentLdapInfo();
    view_.grid.clear();
    for (const auto& [key, attribute] : ReadLdapColumns())
        view_.grid.emplace_back(LdapColumnLabel(key), attribute);
    try {
        int hour = 0;
        library_.GetScheduleHour(hour);
        // An hour outside 0..23 is shown as 0. If the provider throws, `scheduleHour` keeps its
        // previous value and only `autoSync` is reset.
        view_.scheduleHour = hour >= 0 && hour <= 23 ? hour : 0;
        bool on = false;
        library_.GetAutoSync(on);
        view_.autoSync = on;
    } catch (const std::exception&) {
        view_.autoSync = false;
    }
    // Tab, errors and status are reset on every show, so `Reset` discards unsaved edits.
    view_.tab = 0;
    view_.errorField = LdapField::None;
    view_.errorText.clear();
    view_.status.clear();
    Notify();
}

void LdapPageController::SetAuthEnabled(bool on) {
    view_.authEnabled = on;
    view_.entriesEnabled = on;
    Notify();
}

LdapField LdapPageController::Validate(std::string& message) const {
    TLDAPInfo e = TrimmedEntries(view_.entries);
    struct Check {
        bool failed;
        LdapField field;
        const char* text;
    };
    // The checks run in this order and the first failure wins. For example, an empty server
    // together with a bad port reports only the server.
    const Check checks[] = {{e.server.empty(), LdapField::Server, kNoServer},
                            {!IsValidLdapPort(e.port), LdapField::Port, kNoPort},
                            {e.baseDn.empty(), LdapField::BaseDn, kNoBaseDn},
                            {e.filter.empty(), LdapField::Filter, kNoFilter},
                            {e.adminDn.empty(), LdapField::AdminDn, kNoAdminDn},
                            {e.adminPassword.empty(), LdapField::Password, kNoPassword}};
    for (const Check& c : checks) {
        if (c.failed) {
            message = c.text;
            return c.field;
        }
    }
    return LdapField::None;
}

void LdapPageController::SetBusy(bool busy, const std::string& status) {
    view_.busy = busy;
    view_.status = status;
    Notify();
}

bool LdapPageController::Save() {
    view_.errorField = LdapField::None;
    view_.errorText.clear();
    bool auth = view_.authEnabled;
    // With authentication off, validation is skipped, so incomplete settings can still be saved.
    if (auth) {
        view_.errorField = Validate(view_.errorText);
        if (view_.errorField != LdapField::None) {
            Notify();
            return false;
        }
    }
    TLDAPInfo entries = TrimmedEntries(view_.entries);
    int hour = view_.scheduleHour;
    bool autoSync = view_.autoSync;
    // `SetBusy` notifies the interface, so the status text shows during the blocking steps below.
    SetBusy(true, kSaving);
    bool saved = false;
    try {
        if (WriteLdapPhp(entries)) {
            // The in-memory settings take the new values as soon as ldap.php is written, even if a
            // later file fails.
            CurrentLdapInfo() = entries;
            // ldap.php is written; the files that follow must all be written for a success.
            saved = WriteLdapIni(entries, auth);
            // Each write runs before `&& saved`, so every file is still written after an earlier
            // failure.
            saved = WriteLdapAuthSwitch(auth) && saved;
            saved = WriteUcAppConfig("config.php") && saved;
            SetBusy(true, kRestarting);
            services_.Clock().Sleep(std::chrono::milliseconds(1000));
            std::string configServer(services::kConfigServer);
            // The configuration service is stopped and then started. Neither result affects
            // `saved`.
            services_.StartOrStopService(configServer, false, kWaitSeconds);
            services_.StartOrStopService(configServer, true, kWaitSeconds);
            try {
                library_.SetScheduleHour(hour);
                library_.SetAutoSync(autoSync);
            } catch (const std::exception&) {
                // The provider keeps its previous schedule.
            }
            root_.ReloadWebOrganisationPage();
        }
    } catch (const std::exception&) {
        saved = false;
    }
    if (saved)
        root_.GetPrompter().Information(kSaved);
    else
        root_.GetPrompter().Show({prompt_titles::kInformation, kSaveFailed, PromptIcon::Warning});
    // `busy` is cleared before `OnShow`, which re-reads everything and notifies the interface.
    view_.busy = false;
    OnShow();
    return saved;
}

// Maps each shown label back to its key, writes [columns], then rewrites ldap.php because it
// carries a key_col value for each column. Because of the `&&`, ldap.php is left alone when the
// columns cannot be written. Afterwards the grid is reloaded from the file.
bool LdapPageController::SaveColumns() {
    std::vector<std::pair<std::string, std::string>> columns;
    for (const auto& [label, attribute] : view_.grid)
        columns.emplace_back(LdapColumnKey(label), attribute);
    bool saved = WriteLdapColumns(columns) && WriteLdapPhp(CurrentLdapInfo());
    if (saved)
        root_.GetPrompter().Information(kSaved);
    else
        root_.GetPrompter().Show({prompt_titles::kInformation, kSaveFailed, PromptIcon::Warning});
    view_.grid.clear();
    for (const auto& [key, attribute] : ReadLdapColumns())
        view_.grid.emplace_back(LdapColumnLabel(key), attribute);
    Notify();
    return saved;
}

bool LdapPageController::SyncNow() {
    if (!SyncEnabled())
        return false;
    if (!root_.GetPrompter().Ask(prompt_titles::kInformation, kSyncQuestion, PromptButtons::OkCancel,
                                 PromptAnswer::Ok, PromptIcon::Warning))
        return false;
    // The flag is set before the provider starts, so the button is already disabled when the
    // provider reports completion.
    SetLdapSyncRunning(true);
    Notify();
    if (library_.StartSync(CurrentSignIn().adminLoginName))
        return true;
    // Without a provider no completion would ever come: the button stays usable.
    SetLdapSyncRunning(false);
    Notify();
    return false;
}

void LdapPageController::OpenIntroduction() {
    OpenHelpLink(kIntroductionPath);
}

} // namespace core
