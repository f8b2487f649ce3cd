/*
 * Merges a batch of section, key and value settings into one INI file under the suite file lock
 * and rewrites the file in a single atomic replacement. If any step fails, the file is not
 * rewritten.
 */
#include "core/deploy/IniValues.h"

#include "core/config/IniFile.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"

#include <mutex>

namespace core {

bool WriteIniValues(const std::string& path, const std::vector<IniValue>& values) {
    std::lock_guard guard(platform::SuiteFileLock());
    IniDocument doc;
    // A file that exists but cannot be loaded gives false, so an unreadable file is never replaced
    // by one holding only the new values.
    if (auto existing = LoadIniFile(path))
        doc = std::move(*existing);
    else if (platform::FileExists(path))
        return false;
    for (const IniValue& v : values)
        if (!doc.SetValue(v.section, v.key, v.value))
            return false;
    return platform::WriteFileAtomic(path, doc.ToBytes());
}

IniValue EntryValue(const cfg::ConfigKey& entry, const std::string& value) {
    return {std::string(entry.section), std::string(entry.key), value};
}

} // namespace core
