#pragma once
// Copying one file of a backup or restore: streamed in blocks (large files never sit in memory) into a
// temporary file beside the target that is renamed into place, keeping the source's mode and times.

#include <string>

namespace core {

// Copies `from` over `to`, replacing an existing file. False when the source cannot be read or the
// target cannot be written; the target is then left as it was.
bool CopyFileReplacing(const std::string& from, const std::string& to);

// Copies `from` to `to` only when nothing exists at `to` yet (checked atomically at the moment the
// copy is put in place). False when the target existed or the copy failed.
bool CopyFileIfAbsent(const std::string& from, const std::string& to);

} // namespace core
