#pragma once
// The database archive of a backup: the SQL dump as one zlib stream (level 9), and its CRC-32.

#include <cstdint>
#include <optional>
#include <string>

namespace core {

// Compresses the file into a zlib stream at level 9, written atomically to `archive`. Streamed, so a
// large dump never sits in memory whole. False when either file fails.
bool CompressFileToArchive(const std::string& source, const std::string& archive);

// Inflates the archive into `target` (replaced atomically). False, with `target` not created, when
// the archive cannot be read or is not one complete zlib stream.
bool ExtractArchiveToFile(const std::string& archive, const std::string& target);

// The IEEE 802.3 CRC-32 of the file (as zlib computes it) as a signed 32-bit number: values with the
// top bit set are negative. Nothing when the file cannot be read.
std::optional<std::int32_t> FileCrc32(const std::string& path);

} // namespace core
