#pragma once
// The database side of a backup's measurements: the connection test and the size of the databases.

#include <cstdint>

namespace core {

// The connection test with the DBConfig.db settings (no database), on a connection of its own.
bool TestBackupDatabaseConnection();

// DBConfig.db [MySqlConn] SqlStr3 on zorb5 plus SqlStr4 on nimbradb, each the first column of the first
// row as a byte count; a missing statement, a failure, an empty or non-numeric result counts as 0.
// Runs on connections of its own, so that a worker never shares the console's connection.
std::uint64_t MeasureDatabaseSize();

} // namespace core
