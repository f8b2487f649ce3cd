#pragma once
// The folders a backup takes and gives back: the suite root, the file cabinet, folder listings and
// the mapping of an entry from one folder tree to another.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

// The installation folder's text before its first "NimbraAppServer" (ends with '/'), or "" when the
// installation folder holds no "NimbraAppServer".
std::string SuiteRoot();

// The file cabinet: ClientConfig.db [appservice] wjgfilepath (backslashes read as '/', a relative
// value taken below the installation folder), or the installation folder's FileArk/ when it is empty.
// Always ends with '/'.
std::string FileCabinetFolder();

// The folder's entries (folder + '/' + name) in the order the file system returns them, each
// subfolder followed at once by its own listing. Links to folders are listed but not entered. A folder
// that cannot be read adds nothing.
void ListFolderRecursive(const std::string& folder, std::vector<std::string>& entries);

// The size of a regular file (64-bit); 0 for anything else.
std::uint64_t RegularFileSize(const std::string& path);

// The entry with its leading `from` (a folder, without trailing '/'; the entry equals it or continues
// with '/') replaced by `to`, the folder compared without regard to ASCII letter case. Nothing when
// the entry does not lie in that folder, holds a ".." part, or `from` is empty.
std::optional<std::string> MapEntry(const std::string& entry, const std::string& from, const std::string& to);

// The folder without its trailing '/' (a lone "/" stays).
std::string WithoutTrailingSlash(std::string folder);

// Free bytes available to the user on the file system of an existing folder; 0 when it does not exist.
std::uint64_t FreeSpaceOfFolder(const std::string& folder);

// True when both paths (or their nearest existing parents) lie on the same file system.
bool SameFileSystem(const std::string& a, const std::string& b);

} // namespace core
