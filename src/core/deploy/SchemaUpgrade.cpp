/*
 * Regenerates the database scripts from templates and runs them from dbscript/. After a successful
 * upgrade run, the new system version is recorded as the old one. PrepareAndRun is the shared
 * write-then-run step, and RunAndRecord adds the version bookkeeping.
 */
#include "core/deploy/SchemaUpgrade.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/db/DatabaseAccess.h"
#include "core/deploy/ComponentWriters.h"
#include "core/deploy/ServiceControl.h"

namespace core {
namespace {

constexpr const char* kUpgradeScript = "UpdateSQLScript.bat";
constexpr const char* kReviewlessScript = "UpdateSQLNotRunByReview.bat";

bool PrepareAndRun(const char* script) {
    // The && short-circuits, so the script is not run when writing it from its template fails.
    return WriteFromTemplate(script) && RunDbScript(script);
}

bool RunAndRecord(const std::string& newVersion) {
    if (!PrepareAndRun(kUpgradeScript))
        return false;
    // The version is recorded only when RunDbScript reported true.
    WriteConfig(cfg::OldSysVer, newVersion);
    return true;
}

} // namespace

bool RunSchemaUpgrade(DatabaseAccess& db) {
    try {
        // The version is read before the tests, so the recorded value is the one present at the
        // start.
        std::string newVersion = ReadConfig(cfg::NewSysVer);
        db.ConfigureFactories();
        const TConfigDB& c = db.ConfigDB();
        // Both connections are tested before either result is checked, so both tests always run.
        bool directory = db.TestConnection(c.IP, c.DBUserName, c.DBPsw, c.Port, kDirectoryDatabase);
        bool im = db.TestConnection(c.IP, c.DBUserName, c.DBPsw, c.Port, kIMDatabase);
        if (!directory || !im)
            return false;
        return RunAndRecord(newVersion);
    } catch (...) {
        return false;
    }
}

bool RunSchemaUpgrade() {
    DatabaseAccess db;
    return RunSchemaUpgrade(db);
}

bool RunSchemaUpgradeScript() {
    try {
        return RunAndRecord(ReadConfig(cfg::NewSysVer));
    } catch (...) {
        return false;
    }
}

bool RunReviewlessScript() {
    try {
        return PrepareAndRun(kReviewlessScript);
    } catch (...) {
        return false;
    }
}

} // namespace core
