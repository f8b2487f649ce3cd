#pragma once
// The histories of finished backups and restores (Log/backlog.txt, Log/restorelog.txt) and the
// activity log Log/log.txt.

#include <string>
#include <vector>

namespace core {

// One finished backup or restore.
struct TDataLog {
    std::string backtime;
    std::string backtype;
    std::string backsize;
    std::string backdir;
};

// Records 1 ... [config] count of the history file, oldest first; missing keys read as "". A count
// that is not a decimal number reads as no record. False when the file does not exist.
bool LoadHistoryLog(const std::string& path, std::vector<TDataLog>& records);

// Rewrites [config] count and the sections 1 ... N from the records; other sections of an existing
// file stay as they are. The folder is created when missing. False when the file cannot be written.
bool SaveHistoryLog(const std::string& path, const std::vector<TDataLog>& records);

// Appends "<local date and time><suffix>" as one line to Log/log.txt under the installation folder
// (the folder is created when missing).
bool AppendActivityLine(const std::string& suffix);

// The local time now in a strftime format.
std::string LocalTimeText(const char* format);

} // namespace core
