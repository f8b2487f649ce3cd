#pragma once
// The backup and restore list files: one entry a line, CR LF line ends, GBK on disk.

#include <optional>
#include <string>
#include <vector>

namespace core {

// Writes the lines (UTF-8 in memory) atomically. False when the file cannot be written.
bool SaveListFile(const std::string& path, const std::vector<std::string>& lines);

// The lines of the file (CR LF or LF), or nothing when it cannot be read. A last empty line is dropped.
std::optional<std::vector<std::string>> LoadListFile(const std::string& path);

} // namespace core
