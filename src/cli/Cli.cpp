/*
 * Shared helpers of the imcfg command groups: registering a group with a handler that sees its own
 * group, printing to stdout or stderr while yielding the exit code, and replacing passwords given
 * as - with lines read from standard input. Each secret resolved consumes one line, so the order
 * of resolution decides which line is which.
 */
#include "cli/Cli.h"

#include <iostream>

namespace cli {

void AddGroup(std::vector<CommandGroup>& groups, std::string name, std::string usage, GroupHandler run) {
    CommandGroup group{std::move(name), std::move(usage), nullptr};
    // The lambda holds a copy of the group taken while run is still null, so a handler may use
    // self.name and self.usage but not self.run.
    group.run = [group, run](const Args& a) { return run(group, a); };
    groups.push_back(std::move(group));
}

int Print(const std::string& text) {
    std::cout << text << '\n';
    return 0;
}

int Fail(const std::string& message) {
    std::cerr << "imcfg: " << message << '\n';
    return 1;
}

int Usage(const CommandGroup& group, bool asked) {
    (asked ? std::cout : std::cerr) << "usage:\n" << group.usage;
    return asked ? 0 : 1;
}

bool ResolveSecret(std::string& value) {
    if (value != "-")
        return true;
    std::string line;
    // Each resolved "-" consumes exactly one line, and a failed read happens at end of input.
    if (!std::getline(std::cin, line)) {
        Fail("a password given as - is read from standard input, which has no line left");
        return false;
    }
    // An empty line yields an empty password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    value = line;
    return true;
}

bool ResolveSecrets(Args& args, std::initializer_list<size_t> positions) {
    // Positions past the end of the words are skipped; the first failing read stops the rest.
    for (size_t at : positions)
        if (at < args.size() && !ResolveSecret(args[at]))
            return false;
    return true;
}

bool WantsHelp(const Args& args) {
    // Any word counts, wherever it stands among the arguments.
    for (const auto& a : args)
        if (a == "--help" || a == "-h")
            return true;
    return false;
}

} // namespace cli
