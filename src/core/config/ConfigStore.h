#pragma once
// Reading and writing one value of a suite configuration file, with the web application's copies.

#include "core/config/ConfigCatalogue.h"

#include <string>

namespace core {

// Value of a key in a file relative to the installation folder (file names matched without regard to
// letter case). Missing file: "" (the default is not applied); missing section or key: the default.
std::string ReadConfigValue(const std::string& fileName, const std::string& section, const std::string& key,
                            const std::string& defaultValue = "");

// Writes one value. After "DBConfig.db" (exact spelling) the ODBC connection string is rebuilt and the
// compressed copy published; after "ClientConfig.db" the plain copy is published (best effort).
// False for an empty file, section or key name, or when the file or the DBConfig.db copy cannot be
// written.
bool WriteConfigValue(const std::string& fileName, const std::string& section, const std::string& key,
                      const std::string& value);

// Value from the update folder's IMServerCfg.inf, same rule as ReadConfigValue.
std::string ReadUpdateConfigValue(const std::string& section, const std::string& key,
                                  const std::string& defaultValue = "");

// The ODBC connection string that DBConfig.db carries for the four connection values (no quoting).
std::string BuildConnStr(const std::string& ip, const std::string& port, const std::string& user,
                         const std::string& password);

// Rewrites [MySqlConn] ConnStr from the four connection values of DBConfig.db and publishes the
// compressed copy. False when either file cannot be written.
bool RefreshDBConfigDerived();

// Publishes DBConfig.db as the compressed copy for the web application. Only the last level of the
// folder is created, unless `createParents`. False when the copy cannot be written.
bool PublishDBConfig(bool createParents);

// Catalogue entries: without a default (the usual reader), or with the catalogue's default.
std::string ReadConfig(const cfg::ConfigKey& entry);
std::string ReadConfigOrDefault(const cfg::ConfigKey& entry);
bool WriteConfig(const cfg::ConfigKey& entry, const std::string& value);

} // namespace core
