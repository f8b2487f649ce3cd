/*
 * Reads and writes suite settings in ini files under the installation folder and keeps the
 * published copies in step. Every write goes through WriteConfigValue under the suite file lock; a
 * client-config write then copies the file into the published folder, and a database-config write
 * rebuilds the connection string and publishes a compressed, line-end-normalised copy. The
 * ConfigKey helpers only turn catalogue entries into strings for the value functions.
 */
#include "core/config/ConfigStore.h"

#include "core/config/IniFile.h"
#include "core/config/InstallFolder.h"
#include "core/config/ZlibStream.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"

#include <sys/stat.h>

namespace core {
namespace {

std::string Str(std::string_view v) {
    return std::string(v);
}

// A failure to create the folder or copy the file is not reported, so the write that triggered it
// still succeeds.
void PublishClientConfig() {
    std::string folder = InstallPath(cfg::kPublishedConfFolder);
    if (!platform::CreateDirectories(folder))
        return;
    platform::CopyFileAtomic(InstallPath(cfg::kClientConfigFile),
                             WithTrailingSlash(folder) + Str(cfg::kClientConfigFile));
}

} // namespace

std::string ReadConfigValue(const std::string& fileName, const std::string& section, const std::string& key,
                            const std::string& defaultValue) {
    return ReadIniValue(InstallPath(fileName), section, key, defaultValue);
}

std::string BuildConnStr(const std::string& ip, const std::string& port, const std::string& user,
                         const std::string& password) {
    return "Driver={MySQL ODBC 5.1 Driver};Server=" + ip + ";Port=" + port + ";User=" + user +
           ";Password=" + password + ";Option=3;";
}

bool PublishDBConfig(bool createParents) {
    auto text = platform::ReadFileBytes(InstallPath(cfg::kDBConfigFile));
    if (!text)
        return false;
    std::string compressed;
    if (!CompressConfigStream(NormaliseLineEnds(*text), compressed))
        return false;
    std::string folder = WithTrailingSlash(InstallPath(cfg::kPublishedConfFolder));
    // Only a missing folder is made: createParents builds the whole chain, otherwise mkdir makes
    // just the last level and fails when its parent is absent.
    bool folderReady =
        platform::DirectoryExists(folder) ||
        (createParents ? platform::CreateDirectories(folder) : ::mkdir(folder.c_str(), 0755) == 0);
    return folderReady && platform::WriteFileAtomic(folder + Str(cfg::kDBConfigFile), compressed);
}

bool RefreshDBConfigDerived() {
    std::lock_guard guard(platform::SuiteFileLock());
    std::string connStr = BuildConnStr(ReadConfig(cfg::DbIp), ReadConfig(cfg::DbPort),
                                       ReadConfig(cfg::DbUserName), ReadConfig(cfg::DbPsw));
    if (!WriteIniValue(InstallPath(cfg::kDBConfigFile), Str(cfg::ConnStr.section), Str(cfg::ConnStr.key),
                       connStr))
        return false;
    // Publishes without creating parent folders, so the compressed copy is written only when the
    // published folder's parent exists.
    return PublishDBConfig(false);
}

bool WriteConfigValue(const std::string& fileName, const std::string& section, const std::string& key,
                      const std::string& value) {
    // Rejects blank address parts before taking the lock or touching any file.
    if (fileName.empty() || section.empty() || key.empty())
        return false;
    std::lock_guard guard(platform::SuiteFileLock());
    if (!WriteIniValue(InstallPath(fileName), section, key, value))
        return false;
    if (fileName == cfg::kClientConfigFile)
        PublishClientConfig();
    // The key is already written when this runs, so a false result here means only the derived
    // ConnStr or the published copy failed.
    if (fileName == cfg::kDBConfigFile)
        return RefreshDBConfigDerived();
    return true;
}

std::string ReadUpdateConfigValue(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) {
    return ReadConfigValue(Str(cfg::kUpdateFolder) + Str(cfg::kIMServerCfgFile), section, key, defaultValue);
}

std::string ReadConfig(const cfg::ConfigKey& entry) {
    return ReadConfigValue(Str(entry.file), Str(entry.section), Str(entry.key));
}

std::string ReadConfigOrDefault(const cfg::ConfigKey& entry) {
    return ReadConfigValue(Str(entry.file), Str(entry.section), Str(entry.key), Str(entry.defaultValue));
}

bool WriteConfig(const cfg::ConfigKey& entry, const std::string& value) {
    return WriteConfigValue(Str(entry.file), Str(entry.section), Str(entry.key), value);
}

} // namespace core
