#pragma once
// Free space of the file system that holds a path.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Bytes available to this user on the file system of `path` (the nearest existing folder above it
// when the path itself does not exist yet). Nothing when it cannot be determined.
std::optional<std::uint64_t> FreeDiskSpace(const std::string& path);

} // namespace platform
