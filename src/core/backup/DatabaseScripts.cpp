/*
 * Finds a named database script under the installation's script folder and runs it with /bin/sh,
 * giving back its exit code, or nothing when the file is absent or the run failed.
 */
#include "core/backup/DatabaseScripts.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/InstallFolder.h"
#include "platform/Files.h"
#include "platform/Scripts.h"

namespace core {

std::optional<int> RunDatabaseScript(const std::string& file) {
    std::string path = InstallPath(std::string(cfg::kDbScriptFolder) + file);
    if (!platform::FileExists(path))
        return std::nullopt;
    // Only an existing file reaches this point; a result without a value means the program could
    // not be run at all.
    auto result = platform::RunProgram({"/bin/sh", path});
    if (!result)
        return std::nullopt;
    return result->exitCode;
}

} // namespace core
