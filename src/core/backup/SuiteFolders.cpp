/*
 * Works out the suite's folders from the install folder and settings, and provides the file
 * helpers of a backup. These cover listing a tree, file sizes, mapping an entry from a source
 * folder to a target folder, free space, and whether two paths share a file system.
 */
#include "core/backup/SuiteFolders.h"

#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/util/TextUtil.h"
#include "platform/Disk.h"
#include "platform/Files.h"

#include <dirent.h>
#include <sys/stat.h>

namespace core {
namespace {

constexpr std::string_view kAppServerFolder = "NimbraAppServer";

// The path itself, or its nearest existing parent.
std::string ExistingAncestor(std::string path) {
    struct stat st {};
    while (!path.empty() && ::stat(path.c_str(), &st) != 0) {
        path = WithoutTrailingSlash(path);
        auto slash = path.find_last_of('/');
        if (slash == std::string::npos)
            return ".";
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
    return path.empty() ? "." : path;
}

} // namespace

std::string SuiteRoot() {
    std::string install = InstallFolder();
    auto at = install.find(kAppServerFolder);
    // Example: "/opt/suite/NimbraAppServer/bin/" gives "/opt/suite/"; the search is case-sensitive
    // and uses the first match.
    return at == std::string::npos ? std::string() : install.substr(0, at);
}

std::string FileCabinetFolder() {
    // Backslashes become slashes, and a path not starting with "/" is taken relative to the
    // install folder.
    std::string folder = ReplaceAll(TrimBlanks(ReadConfig(cfg::WjgFilePath)), "\\", "/");
    if (folder.empty())
        return InstallFolder() + "FileArk/";
    if (folder.front() != '/')
        folder = InstallFolder() + folder;
    return WithTrailingSlash(folder);
}

// Entries are appended without clearing; each directory comes before its contents. lstat keeps
// links to directories listed but not entered, so link cycles cannot recurse.
void ListFolderRecursive(const std::string& folder, std::vector<std::string>& entries) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::string base = WithoutTrailingSlash(folder);
    if (base != "/")
        base += '/';
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = base + name;
        entries.push_back(path);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            ListFolderRecursive(path, entries);
    }
    ::closedir(dir);
}

std::uint64_t RegularFileSize(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file gives the target's size; directories and
    // missing paths give 0.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::string> MapEntry(const std::string& entry, const std::string& from,
                                    const std::string& to) {
    // An entry that climbs out of its folder (a list file edited by hand) leads nowhere.
    for (const std::string& part : Split(entry, '/'))
        if (part == "..")
            return std::nullopt;
    // The prefix compare ignores case.
    if (from.empty() || entry.size() < from.size() ||
        !SameTextIgnoringCase(std::string_view(entry).substr(0, from.size()), from))
        return std::nullopt;
    // A `from` that ends in "/" keeps the rest as it is: "/a/b/c" with "/a/b/" and "/x" gives
    // "/x/c".
    if (from.back() == '/')
        return WithTrailingSlash(to) + entry.substr(from.size());
    // Without a trailing slash the match must end at a path boundary: "/a/b/c" maps to "/x/c",
    // "/a/b" to "/x", and "/a/bc" maps nowhere.
    if (entry.size() > from.size() && entry[from.size()] != '/')
        return std::nullopt;
    return to + entry.substr(from.size());
}

std::string WithoutTrailingSlash(std::string folder) {
    // "/" stays as it is, so the root is never emptied.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::uint64_t FreeSpaceOfFolder(const std::string& folder) {
    if (folder.empty() || !platform::DirectoryExists(folder))
        return 0;
    // A free-space query that fails also counts as 0.
    return platform::FreeDiskSpace(folder).value_or(0);
}

bool SameFileSystem(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // Nearest existing ancestors are compared, so a target folder that does not exist yet is
    // judged by the device of its existing parent.
    if (::stat(ExistingAncestor(a).c_str(), &sa) != 0 || ::stat(ExistingAncestor(b).c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev;
}

} // namespace core
