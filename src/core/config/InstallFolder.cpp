/*
 * Keeps the installation folder in a static slot guarded by a mutex. The slot is filled on first
 * use from IMCFG_ROOT or from the executable's folder. Relative suite paths written with
 * backslashes are converted to '/'. When the path as spelled does not exist, each component is
 * matched against directory entries ignoring letter case, so paths written for a case-blind file
 * system still find their files here.
 */
#include "core/config/InstallFolder.h"

#include "core/util/TextUtil.h"
#include "platform/Files.h"

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sys/stat.h>

namespace core {
namespace {

std::mutex& FolderLock() {
    static std::mutex lock;
    return lock;
}

std::optional<std::string>& FolderSlot() {
    static std::optional<std::string> folder;
    return folder;
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` ignoring ASCII letter case, if any.
std::optional<std::string> FindEntryIgnoringCase(const std::string& dir, const std::string& name) {
    // An empty folder means the current working directory.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = ::readdir(d)) {
        // If several entries differ only in letter case, the first one that readdir returns is
        // used.
        if (SameTextIgnoringCase(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

} // namespace

std::string WithTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    return folder;
}

std::string InstallFolder() {
    std::lock_guard guard(FolderLock());
    auto& slot = FolderSlot();
    // The slot is filled only once; later calls return the same text until SetInstallFolder
    // replaces it.
    if (!slot) {
        const char* env = std::getenv("IMCFG_ROOT");
        // An empty IMCFG_ROOT counts as unset.
        slot = WithTrailingSlash(env && *env ? std::string(env) : platform::ExecutableDirectory());
    }
    return *slot;
}

void SetInstallFolder(std::string folder) {
    std::error_code ec;
    // The folder is made absolute so that later changes of the working directory do not move it;
    // if that fails, the folder is kept as given.
    auto absolute = std::filesystem::absolute(folder, ec);
    if (!ec)
        folder = absolute.string();
    std::lock_guard guard(FolderLock());
    FolderSlot() = WithTrailingSlash(std::move(folder));
}

std::string NativePath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::string ResolvePathIgnoringCase(const std::string& base, std::string_view relative) {
    std::string rel = NativePath(relative);
    std::string spelled = base + rel;
    // Fast path: the path as spelled exists, so no directory needs to be listed.
    if (PathExists(spelled))
        return spelled;
    // Walk the components, correcting the letter case of each one that exists in another case.
    std::string current = base;
    size_t pos = 0;
    while (pos < rel.size()) {
        size_t slash = rel.find('/', pos);
        bool last = slash == std::string::npos;
        std::string part = rel.substr(pos, last ? std::string::npos : slash - pos);
        if (!part.empty()) {
            if (!PathExists(current + part)) {
                auto found = FindEntryIgnoringCase(current, part);
                if (!found)
                    return current + rel.substr(pos); // the rest does not exist yet: as spelled
                part = *found;
            }
            // Empty parts, from doubled slashes, add no name but keep their '/'. A trailing '/' is
            // kept, so with base "/opt/im/" and "xampp\HTDOCS\", where htdocs exists, the result
            // is "/opt/im/xampp/htdocs/".
            current += part;
        }
        if (last)
            break;
        current += '/';
        pos = slash + 1;
    }
    return current;
}

std::string InstallPath(std::string_view relative) {
    return ResolvePathIgnoringCase(InstallFolder(), relative);
}

} // namespace core
