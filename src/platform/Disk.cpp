/*
 * Finds the free space of a path by climbing to its nearest existing folder and asking statvfs
 * about that file system.
 */
#include "platform/Disk.h"

#include <filesystem>
#include <sys/statvfs.h>

namespace platform {

std::optional<std::uint64_t> FreeDiskSpace(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec)
        return std::nullopt;
    // Climbs until a folder exists. For "/a/b/new/file" with only "/a/b" present, "/a/b" is
    // measured. Reaching the root without finding one gives nothing.
    while (!std::filesystem::exists(p, ec)) {
        if (!p.has_parent_path() || p.parent_path() == p)
            return std::nullopt;
        p = p.parent_path();
    }
    struct statvfs st {};
    if (::statvfs(p.c_str(), &st) != 0)
        return std::nullopt;
    // f_bavail counts only the blocks open to unprivileged users, and multiplying by the fragment
    // size gives bytes.
    return static_cast<std::uint64_t>(st.f_bavail) * static_cast<std::uint64_t>(st.f_frsize);
}

} // namespace platform
