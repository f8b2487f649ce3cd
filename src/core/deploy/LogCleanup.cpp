/*
 * Empties the suite's log folders at most once per 100 days and stores the time of the last run as
 * local-time text in the configuration. CleanOldLogs reads that text back through
 * ParseLogCleanTime and compares it with `now`. It then walks every folder of LogFolders through
 * DeleteFilesByExtension and its recursive DeleteBelow, and finally stores `now` through
 * FormatLogCleanTime. The format and the parser must agree on "yyyy-mm-dd hh:mm:ss" so that a
 * stored time reads back.
 */
#include "core/deploy/LogCleanup.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/deploy/SuitePaths.h"
#include "core/util/TextUtil.h"

#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {
namespace {

// 24 × 100 = 2400 hours, that is 100 days.
constexpr auto kCleanInterval = std::chrono::hours(24 * 100);

std::string ExtensionOf(const std::string& name) {
    auto dot = name.find_last_of('.');
    // "a.tar.gz" gives ".gz". A name without a dot gives "", which never equals a dotted
    // extension, so only ".*" removes such files.
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool DeleteBelow(const std::string& folder, const std::string& extension) {
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened, for example a missing one, counts as nothing to delete and
    // gives true.
    if (!dir)
        return true;
    bool result = true;
    // The loop ends at the first failed unlink or failed sub-folder, and that false travels up
    // through every level of the recursion.
    while (result) {
        dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = folder + "/" + name;
        struct stat st {};
        // lstat does not follow a symbolic link, so a link to a folder is treated as a file entry.
        // An entry that vanishes between readdir and lstat is skipped.
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            // A plain folder again: its files can be listed and removed.
            ::chmod(path.c_str(), (st.st_mode & 07777) | S_IRWXU);
            result = DeleteBelow(path, extension);
        } else {
            if (extension == ".*" || SameTextIgnoringCase(ExtensionOf(name), extension))
                result = ::unlink(path.c_str()) == 0;
        }
    }
    ::closedir(dir);
    return result;
}

} // namespace

bool DeleteFilesByExtension(const std::string& folder, const std::string& extension) {
    // "log" becomes ".log" and "*" becomes ".*". Text that already contains a dot is used as
    // given.
    std::string ext = extension.find('.') == std::string::npos ? "." + extension : extension;
    std::string dir = folder;
    // Trailing slashes are stripped so that joined paths read "folder/name". A lone "/" is kept.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return DeleteBelow(dir, ext);
}

std::vector<std::string> LogFolders() {
    std::vector<std::string> folders;
    for (const char* relative :
         {"Log", "p2p_trans/IMServerLog", "p2p_trans/ServerLog", "netfilesServer/Errorlog",
          "offlineServer/Errorlog", "xampp/tmp", "xampp/apache/logs"})
        folders.push_back(InstallPath(relative));
    // The IM server folder is added only when it is known, and "Debuglog" is appended to it as it
    // stands.
    std::string imServer = ImServerFolder();
    if (!imServer.empty())
        folders.push_back(imServer + "Debuglog");
    return folders;
}

std::string FormatLogCleanTime(std::chrono::system_clock::time_point time) {
    std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // The time is converted to local time, matching the local-time mktime that ParseLogCleanTime
    // uses to read it back.
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

bool ParseLogCleanTime(const std::string& text, std::chrono::system_clock::time_point& time) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int used = 0;
    std::string trimmed(TrimBlanks(text));
    // Only digits between the separators: a sign or a blank inside a field is no date and time.
    std::string separators;
    for (char c : trimmed)
        if (c < '0' || c > '9')
            separators.push_back(c);
    // A valid text reduces to exactly "-- ::" here, so a sign, a blank inside a field or an extra
    // separator rejects it before sscanf can tolerate it.
    if (separators != "-- ::")
        return false;
    // %n counts the characters consumed, and that count must equal the whole length, so trailing
    // text fails. The field widths cap the digits, so a five-digit year leaves characters unread
    // and is rejected.
    if (std::sscanf(trimmed.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 ||
        static_cast<size_t>(used) != trimmed.size())
        return false;
    // This is only a coarse check: day 31 of a 30-day month passes here and is caught after
    // mktime.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || y < 1900)
        return false;
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = h;
    local.tm_min = mi;
    local.tm_sec = s;
    // -1 lets mktime decide whether daylight saving applies.
    local.tm_isdst = -1;
    std::tm check = local;
    std::time_t t = std::mktime(&local);
    // mktime normalises an impossible date, turning day 31 of April into day 1 of May. A day or
    // month that differs from the saved copy therefore rejects the text.
    if (t == static_cast<std::time_t>(-1) || local.tm_mday != check.tm_mday || local.tm_mon != check.tm_mon)
        return false;
    time = std::chrono::system_clock::from_time_t(t);
    return true;
}

bool CleanOldLogs(std::chrono::system_clock::time_point now) {
    try {
        // Any exception while reading, deleting or writing ends in false, and no new time is
        // recorded.
        std::string last = ReadConfig(cfg::LastDeleteLogDate);
        if (!last.empty()) {
            std::chrono::system_clock::time_point lastTime;
            // Stored text that does not parse blocks the clean-up on every call until the value
            // changes.
            if (!ParseLogCleanTime(last, lastTime))
                return false;
            // Exactly 100 days is not enough; the gap must exceed the interval.
            if (now - lastTime <= kCleanInterval)
                return false;
        }
        for (const std::string& folder : LogFolders())
            DeleteFilesByExtension(folder, "*");
        WriteConfig(cfg::LastDeleteLogDate, FormatLogCleanTime(now));
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace core
