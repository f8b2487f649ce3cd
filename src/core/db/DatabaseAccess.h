#pragma once
// The console's database access for the run: connection, DBConfig.db, the three factories, readers.

#include "core/db/TConfigDB.h"
#include "core/db/TDataModule1.h"
#include "core/db/TEntity.h"
#include "core/db/TMySqlDBFac.h"

#include <string>

namespace core {

class DatabaseAccess {
public:
    // Creates the components; the executors log to the installation folder's KVDebug.log. Nothing
    // connects here and the factories have no database name until ConfigureFactories.
    DatabaseAccess();
    ~DatabaseAccess();
    DatabaseAccess(const DatabaseAccess&) = delete;
    DatabaseAccess& operator=(const DatabaseAccess&) = delete;

    // Points the configuration at the installation's DBConfig.db and loads it, then names the
    // factories' databases: zorb5, nimbradb, smsdb.
    void ConfigureFactories();
    // ConfigureFactories, then Disconnect and Connect of the directory, IM and SMS factories in turn.
    // True when the last Connect (the SMS factory's) succeeded.
    bool ReconnectAll();

    // Credential test on the separate test connection: closes it, then logs in with the values (port
    // as text, 3310 when not a number; the database only when not empty). A successful test leaves
    // the test connection open. Any error gives false.
    bool TestConnection(const std::string& server, const std::string& user, const std::string& password,
                        const std::string& port, const std::string& database);

    TMySqlDBFac& Directory() { return directory_; } // zorb5
    TMySqlDBFac& IM() { return im_; }               // nimbradb
    TMySqlDBFac& Sms() { return sms_; }             // smsdb
    TEntity& Entity() { return entity_; }
    TConfigDB& ConfigDB() { return config_; }
    TDataModule1& Module() { return module_; }
    // The shared connection, for the transactions of multi-statement changes.
    MySqlConnection& Connection() { return module_.UniConn_MySql; }

private:
    TDataModule1 module_;
    TConfigDB config_;
    TMySqlDBFac directory_;
    TMySqlDBFac im_;
    TMySqlDBFac sms_;
    TEntity entity_;
};

// Writes the four connection values and the ODBC connection string into DBConfig.db and publishes
// its compressed copy for the web application (the folder is created when missing). False when
// either file cannot be written.
bool SaveDbConfig(const std::string& ip, const std::string& port, const std::string& dbUserName,
                  const std::string& dbPsw);

} // namespace core
