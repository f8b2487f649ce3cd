#pragma once
// A database factory on the shared MySQL connection: connecting selects its database.

#include "core/db/TBaseDBFac.h"
#include "core/db/TConfigDB.h"
#include "core/db/TDataModule1.h"
#include "core/db/TMySqlExecute.h"
#include "core/db/TMySqlText.h"

namespace core {

// The databases of the suite.
inline constexpr const char* kDirectoryDatabase = "zorb5";
inline constexpr const char* kIMDatabase = "nimbradb";
inline constexpr const char* kSmsDatabase = "smsdb";

class TMySqlDBFac : public TBaseDBFac {
public:
    // Creates the catalogue and the executor (logging to `logFileName`) on the module's shared query.
    TMySqlDBFac(TDataModule1& module, const TConfigDB& config, const std::string& logFileName);

    // Connected already: switches the connection's current database to this factory's (no new
    // login; a session the server ended is renewed). Otherwise logs in with the server, port, user
    // and password of the configuration and this database. Sets the database state to 1, or on any
    // error to 2 (the error goes to the debug trace) and returns false.
    bool Connect() override;
    bool Disconnect() override;

    TMySqlText& Sql() const { return static_cast<TMySqlText&>(*sqlText_); }
    TMySqlExecute& Exec() const { return static_cast<TMySqlExecute&>(*sqlExecute_); }

private:
    TDataModule1& module_;
    const TConfigDB& config_;
};

// Sends a line to the debug trace (stderr when IMCFG_DEBUG_TRACE is set; nothing otherwise).
void DebugTrace(const std::string& text);

} // namespace core
