#pragma once
// Running a script or a program and waiting for it, without any shell command line.

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Runs `folder/file` with /bin/sh, hidden (no input, output discarded), with `folder` as working folder,
// and waits until it ends or the application is closing, polling every 100 ms and letting the user
// interface process its pending messages after each poll. True when the file existed and was started,
// whatever the script did; false when either argument is empty or the file is missing. Never throws.
bool RunScriptAndWait(const std::string& file, const std::string& folder);

struct CommandOutput {
    int exitCode = -1; // -1 when the program could not be run or was ended by a signal
    std::string out;   // what it wrote on stdout
};

// Runs a program found on PATH with the arguments (no shell) and waits for it, collecting stdout;
// stderr is discarded. Nothing when it cannot be started.
std::optional<CommandOutput> RunProgram(const std::vector<std::string>& argv);

} // namespace platform
