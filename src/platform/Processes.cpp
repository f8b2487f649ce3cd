/*
 * Starts programs detached from this process, and identifies and kills running ones through /proc.
 * StartDetachedProcess forks twice: a middle child opens a new session, forks the real program and
 * reports its pid over one pipe. A second close-on-exec pipe carries an errno back only when setup
 * or exec fails. A process is named by its pid plus its /proc start time, which ReadStat extracts
 * and IsProcessAlive compares, so a reused pid is not mistaken for the original.
 */
#include "platform/Processes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// The cast to unsigned char keeps bytes above 0x7F from reaching toupper as negative values.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool ReadAll(int fd, void* buffer, size_t size) {
    auto* p = static_cast<char*>(buffer);
    size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, p + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Gives up silently on an error or a zero-byte write; every caller runs in a forked child that has
// no other way to report it.
void WriteAll(int fd, const void* buffer, size_t size) {
    const auto* p = static_cast<const char*>(buffer);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        size -= static_cast<size_t>(n);
    }
}

// Fields of /proc/PID/stat after the command name: state is field 3, start time field 22.
bool ReadStat(pid_t pid, char& state, unsigned long long& startTime) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return false;
    // The command name in parentheses may itself contain spaces or ')', so parsing starts after
    // the last ')'.
    size_t close = line.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream rest(line.substr(close + 1));
    rest >> state;
    std::string field;
    // After field 3 is read, these 18 reads consume fields 4 through 21, leaving field 22, the
    // start time, next.
    for (int i = 4; i < 22; ++i)
        rest >> field;
    rest >> startTime;
    return static_cast<bool>(rest);
}

} // namespace

std::optional<ProcessId> StartDetachedProcess(const std::vector<std::string>& argv,
                                              const std::string& directory, const std::string& logPath,
                                              const std::vector<std::string>& extraEnvironment) {
    if (argv.empty() || argv[0].empty())
        return std::nullopt;
    // Everything the children need is prepared here: after fork only async-signal-safe calls are made.
    std::vector<std::string> args = argv;
    // cargs points into the copy `args`, which must stay alive and unchanged until execve; both
    // pointer vectors end with the null pointer that execve expects.
    std::vector<char*> cargs;
    for (auto& a : args)
        cargs.push_back(a.data());
    cargs.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        env.emplace_back(*e);
    for (const auto& e : extraEnvironment)
        env.push_back(e);
    std::vector<char*> cenv;
    for (auto& e : env)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);
    std::string dir = directory.empty() ? "/" : directory;
    std::string log = logPath.empty() ? "/dev/null" : logPath;

    int pidPipe[2];
    int errPipe[2];
    if (::pipe2(pidPipe, O_CLOEXEC) != 0)
        return std::nullopt;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(pidPipe[0]);
        ::close(pidPipe[1]);
        return std::nullopt;
    }
    pid_t middle = ::fork();
    if (middle < 0) {
        for (int fd : {pidPipe[0], pidPipe[1], errPipe[0], errPipe[1]})
            ::close(fd);
        return std::nullopt;
    }
    // The middle child leaves this process's session. The program forked from it is reparented
    // when the middle child exits, so this process never has to reap it.
    if (middle == 0) {
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setpgid(0, 0); // leads its own process group: a stop reaches the whole service
            int err = 0;
            int in = ::open("/dev/null", O_RDONLY);
            int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            // When errno is zero, EIO is sent instead, so the parent still receives a nonzero
            // error.
            if (in < 0 || out < 0 || ::chdir(dir.c_str()) != 0) {
                err = errno ? errno : EIO;
                WriteAll(errPipe[1], &err, sizeof err);
                ::_exit(127);
            }
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::syscall(SYS_close_range, 3U, ~0U, 4U /* CLOSE_RANGE_CLOEXEC */);
            // A service starts with the default signal handling, whatever the console ignored.
            for (int sig : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGCHLD, SIGQUIT})
                ::signal(sig, SIG_DFL);
            ::sigset_t none;
            ::sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execve(cargs[0], cargs.data(), cenv.data());
            // Reached only if execve failed; a successful exec closes the error pipe's write end
            // through O_CLOEXEC, and the parent reads end of file instead.
            err = errno;
            WriteAll(errPipe[1], &err, sizeof err);
            ::_exit(127);
        }
        // If the second fork failed, -1 is sent here, and the parent rejects it through the
        // started <= 0 check.
        WriteAll(pidPipe[1], &grandchild, sizeof grandchild);
        ::_exit(0);
    }
    ::close(pidPipe[1]);
    ::close(errPipe[1]);
    pid_t started = -1;
    bool havePid = ReadAll(pidPipe[0], &started, sizeof started);
    int status = 0;
    // Reaping the middle child first also drops its copy of the error pipe's write end. The
    // following read then ends as soon as the program has exec'd or reported a failure.
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    bool failed = ReadAll(errPipe[0], &execError, sizeof execError);
    ::close(pidPipe[0]);
    ::close(errPipe[0]);
    // A complete errno read means setup or exec failed; a missing or nonpositive pid means a fork
    // failed.
    if (!havePid || started <= 0 || failed)
        return std::nullopt;
    ProcessId id;
    id.pid = started;
    // A program that ended at once was still started; it simply is not alive any more.
    id.startTime = ProcessStartTime(started).value_or(0);
    return id;
}

std::optional<unsigned long long> ProcessStartTime(pid_t pid) {
    if (pid <= 0)
        return std::nullopt;
    char state = 0;
    unsigned long long start = 0;
    // Zombie ('Z') and dead ('X') entries still have a stat file but count as not living.
    if (!ReadStat(pid, state, start) || state == 'Z' || state == 'X')
        return std::nullopt;
    return start;
}

bool IsProcessAlive(const ProcessId& id) {
    auto start = ProcessStartTime(id.pid);
    return start && *start == id.startTime;
}

std::string ProcessExecutable(pid_t pid) {
    std::string link = "/proc/" + std::to_string(pid) + "/exe";
    std::string buffer(4096, '\0');
    // readlink adds no terminating zero, so the buffer is cut to the returned length; a path of
    // 4096 bytes or more comes back truncated.
    ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (n <= 0)
        return "";
    buffer.resize(static_cast<size_t>(n));
    const std::string deleted = " (deleted)";
    // The kernel appends " (deleted)" to the link when the executable file has been removed; that
    // suffix is stripped here.
    if (buffer.size() > deleted.size() &&
        buffer.compare(buffer.size() - deleted.size(), deleted.size(), deleted) == 0)
        buffer.resize(buffer.size() - deleted.size());
    return buffer;
}

bool KillProcessByName(const std::string& name) {
    if (name.empty())
        return false;
    const std::string wanted = Upper(name);
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    std::vector<pid_t> pids;
    while (dirent* e = ::readdir(proc)) {
        char* end = nullptr;
        long pid = std::strtol(e->d_name, &end, 10);
        if (pid > 0 && end && *end == '\0')
            pids.push_back(static_cast<pid_t>(pid));
    }
    ::closedir(proc);
    // After sorting, candidates are tried in ascending pid order, whatever the directory order
    // was.
    std::sort(pids.begin(), pids.end());
    const pid_t self = ::getpid();
    for (pid_t pid : pids) {
        if (pid == self)
            continue;
        std::string exe = ProcessExecutable(pid);
        if (exe.empty())
            continue;
        // With no '/', rfind gives npos, and npos + 1 wraps to 0, so the whole path becomes the
        // file name.
        std::string fileName = exe.substr(exe.rfind('/') + 1);
        // The first match ends the search whatever kill returns, so a match that cannot be killed
        // gives false without later candidates being tried.
        if (Upper(fileName) == wanted || Upper(exe) == wanted)
            return ::kill(pid, SIGKILL) == 0;
    }
    return false;
}

} // namespace platform
