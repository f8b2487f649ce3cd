/*
 * Opens or reuses the module's shared MySQL connection for one database and records the outcome in
 * the process-wide database state. Connect either switches the database on a live connection or
 * logs in with the configuration's settings. Disconnect closes the query before the connection.
 * DebugTrace writes connect errors only when the environment variable is set.
 */
#include "core/db/TMySqlDBFac.h"

#include "core/app/ProcessState.h"

#include <cstdlib>
#include <iostream>

namespace core {

void DebugTrace(const std::string& text) {
    const char* on = std::getenv("IMCFG_DEBUG_TRACE");
    // An empty value counts as off, so IMCFG_DEBUG_TRACE= disables the trace.
    if (on && *on)
        std::cerr << text << '\n';
}

TMySqlDBFac::TMySqlDBFac(TDataModule1& module, const TConfigDB& config, const std::string& logFileName)
    : module_(module), config_(config) {
    // Sql() and Exec() static_cast these base pointers back to TMySqlText and TMySqlExecute. That
    // cast holds only because these exact types are created here.
    sqlText_ = std::make_unique<TMySqlText>();
    sqlExecute_ = std::make_unique<TMySqlExecute>(module.UniQuery_MySql, logFileName);
}

bool TMySqlDBFac::Connect() {
    MySqlConnection& conn = module_.UniConn_MySql;
    bool ok = false;
    if (conn.Connected()) {
        ok = conn.SelectDatabase(databaseName_);
    } else {
        // Starting from the module defaults means any connection setting not overridden below
        // keeps its default value.
        MySqlConnectParams params = module_.Defaults();
        params.host = config_.IP;
        params.user = config_.DBUserName;
        params.password = config_.DBPsw;
        params.port = MySqlPortOf(config_.Port);
        params.database = databaseName_;
        ok = conn.Open(params);
    }
    if (ok) {
        SetDatabaseState(DatabaseState::Connected);
        return true;
    }
    SetDatabaseState(DatabaseState::Failed);
    DebugTrace("Connect " + databaseName_ + ": " + conn.LastError());
    return false;
}

bool TMySqlDBFac::Disconnect() {
    // The query is closed first so that no open result outlives its connection.
    module_.UniQuery_MySql.Close();
    module_.UniConn_MySql.Close();
    return true;
}

} // namespace core
