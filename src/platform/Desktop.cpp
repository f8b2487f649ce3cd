/*
 * Opens a target with xdg-open, which it looks up on PATH and starts as a detached process in "/".
 * A target that has no URL form is first made absolute against the current folder.
 */
#include "platform/Desktop.h"

#include "platform/Processes.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace platform {
namespace {

bool LooksLikeUrl(const std::string& target) {
    size_t colon = target.find("://");
    return (colon != std::string::npos && colon > 0) || target.rfind("mailto:", 0) == 0;
}

std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // When PATH is unset the search uses /usr/bin:/bin. Empty entries are skipped, not read as the
    // current folder.
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty())
            continue;
        std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

} // namespace

bool OpenWithDesktop(const std::string& target) {
    // A leading '-' is refused so that xdg-open cannot take the target as an option.
    if (target.empty() || target[0] == '-')
        return false;
    std::string argument = target;
    if (!LooksLikeUrl(target)) {
        std::error_code ec;
        argument = std::filesystem::absolute(target, ec).string();
        if (ec)
            return false;
    }
    std::string opener = FindOnPath("xdg-open");
    if (opener.empty())
        return false;
    // The working folder is "/" because the argument is already absolute.
    return StartDetachedProcess({opener, argument}, "/", "").has_value();
}

} // namespace platform
