#include "cli/Cli.h"

#include <iostream>

namespace cli {

void AddGroup(std::vector<CommandGroup>& groups, std::string name, std::string usage, GroupHandler run) {
    CommandGroup group{std::move(name), std::move(usage), nullptr};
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

bool WantsHelp(const Args& args) {
    for (const auto& a : args)
        if (a == "--help" || a == "-h")
            return true;
    return false;
}

} // namespace cli
