/*
 * Reads and writes INI files as whole texts. Reads parse the file without taking a lock. Writes
 * hold the suite file lock across reading, changing and atomically replacing the file, so two
 * writers that both take the lock cannot interleave.
 */
#include "core/config/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/Files.h"

namespace core {

std::optional<IniDocument> LoadIniFile(const std::string& path) {
    if (!platform::FileExists(path))
        return std::nullopt;
    auto bytes = platform::ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return IniDocument::FromBytes(*bytes);
}

std::string ReadIniValue(const std::string& path, const std::string& section, const std::string& key,
                         const std::string& defaultValue) {
    auto doc = LoadIniFile(path);
    // A missing or unreadable file gives "" and not the default; only a missing section or key
    // gives the default.
    if (!doc)
        return std::string();
    return doc->Value(section, key).value_or(defaultValue);
}

bool WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
    std::lock_guard guard(platform::SuiteFileLock());
    IniDocument doc;
    // A missing file starts from an empty document. An existing file that cannot be read fails the
    // write instead of being overwritten.
    if (platform::FileExists(path)) {
        auto bytes = platform::ReadFileBytes(path);
        if (!bytes)
            return false;
        doc = IniDocument::FromBytes(*bytes);
    }
    if (!doc.SetValue(section, key, value))
        return false;
    return platform::WriteFileAtomic(path, doc.ToBytes());
}

} // namespace core
