/*
 * Drives the database settings dialog: OnShow loads the stored connection fields, and Save checks
 * and tests them, stores them, regenerates every component file that carries the database address
 * and restarts the affected services and processes. The view is shared state that the UI reads.
 * Tip and the final close call `changed` so that the UI can redraw between the long steps. The
 * hooks let the console sign out, refresh the header and the status page, and replace the waiting.
 */
#include "core/deploy/DbSettingsController.h"

#include "core/config/ConfigStore.h"
#include "core/db/DatabaseAccess.h"
#include "core/deploy/ComponentWriters.h"
#include "core/deploy/ServiceRegistry.h"
#include "core/deploy/XmlWriters.h"
#include "core/integrations/MsgMonitor.h"
#include "platform/Processes.h"

#include <thread>

namespace core {

namespace t = wizard_texts;

DbSettingsController::DbSettingsController(Prompter& prompter, DatabaseAccess& db, ServiceGroups& groups,
                                           DbSettingsHooks hooks)
    : prompter_(prompter), db_(db), groups_(groups), hooks_(std::move(hooks)) {
    // Without a caller-supplied pause the controller really sleeps. Save can therefore call
    // `hooks_.pause` unconditionally.
    if (!hooks_.pause)
        hooks_.pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

// The tip from an earlier save is cleared, so the reopened dialog starts without a status line.
void DbSettingsController::OnShow() {
    view_.fields.ip = ReadConfig(cfg::DbIp);
    view_.fields.port = ReadConfig(cfg::DbPort);
    view_.fields.user = ReadConfig(cfg::DbUserName);
    view_.fields.password = ReadConfig(cfg::DbPsw);
    view_.tip.clear();
}

// Every progress text is followed by `changed`, so the UI can show it before the blocking restart
// that follows.
void DbSettingsController::Tip(const std::string& text) {
    view_.tip = text;
    if (changed)
        changed();
}

// Each failure stops at its step. Files written by earlier steps stay written.
bool DbSettingsController::Save() {
    DbFieldCheck check = CheckDbFields(view_.fields);
    if (!check.text.empty()) {
        view_.focus = check.field;
        prompter_.Error(check.text);
        return false;
    }
    // The guard's destructor turns Save back on at every return and on an exception. Only the path
    // that closes the dialog leaves it enabled behind a closed view.
    view_.saveEnabled = false;
    struct Enable {
        DbSettingsView& v;
        ~Enable() { v.saveEnabled = true; }
    } enable{view_};
    // A snapshot of the fields is taken, so the test and every write use the same values.
    const DbFields f = view_.fields;
    // The connection is tested before anything is stored, so wrong credentials leave all
    // configuration untouched.
    if (!db_.TestConnection(f.ip, f.user, f.password, f.port, "")) {
        prompter_.Error(t::kConnectionError);
        return false;
    }
    Tip(dbsettings_texts::kSaving);
    // The `||` chain stops at the first failure. If SaveDbConfig fails, for example, the Mysql IP
    // and port are not written.
    if (!SaveDbConfig(f.ip, f.port, f.user, f.password) || !WriteConfig(cfg::MysqlIp, f.ip) ||
        !WriteConfig(cfg::MysqlPort, f.port)) {
        prompter_.Error(t::kDbSaveFailed);
        return false;
    }
    if (!WriteFromTemplate("IMServerCfg.inf")) {
        prompter_.Error(dbsettings_texts::kIMServerCfgFailed);
        return false;
    }
    if (!WriteJabberConfig()) {
        prompter_.Error(t::kJabberConfigFailed);
        return false;
    }
    // These two results are ignored, and Save goes on whatever they return.
    WriteMsgMonitorSwitch();
    WriteMsgMonitorDb();
    // The lambdas capture nothing, so they convert to plain function pointers. The table runs in
    // order and its first failure shows that writer's message.
    struct Writer {
        bool (*write)();
        const char* failure;
    };
    const Writer writers[] = {
        {[] { return WriteFtpServerConfig(std::string(services::kFileArkServer)); }, t::kFileArkConfigFailed},
        {[] { return WriteFtpServerConfig(std::string(services::kOfflineServer)); }, t::kOfflineConfigFailed},
        {[] { return WriteFromTemplate("config.php"); }, t::kXmsConfigFailed},
        {[] { return WriteUcAppConfig("database.php"); }, t::kUcDatabaseFailed},
        {[] { return WriteNoticeAppConfig("database.php"); }, t::kNoticeDatabaseFailed},
    };
    for (const Writer& w : writers) {
        if (!w.write()) {
            prompter_.Error(w.failure);
            return false;
        }
    }
    ServiceControl& control = groups_.Control();
    Tip(dbsettings_texts::kRestartingFileArk);
    // Both servers are stopped before either is started. Results and timeouts of the service calls
    // are not checked.
    for (std::string_view name : {services::kFileArkServer, services::kOfflineServer})
        control.StartOrStopService(std::string(name), false, kWaitSeconds);
    for (std::string_view name : {services::kFileArkServer, services::kOfflineServer})
        control.StartOrStopService(std::string(name), true, kWaitSeconds);
    Tip(dbsettings_texts::kRestartingConfigServer);
    control.StartOrStopService(std::string(services::kConfigServer), false, kWaitSeconds);
    control.StartOrStopService(std::string(services::kConfigServer), true, kWaitSeconds);
    Tip(dbsettings_texts::kRestartingIM);
    // The IM server is ended as a process rather than through service control. App.ini is written
    // only after a 500 ms pause.
    platform::KillProcessByName(std::string(services::kIMServerProcess));
    hooks_.pause(500);
    WriteFromTemplate("App.ini");
    Tip(dbsettings_texts::kRestartingSms);
    control.StartOrStopService(std::string(services::kSmsServer), false, kWaitSeconds);
    groups_.StartSmsService();
    // A failed reconnect is swallowed, so the save still counts as done.
    try {
        db_.ReconnectAll();
    } catch (...) {
    }
    if (hooks_.signOutAndRefreshHeader)
        hooks_.signOutAndRefreshHeader();
    // The view is marked closed and announced before the status page refresh runs.
    view_.closed = true;
    if (changed)
        changed();
    if (hooks_.refreshStatusPage)
        hooks_.refreshStatusPage();
    return true;
}

} // namespace core
