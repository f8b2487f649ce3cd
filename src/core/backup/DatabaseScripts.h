#pragma once
// Running a database script of dbscript/ on a backup or restore worker and learning how it ended.

#include <optional>
#include <string>

namespace core {

// Runs dbscript/<file> of the installation with /bin/sh and waits for it. Its exit code, or nothing
// when the script is missing or could not be started.
std::optional<int> RunDatabaseScript(const std::string& file);

} // namespace core
