/*
 * Thin wrappers over stat, streams, std::filesystem and readlink. The copy goes through
 * WriteFileAtomic, so it takes the suite file lock.
 */
#include "platform/Files.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

bool FileExists(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts. A dangling link does not.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream data;
    data << in.rdbuf();
    // Only a hard stream error fails the read; an empty file gives an empty string.
    if (in.bad())
        return std::nullopt;
    return data.str();
}

bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The result comes from checking afterwards, so a folder that already exists counts as
    // success, while a path that exists as a file does not.
    return DirectoryExists(path);
}

bool RemoveFile(const std::string& path) {
    // A file that is already gone (ENOENT) also counts as removed.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool CopyFileAtomic(const std::string& from, const std::string& to) {
    auto bytes = ReadFileBytes(from);
    return bytes && WriteFileAtomic(to, *bytes);
}

std::string ExecutableDirectory() {
    char buffer[PATH_MAX];
    // readlink does not add a terminator, so the length comes from n. One byte is kept back from
    // the buffer.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // If the link cannot be read, the current folder "./" is used.
    if (n <= 0)
        return "./";
    return ParentDirectory(std::string(buffer, static_cast<size_t>(n)));
}

std::string ParentDirectory(const std::string& path) {
    auto slash = path.find_last_of('/');
    // "/usr/bin/app" gives "/usr/bin/", and "/app" gives "/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace platform
