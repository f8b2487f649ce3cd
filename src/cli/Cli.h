#pragma once
// The imcfg command table: each command group registers its words, usage and handler.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace cli {

using Args = std::vector<std::string>;

struct CommandGroup {
    std::string name;                    // first word on the command line
    std::string usage;                   // lines shown by --help, each starting with the group's name
    std::function<int(const Args&)> run; // receives the words after the name
};

// A handler that receives its own group (for its usage) and the words after the group's name.
using GroupHandler = int (*)(const CommandGroup& self, const Args& args);
// Appends a group whose handler is `run`.
void AddGroup(std::vector<CommandGroup>& groups, std::string name, std::string usage, GroupHandler run);

// Prints the text and a newline on stdout; returns 0.
int Print(const std::string& text);
// Prints "imcfg: " + message on stderr; returns 1.
int Fail(const std::string& message);
// Usage of a group on stdout (for --help) or stderr (for a wrong call); returns 0 or 1.
int Usage(const CommandGroup& group, bool asked);
// A password given as "-" is read from the next line of standard input instead, so that it never
// shows in the process list (a CR before the line end is dropped). Other values stay as they are.
// False, with the reason on stderr, when standard input has no further line.
bool ResolveSecret(std::string& value);
// Resolves the secrets at the given positions of the words, in that order.
bool ResolveSecrets(Args& args, std::initializer_list<size_t> positions);

// True when the words ask for help ("--help" or "-h" among them).
bool WantsHelp(const Args& args);

// Registration functions of the command groups.
void RegisterConfigCommands(std::vector<CommandGroup>& groups);
void RegisterServiceCommands(std::vector<CommandGroup>& groups);
void RegisterNetCommands(std::vector<CommandGroup>& groups);
void RegisterDbCommands(std::vector<CommandGroup>& groups);
void RegisterAdminCommands(std::vector<CommandGroup>& groups);
void RegisterMemberCommands(std::vector<CommandGroup>& groups);
void RegisterPasswordCommands(std::vector<CommandGroup>& groups);
void RegisterDeployCommands(std::vector<CommandGroup>& groups);
void RegisterWizardCommands(std::vector<CommandGroup>& groups);
void RegisterOrgCommands(std::vector<CommandGroup>& groups);
void RegisterBackupCommands(std::vector<CommandGroup>& groups);
void RegisterIntegrationCommands(std::vector<CommandGroup>& groups);
void RegisterLdapCommands(std::vector<CommandGroup>& groups);

} // namespace cli
