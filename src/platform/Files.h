#pragma once
// Plain file-system helpers: reading, probing and creating files and folders.

#include <optional>
#include <string>

namespace platform {

bool FileExists(const std::string& path);      // a regular file (or a link to one)
bool DirectoryExists(const std::string& path); // a folder (or a link to one)

// Whole file as bytes; nothing when the file cannot be opened.
std::optional<std::string> ReadFileBytes(const std::string& path);

// Creates the folder and all missing parents. True when it exists afterwards.
bool CreateDirectories(const std::string& path);

// Removes a file; true when it is gone afterwards (also when it never existed).
bool RemoveFile(const std::string& path);

// Copies a file byte for byte, atomically replacing the target.
bool CopyFileAtomic(const std::string& from, const std::string& to);

// The folder of the running executable, with a trailing '/'.
std::string ExecutableDirectory();

// Parent folder of a path, with a trailing '/' ("" for a bare name).
std::string ParentDirectory(const std::string& path);

} // namespace platform
