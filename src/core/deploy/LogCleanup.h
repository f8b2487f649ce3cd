#pragma once
// Emptying the suite's log folders, at most once every 100 days.

#include <chrono>
#include <string>
#include <vector>

namespace core {

// Deletes, below the folder and its sub-folders, every file whose extension equals `extension`
// without regard to case ("*" or ".*": every file). Folders are never deleted. Stops at the first
// file that cannot be deleted and returns false; an empty or missing folder gives true.
bool DeleteFilesByExtension(const std::string& folder, const std::string& extension);

// The eight log folders in the order they are emptied.
std::vector<std::string> LogFolders();

// When ClientConfig.db [appservice] LastDeleteLogDate is empty or lies more than 100 days before
// `now`, empties every log folder and stores `now` there ("yyyy-mm-dd hh:mm:ss", local time). A stored
// text that is not such a date and time suppresses the clean-up. True when the clean-up ran.
bool CleanOldLogs(std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// The stored notation of a clean-up time, and its reading ("" / nothing when not a valid date and time).
std::string FormatLogCleanTime(std::chrono::system_clock::time_point time);
bool ParseLogCleanTime(const std::string& text, std::chrono::system_clock::time_point& time);

} // namespace core
