/*
 * Reads and writes single values in the [BakConf] section of a backup folder's descriptor,
 * building the descriptor path from the folder on every call. Each read loads and parses the whole
 * file again, so a read always sees the last write made before it. Numbers are stored as plain
 * decimal text and parsed strictly.
 */
#include "core/backup/BackupDescriptor.h"

#include "core/backup/BackupTexts.h"
#include "core/config/IniFile.h"
#include "core/config/InstallFolder.h"
#include "platform/Files.h"

#include <charconv>

namespace core {

std::string DescriptorPath(const std::string& backupFolder) {
    return WithTrailingSlash(backupFolder) + backup_texts::kDescriptorFile;
}

bool DescriptorExists(const std::string& backupFolder) {
    return platform::FileExists(DescriptorPath(backupFolder));
}

std::string ReadDescriptorText(const std::string& backupFolder, const std::string& key,
                               const std::string& fallback) {
    auto doc = LoadIniFile(DescriptorPath(backupFolder));
    if (!doc)
        return fallback;
    return doc->Value(backup_texts::kDescriptorSection, key).value_or(fallback);
}

long long ReadDescriptorNumber(const std::string& backupFolder, const std::string& key, long long fallback) {
    // The empty fallback makes a missing file or key reach the empty-text check below, which then
    // returns the caller's numeric fallback.
    std::string text = ReadDescriptorText(backupFolder, key, "");
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12" gives 12, but "12kB" stops at 'k' and " 12" fails at
    // once, so both give the fallback; text beyond the range of long long sets an error and also
    // gives the fallback.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return fallback;
    return value;
}

bool WriteDescriptorNumber(const std::string& backupFolder, const std::string& key, long long value) {
    return WriteIniValue(DescriptorPath(backupFolder), backup_texts::kDescriptorSection, key,
                         std::to_string(value));
}

bool WriteDescriptorSize(const std::string& backupFolder, const std::string& key, std::uint64_t value) {
    return WriteIniValue(DescriptorPath(backupFolder), backup_texts::kDescriptorSection, key,
                         std::to_string(value));
}

} // namespace core
