/*
 * Runs named services as detached programs whose state lives in files in a per-service folder
 * under the state folder. service.conf declares the program, pid holds the process id and its
 * start time, stopping holds a kill deadline, and lock is held with flock around every state check
 * and change. StateLocked works out the state from those files and from the process, kills a
 * program that is past its stop deadline and deletes stale records. QueryState, RequestStart and
 * RequestStop each read the declaration, take the lock and call StateLocked first.
 */
#include "platform/LocalServiceManager.h"

#include "platform/AtomicFile.h"
#include "platform/Files.h"

#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

// flock on the service's lock file for the lifetime of the object.
class ServiceLock {
public:
    explicit ServiceLock(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        // flock blocks until no other holder of this file, in any process, holds the lock.
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }
    ~ServiceLock() {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    ServiceLock(const ServiceLock&) = delete;
    ServiceLock& operator=(const ServiceLock&) = delete;

private:
    int fd_;
};

// A name must be a single path component, so a service folder can never lie outside the state
// folder.
bool ValidServiceName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

long long MillisecondsSinceEpoch(const Clock& clock) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now().time_since_epoch()).count();
}

// Signals the program's process group (it leads its own session), or the program alone.
void SignalService(const ProcessId& id, int signal) {
    // getpgid equal to the pid means the program leads its own group, and a negative pid signals
    // the whole group. If that is not the case or that signal fails, only the program is
    // signalled.
    if (::getpgid(id.pid) == id.pid && ::kill(-id.pid, signal) == 0)
        return;
    ::kill(id.pid, signal);
}

} // namespace

// Each line is key=value, split at the first '=', so a value may contain '='. CR line ends and '#'
// comments are accepted. A repeated exec, directory or readyfile keeps the last value, arg and env
// lines build up in order, and unknown keys are ignored. Without exec the text does not count as a
// declaration.
std::optional<ServiceDeclaration> ParseServiceDeclaration(const std::string& text) {
    ServiceDeclaration d;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        if (key == "exec")
            d.program = value;
        else if (key == "arg")
            d.arguments.push_back(value);
        else if (key == "directory")
            d.directory = value;
        else if (key == "env")
            d.environment.push_back(value);
        else if (key == "readyfile")
            d.readyFile = value;
    }
    if (d.program.empty())
        return std::nullopt;
    return d;
}

LocalServiceManager::LocalServiceManager(std::string stateFolder, int stopGraceSeconds, Clock& clock)
    : stateFolder_(std::move(stateFolder)), stopGraceSeconds_(stopGraceSeconds), clock_(clock) {
    // An empty state folder is left as it is; any other gets a trailing '/'.
    if (!stateFolder_.empty() && stateFolder_.back() != '/')
        stateFolder_ += '/';
}

std::string LocalServiceManager::ServiceFolder(const std::string& name) const {
    return stateFolder_ + name + "/";
}

std::optional<ServiceDeclaration> LocalServiceManager::Declaration(const std::string& name) const {
    if (!ValidServiceName(name))
        return std::nullopt;
    auto text = ReadFileBytes(ServiceFolder(name) + "service.conf");
    if (!text)
        return std::nullopt;
    auto d = ParseServiceDeclaration(*text);
    // With no directory given, the program runs in its own service folder.
    if (d && d->directory.empty())
        d->directory = ServiceFolder(name);
    // A relative ready file is taken from the directory, e.g. directory "/srv/x" and readyfile
    // "up" give "/srv/x/up".
    if (d && !d->readyFile.empty() && d->readyFile[0] != '/')
        d->readyFile = (d->directory.back() == '/' ? d->directory : d->directory + "/") + d->readyFile;
    return d;
}

std::optional<ProcessId> LocalServiceManager::ReadPid(const std::string& name) const {
    auto text = ReadFileBytes(ServiceFolder(name) + "pid");
    if (!text)
        return std::nullopt;
    std::istringstream in(*text);
    ProcessId id;
    long long pid = 0;
    // The pid file is "pid startTime", as RequestStart writes it. A missing field or a pid of 0 or
    // below counts as no record.
    if (!(in >> pid >> id.startTime) || pid <= 0)
        return std::nullopt;
    id.pid = static_cast<pid_t>(pid);
    return id;
}

bool LocalServiceManager::Exists(const std::string& name) {
    return Declaration(name).has_value();
}

// Must run with the service lock held. A live process with a stopping deadline is StopPending. A
// live process with a ready file declared but not yet present is StartPending, and otherwise it is
// Running. When no live process is found the state is Stopped.
ServiceState LocalServiceManager::StateLocked(const std::string& name,
                                              const ServiceDeclaration& declaration) {
    const std::string folder = ServiceFolder(name);
    auto id = ReadPid(name);
    if (id && IsProcessAlive(*id)) {
        if (auto deadline = ReadFileBytes(folder + "stopping")) {
            // A deadline that cannot be read as a number parses as 0, which is already past, so
            // the program is killed at once.
            long long due = std::atoll(deadline->c_str());
            if (MillisecondsSinceEpoch(clock_) < due)
                return ServiceState::StopPending;
            // Past the deadline the group is killed, and the check waits up to 50 × 10 ms = 500 ms
            // for it to disappear before it reports StopPending again.
            SignalService(*id, SIGKILL);
            // The program is not our child: wait a moment for its parent to collect it.
            for (int i = 0; i < 50 && IsProcessAlive(*id); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (IsProcessAlive(*id))
                return ServiceState::StopPending;
        } else if (!declaration.readyFile.empty() && !FileExists(declaration.readyFile)) {
            return ServiceState::StartPending;
        } else {
            return ServiceState::Running;
        }
    }
    // Not running: a pid file left behind, or one whose pid now belongs to another program, is stale.
    RemoveFile(folder + "pid");
    RemoveFile(folder + "stopping");
    return ServiceState::Stopped;
}

std::optional<ServiceState> LocalServiceManager::QueryState(const std::string& name) {
    auto declaration = Declaration(name);
    if (!declaration)
        return std::nullopt;
    // Each service has its own lock file, so different services never wait for each other.
    ServiceLock lock(ServiceFolder(name) + "lock");
    return StateLocked(name, *declaration);
}

bool LocalServiceManager::RequestStart(const std::string& name) {
    auto declaration = Declaration(name);
    if (!declaration)
        return false;
    const std::string folder = ServiceFolder(name);
    ServiceLock lock(folder + "lock");
    // Starting is allowed only from Stopped; a running, starting or stopping service is left
    // alone.
    if (StateLocked(name, *declaration) != ServiceState::Stopped)
        return false;
    // An old ready file is deleted first so that it cannot make the new run look ready.
    if (!declaration->readyFile.empty())
        RemoveFile(declaration->readyFile);
    std::vector<std::string> argv{declaration->program};
    argv.insert(argv.end(), declaration->arguments.begin(), declaration->arguments.end());
    auto id =
        StartDetachedProcess(argv, declaration->directory, folder + "output.log", declaration->environment);
    if (!id)
        return false;
    // The start time is stored with the pid, and ReadPid hands both back to IsProcessAlive. If
    // writing fails after the program has started, the result is false.
    return WriteFileAtomic(folder + "pid",
                           std::to_string(id->pid) + " " + std::to_string(id->startTime) + "\n");
}

bool LocalServiceManager::RequestStop(const std::string& name) {
    auto declaration = Declaration(name);
    if (!declaration)
        return false;
    const std::string folder = ServiceFolder(name);
    ServiceLock lock(folder + "lock");
    ServiceState state = StateLocked(name, *declaration);
    // Stopping is allowed only from Running or StartPending.
    if (state != ServiceState::Running && state != ServiceState::StartPending)
        return false;
    auto id = ReadPid(name);
    if (!id)
        return false;
    // The deadline is in milliseconds since the epoch. A grace of 10 seconds gives now + 10000.
    long long due = MillisecondsSinceEpoch(clock_) + stopGraceSeconds_ * 1000LL;
    // The deadline is written before SIGTERM, so any later query sees StopPending until the
    // program exits or is killed.
    if (!WriteFileAtomic(folder + "stopping", std::to_string(due) + "\n"))
        return false;
    SignalService(*id, SIGTERM);
    return true;
}

std::unique_ptr<ServiceManager> MakeLocalServiceManager(const std::string& stateFolder, int stopGraceSeconds,
                                                        Clock& clock) {
    return std::make_unique<LocalServiceManager>(stateFolder, stopGraceSeconds, clock);
}

const char* ServiceStateName(ServiceState state) {
    switch (state) {
    case ServiceState::Stopped:
        return "stopped";
    case ServiceState::Running:
        return "running";
    case ServiceState::StartPending:
        return "start-pending";
    case ServiceState::StopPending:
        return "stop-pending";
    }
    // Returned for a value outside the four named states.
    return "unknown";
}

} // namespace platform
