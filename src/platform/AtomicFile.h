#pragma once
// Atomic replacement of a file, serialised by one process-wide lock.

#include <mutex>
#include <string>

namespace platform {

// The lock that every writer of a suite file holds around its read-modify-write.
std::recursive_mutex& SuiteFileLock();

// Writes `bytes` to a temporary file in the folder of `path`, flushes it to disk and renames it over
// `path`. A reader, or a crash at any moment, sees either the old or the new file, never a part of one.
// The permissions of an existing file are kept. Takes the suite file lock.
bool WriteFileAtomic(const std::string& path, const std::string& bytes);

} // namespace platform
