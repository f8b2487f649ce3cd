/*
 * Keeps each history as an INI file with a [config] count and one numbered section per record, and
 * appends time-stamped lines to the activity log. Both writers take the suite-wide file lock and
 * read the existing file first. They then change the text in memory and replace the file with an
 * atomic write. Any exception thrown while doing so becomes a false result.
 */
#include "core/backup/BackupHistory.h"

#include "core/backup/BackupTexts.h"
#include "core/config/IniFile.h"
#include "core/config/InstallFolder.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <charconv>
#include <ctime>

namespace core {
namespace {

constexpr const char* kConfigSection = "config";
constexpr const char* kCountKey = "count";
// A damaged count never makes the console build an endless history.
constexpr long kMaxRecords = 100000;

} // namespace

bool LoadHistoryLog(const std::string& path, std::vector<TDataLog>& records) {
    auto doc = LoadIniFile(path);
    if (!doc)
        return false;
    records.clear();
    std::string countText = doc->Value(kConfigSection, kCountKey).value_or("0");
    long count = 0;
    auto [end, error] = std::from_chars(countText.data(), countText.data() + countText.size(), count);
    // A negative count, a non-numeric count or one with trailing text such as "3x" becomes 0,
    // which gives an empty list while the function still returns true.
    if (error != std::errc() || end != countText.data() + countText.size() || count < 0)
        count = 0;
    if (count > kMaxRecords)
        count = kMaxRecords;
    // Sections are named "1", "2", and so on; a count of 3 reads sections 1 to 3 even when some
    // are absent, and their fields then read as "".
    for (long i = 1; i <= count; ++i) {
        std::string section = std::to_string(i);
        records.push_back(
            {doc->Value(section, "backtime").value_or(""), doc->Value(section, "backtype").value_or(""),
             doc->Value(section, "backsize").value_or(""), doc->Value(section, "backdir").value_or("")});
    }
    return true;
}

bool SaveHistoryLog(const std::string& path, const std::vector<TDataLog>& records) {
    try {
        std::lock_guard guard(platform::SuiteFileLock());
        platform::CreateDirectories(platform::ParentDirectory(path));
        IniDocument doc = LoadIniFile(path).value_or(IniDocument());
        bool ok = doc.SetValue(kConfigSection, kCountKey, std::to_string(records.size()));
        // Stops at the first SetValue that fails; numbered sections beyond the new count, left
        // from an older and longer file, stay in the document.
        for (size_t i = 0; i < records.size() && ok; ++i) {
            std::string section = std::to_string(i + 1);
            ok = doc.SetValue(section, "backtime", records[i].backtime) &&
                 doc.SetValue(section, "backtype", records[i].backtype) &&
                 doc.SetValue(section, "backsize", records[i].backsize) &&
                 doc.SetValue(section, "backdir", records[i].backdir);
        }
        return ok && platform::WriteFileAtomic(path, doc.ToBytes());
    } catch (...) {
        return false;
    }
}

bool AppendActivityLine(const std::string& suffix) {
    try {
        std::lock_guard guard(platform::SuiteFileLock());
        std::string path = InstallPath(backup_texts::kActivityLog);
        platform::CreateDirectories(platform::ParentDirectory(path));
        std::string bytes = platform::ReadFileBytes(path).value_or("");
        // Ends an unterminated last line first, so that the new entry starts on a line of its own.
        if (!bytes.empty() && bytes.back() != '\n')
            bytes += "\r\n";
        // The time and suffix are converted from UTF-8 to GBK before writing, and every line ends
        // in CRLF.
        bytes += platform::Utf8ToGbk(LocalTimeText("%Y-%m-%d %H:%M:%S") + suffix) + "\r\n";
        return platform::WriteFileAtomic(path, bytes);
    } catch (...) {
        return false;
    }
}

std::string LocalTimeText(const char* format) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    // The format "%Y-%m-%d %H:%M:%S" needs 20 bytes, so 64 bytes leave room; strftime returns 0
    // when a result does not fit.
    std::strftime(text, sizeof text, format, &local);
    return text;
}

} // namespace core
