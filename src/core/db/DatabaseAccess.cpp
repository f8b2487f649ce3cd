/*
 * Owns the data module and three MySQL factories, for the directory, IM and SMS databases, which
 * share one connection configuration. ConfigureFactories loads that configuration from the DB
 * configuration file and names each factory's database; it must run before connecting, and
 * ReconnectAll calls it first. TestConnection uses a separate test connection. SaveDbConfig writes
 * the connection values and the connection string built from them, then publishes the compressed
 * copy.
 */
#include "core/db/DatabaseAccess.h"

#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/config/InstallFolder.h"
#include "platform/AtomicFile.h"

namespace core {

DatabaseAccess::DatabaseAccess()
    : directory_(module_, config_, InstallPath(kDebugLogFile)),
      im_(module_, config_, InstallPath(kDebugLogFile)), sms_(module_, config_, InstallPath(kDebugLogFile)),
      entity_(module_.UniQuery_MySql) {}

DatabaseAccess::~DatabaseAccess() {
    // The query is closed before the connection it runs on.
    module_.UniQuery_MySql.Close();
    module_.UniConn_MySql.Close();
    module_.UniConn_MySqlTest.Close();
}

void DatabaseAccess::ConfigureFactories() {
    // The component library registration of the original platform has no counterpart here.
    config_.FileName = InstallPath(cfg::kDBConfigFile);
    config_.Load();
    directory_.SetDatabaseName(kDirectoryDatabase);
    im_.SetDatabaseName(kIMDatabase);
    sms_.SetDatabaseName(kSmsDatabase);
}

bool DatabaseAccess::ReconnectAll() {
    ConfigureFactories();
    bool ok = true;
    for (TMySqlDBFac* fac : {&directory_, &im_, &sms_}) {
        fac->Disconnect();
        ok = fac->Connect();
    }
    return ok;
}

bool DatabaseAccess::TestConnection(const std::string& server, const std::string& user,
                                    const std::string& password, const std::string& port,
                                    const std::string& database) {
    MySqlConnection& test = module_.UniConn_MySqlTest;
    // Any earlier test is closed first, so every test opens a new connection with only the
    // parameters given here.
    test.Close();
    // Fields not set below keep the module's default values.
    MySqlConnectParams params = module_.Defaults();
    params.host = server;
    params.user = user;
    params.password = password;
    params.port = MySqlPortOf(port);
    params.database = database;
    if (test.Open(params))
        return true;
    // The driver's error text goes to the debug trace; the caller gets only false.
    DebugTrace("TestConnection: " + test.LastError());
    return false;
}

bool SaveDbConfig(const std::string& ip, const std::string& port, const std::string& dbUserName,
                  const std::string& dbPsw) {
    std::lock_guard guard(platform::SuiteFileLock());
    std::string file = InstallPath(cfg::kDBConfigFile);
    // The connection string is built from the same four values written next, so the file stays
    // consistent with itself.
    std::string connStr = BuildConnStr(ip, port, dbUserName, dbPsw);
    const std::pair<const cfg::ConfigKey*, const std::string*> values[] = {{&cfg::DbIp, &ip},
                                                                           {&cfg::DbPort, &port},
                                                                           {&cfg::DbUserName, &dbUserName},
                                                                           {&cfg::DbPsw, &dbPsw},
                                                                           {&cfg::ConnStr, &connStr}};
    // Stops at the first failed write. Keys already written stay written, and nothing is
    // published.
    for (const auto& [key, value] : values) {
        if (!WriteIniValue(file, std::string(key->section), std::string(key->key), *value))
            return false;
    }
    // True lets the publishing step create every missing parent folder of the web application's
    // copy.
    return PublishDBConfig(true);
}

} // namespace core
