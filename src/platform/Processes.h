#pragma once
// Processes of this machine: starting detached programs, identifying and terminating running ones.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// Identity of a running process: its id and its start time (clock ticks after boot), so that a pid
// reused by another program is not taken for the original one.
struct ProcessId {
    pid_t pid = 0;
    unsigned long long startTime = 0;
};

// Starts `argv` (argv[0] is the program's path; no shell is involved) detached from this process: in a
// new session and a process group of its own, with `directory` as working folder, stdin from /dev/null and
// stdout and stderr appended to `logPath` (or /dev/null when empty). The program is not a child of this
// process and outlives it. `extraEnvironment` entries ("NAME=value") are added to the environment. Nothing
// when it cannot start.
std::optional<ProcessId> StartDetachedProcess(const std::vector<std::string>& argv,
                                              const std::string& directory, const std::string& logPath,
                                              const std::vector<std::string>& extraEnvironment = {});

// Start time of a living process (not a zombie); nothing when there is no such process.
std::optional<unsigned long long> ProcessStartTime(pid_t pid);

// True when the process lives and is the one identified (same start time).
bool IsProcessAlive(const ProcessId& id);

// The executable's full path ("" when it cannot be read, e.g. for another user's process).
std::string ProcessExecutable(pid_t pid);

// Terminates (SIGKILL) the first process, in /proc order, whose executable file name or full executable
// path equals `name` without regard to letter case. One process per call; this process is never chosen.
// True when one was terminated.
bool KillProcessByName(const std::string& name);

} // namespace platform
