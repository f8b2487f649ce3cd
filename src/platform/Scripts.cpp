/*
 * Runs child programs through fork and exec with no shell command line. StartChild wires stdin and
 * stderr to /dev/null and stdout to a given descriptor, and uses a close-on-exec pipe to learn
 * whether exec failed. RunScriptAndWait polls a /bin/sh child while pumping user-interface
 * messages. RunProgram collects a program's stdout through a pipe before reaping it.
 */
#include "platform/Scripts.h"

#include "platform/Files.h"
#include "platform/MessagePump.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

// Starts argv as a child with stdin and stderr on /dev/null and stdout on `outFd` (or /dev/null when
// negative). `searchPath` looks the program up on PATH. Returns the child's pid or -1.
pid_t StartChild(std::vector<std::string> argv, const std::string& directory, int outFd, bool searchPath) {
    // argv is taken by value so that its strings yield the mutable char pointers exec requires.
    std::vector<char*> cargs;
    for (auto& a : argv)
        cargs.push_back(a.data());
    cargs.push_back(nullptr);
    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0)
        return -1;
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(errPipe[0]);
        ::close(errPipe[1]);
        return -1;
    }
    if (pid == 0) {
        int null = ::open("/dev/null", O_RDWR);
        // These failures write nothing to the error pipe, so the parent reads end of file and
        // returns the pid of a child that exits with 127.
        if (null < 0 || (!directory.empty() && ::chdir(directory.c_str()) != 0))
            ::_exit(127);
        ::dup2(null, 0);
        ::dup2(outFd >= 0 ? outFd : null, 1);
        ::dup2(null, 2);
        ::syscall(SYS_close_range, 3U, ~0U, 4U /* CLOSE_RANGE_CLOEXEC */);
        if (searchPath)
            ::execvp(cargs[0], cargs.data());
        else
            ::execv(cargs[0], cargs.data());
        int err = errno;
        [[maybe_unused]] ssize_t n = ::write(errPipe[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(errPipe[1]);
    int err = 0;
    ssize_t n;
    // End of file (n == 0) means exec succeeded, because the close-on-exec write end closed; n > 0
    // carries exec's errno, and that child is reaped before -1 is returned.
    while ((n = ::read(errPipe[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(errPipe[0]);
    if (n > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return pid;
}

} // namespace

bool RunScriptAndWait(const std::string& file, const std::string& folder) {
    try {
        if (file.empty() || folder.empty())
            return false;
        std::string dir = folder.back() == '/' ? folder : folder + "/";
        if (!FileExists(dir + file))
            return false;
        pid_t pid = StartChild({"/bin/sh", dir + file}, dir, -1, false);
        if (pid < 0)
            return true; // the file exists; a failed start is swallowed like any other error
        for (;;) {
            int status = 0;
            pid_t r = ::waitpid(pid, &status, WNOHANG);
            // A non-EINTR error such as ECHILD ends the wait, while EINTR keeps polling.
            if (r == pid || (r < 0 && errno != EINTR))
                break;
            // On closing, the wait ends with the script still running and not reaped.
            if (ApplicationClosing())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ProcessPendingMessages();
        }
        return true;
    } catch (...) {
        return false;
    }
}

std::optional<CommandOutput> RunProgram(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty())
        return std::nullopt;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    pid_t pid = StartChild(argv, "", out[1], true);
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return std::nullopt;
    }
    CommandOutput result;
    char buffer[4096];
    // All output is drained before waitpid, so a child that fills the pipe buffer cannot block
    // both sides forever.
    for (;;) {
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.out.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace platform
