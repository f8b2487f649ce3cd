#pragma once
// The local supervisor: services declared in a state folder and run as detached processes.
//
// Layout of the state folder, one folder per service:
//   <name>/service.conf  the declaration, written by the service's install script; lines "key=value":
//                          exec=PROGRAM      absolute path of the program (required)
//                          arg=TEXT          one argument per line, in order
//                          directory=FOLDER  working folder (default: the service's state folder)
//                          env=NAME=VALUE    added to the environment
//                          readyfile=PATH    a file the program creates once it serves; until then the
//                                            service is start-pending (relative to the working folder)
//                        blank lines and lines starting with '#' are ignored
//   <name>/pid           "PID STARTTIME" of the running program (start time as in /proc/PID/stat)
//   <name>/stopping      the time (ms since the epoch) after which an ignored stop request is forced
//   <name>/output.log    what the program writes on stdout and stderr
//   <name>/lock          serialises the operations of several consoles on one service

#include "platform/Processes.h"
#include "platform/ServiceManager.h"

#include <string>
#include <vector>

namespace platform {

struct ServiceDeclaration {
    std::string program;
    std::vector<std::string> arguments;
    std::string directory;
    std::vector<std::string> environment;
    std::string readyFile;
};

// Parses a service.conf text; nothing when it names no program.
std::optional<ServiceDeclaration> ParseServiceDeclaration(const std::string& text);

class LocalServiceManager final : public ServiceManager {
public:
    LocalServiceManager(std::string stateFolder, int stopGraceSeconds, Clock& clock);

    bool Exists(const std::string& name) override;
    std::optional<ServiceState> QueryState(const std::string& name) override;
    bool RequestStart(const std::string& name) override;
    bool RequestStop(const std::string& name) override;

    // The folder of one service inside the state folder, with a trailing '/'.
    std::string ServiceFolder(const std::string& name) const;

private:
    std::optional<ServiceDeclaration> Declaration(const std::string& name) const;
    // State under the service's lock; also cleans up after a program that has ended.
    ServiceState StateLocked(const std::string& name, const ServiceDeclaration& declaration);
    std::optional<ProcessId> ReadPid(const std::string& name) const;

    std::string stateFolder_;
    int stopGraceSeconds_;
    Clock& clock_;
};

} // namespace platform
