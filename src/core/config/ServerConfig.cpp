/*
 * Operations that span several configuration keys: carrying a saved client configuration over into
 * the installation, comparing the recorded install versions, and finding the IM server's
 * configuration file. File names and keys come from the catalogue, and reading and writing go
 * through IniFile and IniDocument.
 */
#include "core/config/ServerConfig.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/config/InstallFolder.h"
#include "core/util/TextUtil.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"

#include <vector>

namespace core {

bool MergeClientConfig(const std::string& path) {
    if (path.empty() || !platform::FileExists(path))
        return false;
    auto saved = LoadIniFile(path);
    if (!saved)
        return false;
    std::vector<std::string> values;
    for (const cfg::ConfigKey* entry : cfg::kCarriedOverClientKeys)
        values.push_back(saved->Value(entry->section, entry->key).value_or(std::string(entry->defaultValue)));

    // One read-modify-write of the target: the same result as writing the keys one by one.
    std::lock_guard guard(platform::SuiteFileLock());
    std::string target = InstallPath(cfg::kClientConfigFile);
    IniDocument current;
    // A missing target starts empty. An existing target that cannot be read fails instead of being
    // overwritten.
    if (auto existing = LoadIniFile(target))
        current = std::move(*existing);
    else if (platform::FileExists(target))
        return false;
    for (size_t i = 0; i < values.size(); ++i) {
        const cfg::ConfigKey* entry = cfg::kCarriedOverClientKeys[i];
        // Nothing is written until every value is set, so a failure here leaves the target file
        // untouched.
        if (!current.SetValue(entry->section, entry->key, values[i]))
            return false;
    }
    return platform::WriteFileAtomic(target, current.ToBytes());
}

bool IsUpgradeFromBefore28() {
    // Plain comparison by character code, as the suite compares version texts.
    std::string installed = ReadConfig(cfg::InstallVer);
    std::string previous = ReadConfig(cfg::OldInstallVer);
    return !(installed < std::string("2.9.0.0")) && previous < std::string("2.8.0.0");
}

std::string ImServerCfgPath() {
    // Removes "IMServerMgr/" ignoring letter case, so for "/opt/suite/IMServerMgr/" the file is
    // looked for under "/opt/suite/".
    std::string folder = ReplaceAllIgnoringCase(InstallFolder(), "IMServerMgr/", "");
    std::string path = ResolvePathIgnoringCase(folder, cfg::kIMServerCfgFile);
    return platform::FileExists(path) ? path : std::string();
}

std::string ReadImServerUrl() {
    std::string path = ImServerCfgPath();
    if (path.empty())
        return std::string();
    return ReadIniValue(path, std::string(cfg::NimbraUrl.section), std::string(cfg::NimbraUrl.key));
}

} // namespace core
