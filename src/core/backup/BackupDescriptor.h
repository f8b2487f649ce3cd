#pragma once
// The backup descriptor BakConf.ini of a backup folder: section [BakConf], integers in decimal.

#include <cstdint>
#include <string>

namespace core {

// The descriptor's path in a backup folder (given with or without its trailing '/').
std::string DescriptorPath(const std::string& backupFolder);
bool DescriptorExists(const std::string& backupFolder);

// The key as a whole number; `fallback` when the file or key is missing or the text is not a number.
long long ReadDescriptorNumber(const std::string& backupFolder, const std::string& key, long long fallback);
// The key's text, or `fallback` when the file or key is missing.
std::string ReadDescriptorText(const std::string& backupFolder, const std::string& key,
                               const std::string& fallback);

bool WriteDescriptorNumber(const std::string& backupFolder, const std::string& key, long long value);
bool WriteDescriptorSize(const std::string& backupFolder, const std::string& key, std::uint64_t value);

} // namespace core
