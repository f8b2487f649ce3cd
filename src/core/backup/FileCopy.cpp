/*
 * Copies one file in 1 MiB blocks into a temporary file made with mkstemp beside the target, then
 * puts it in place either by rename, which replaces the target, or by hard link, which never does.
 * The temporary copy takes the source's permission bits and times and is synced before it is used.
 * Any failure removes the temporary file, so a failed copy leaves nothing new behind.
 */
#include "core/backup/FileCopy.h"

#include "platform/Files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace core {
namespace {

// Loops until every byte is written, because write may take only part of the buffer; an
// interrupted call is retried, and a zero-byte write counts as failure so the loop cannot spin.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The source copied into a new temporary file beside `to`; its path, or "" on failure (nothing left).
std::string CopyToTemporary(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return std::string();
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return std::string();
    }
    // The same directory keeps the temporary file on the target's file system, which the rename
    // and link below need. A target without a parent part puts it in the current directory.
    std::string tmp = platform::ParentDirectory(to) + ".imcfg-copy-XXXXXX";
    if (platform::ParentDirectory(to).empty())
        tmp = ".imcfg-copy-XXXXXX";
    // mkstemp rewrites the XXXXXX in `tmp` itself, so `tmp` then holds the real name used for
    // cleanup and the rename.
    int out = ::mkstemp(tmp.data());
    if (out < 0) {
        ::close(in);
        return std::string();
    }
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        if (!WriteAll(out, buffer.data(), static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    // The 07777 mask keeps the permission bits, including setuid, setgid and sticky, and drops the
    // file-type bits.
    ok = ok && ::fchmod(out, st.st_mode & 07777) == 0;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    ok = ok && ::fsync(out) == 0;
    // The close comes first in the expression so it always runs, even when an earlier step already
    // failed.
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (!ok) {
        ::unlink(tmp.c_str());
        return std::string();
    }
    return tmp;
}

} // namespace

bool CopyFileReplacing(const std::string& from, const std::string& to) {
    std::string tmp = CopyToTemporary(from, to);
    if (tmp.empty())
        return false;
    if (::rename(tmp.c_str(), to.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool CopyFileIfAbsent(const std::string& from, const std::string& to) {
    struct stat st {};
    // lstat also sees a dangling symbolic link, so such a name counts as taken.
    if (::lstat(to.c_str(), &st) == 0)
        return false;
    std::string tmp = CopyToTemporary(from, to);
    if (tmp.empty())
        return false;
    // A hard link never replaces an existing name: a target that appeared meanwhile is kept.
    bool ok = ::link(tmp.c_str(), to.c_str()) == 0;
    ::unlink(tmp.c_str());
    return ok;
}

} // namespace core
