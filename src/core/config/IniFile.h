#pragma once
// One value of an INI file on disk, read or written under the suite file lock.

#include "core/config/IniDocument.h"

#include <optional>
#include <string>

namespace core {

// The parsed file, or nothing when it does not exist or cannot be read.
std::optional<IniDocument> LoadIniFile(const std::string& path);

// Missing file: "" (the default is not applied). Missing section or key: the default.
std::string ReadIniValue(const std::string& path, const std::string& section, const std::string& key,
                         const std::string& defaultValue = "");

// Writes one value (the file is created when missing) and replaces the file atomically.
// False when a name is empty or unusable, or the file cannot be written.
bool WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value);

} // namespace core
