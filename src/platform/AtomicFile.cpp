/*
 * Serialises writes to suite files with one process-wide lock and replaces a file by writing a
 * temporary sibling, syncing it and renaming it over the target.
 */
#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// The lock is recursive, so a thread that already holds it for a read-modify-write can call
// WriteFileAtomic, which locks again, without deadlocking.
std::recursive_mutex& SuiteFileLock() {
    static std::recursive_mutex lock;
    return lock;
}

namespace {

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string TempTemplateFor(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // For "/a/b.ini" this gives "/a/.b.ini.XXXXXX", and for "b.ini" it gives ".b.ini.XXXXXX". The
    // temporary file stays in the target's folder, so the rename never crosses file systems.
    return dir + "." + name + ".XXXXXX";
}

} // namespace

bool WriteFileAtomic(const std::string& path, const std::string& bytes) {
    std::lock_guard guard(SuiteFileLock());
    std::string tmp = TempTemplateFor(path);
    int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return false;
    struct stat st {};
    // A new file gets 0644. An existing file passes on all its permission bits, including setuid,
    // setgid and sticky.
    mode_t mode = 0644;
    if (::stat(path.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close runs even after an earlier failure, and a failed close also fails the write.
    ok = (::close(fd) == 0) && ok;
    // After any failure, a failed rename included, the temporary file is removed and path is left
    // as it was.
    if (ok && ::rename(tmp.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(tmp.c_str());
    return false;
}

} // namespace platform
