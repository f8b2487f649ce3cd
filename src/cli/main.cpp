// imcfg: the console's operations from the command line, for headless servers and scripts.

#include "cli/Cli.h"
#include "core/config/InstallFolder.h"

#include <iostream>

namespace {

// Prints the general usage, then each group's usage text in registration order.
void PrintOverview(std::ostream& out, const std::vector<cli::CommandGroup>& groups) {
    out << "usage: imcfg [--root DIR] COMMAND [ARG ...]\n"
           "  --root DIR   installation folder (default: $IMCFG_ROOT, else the folder of imcfg)\n"
           "commands:\n";
    for (const auto& g : groups)
        out << g.usage;
    out << "Every command takes --help. A PASSWORD given as - is read from the next line of standard\n"
           "input, so that it does not show in the process list.\n";
}

} // namespace

int main(int argc, char** argv) {
    std::vector<cli::CommandGroup> groups;
    // Registration order sets the order of the help text and which group answers a name when names
    // repeat. The wizard commands must register after the database commands, because they extend
    // the "db" group.
    cli::RegisterConfigCommands(groups);
    cli::RegisterServiceCommands(groups);
    cli::RegisterNetCommands(groups);
    cli::RegisterDbCommands(groups);
    cli::RegisterAdminCommands(groups);
    cli::RegisterMemberCommands(groups);
    cli::RegisterPasswordCommands(groups);
    cli::RegisterDeployCommands(groups);
    cli::RegisterWizardCommands(groups);
    cli::RegisterOrgCommands(groups);
    cli::RegisterBackupCommands(groups);
    cli::RegisterIntegrationCommands(groups);
    cli::RegisterLdapCommands(groups);

    cli::Args args(argv + 1, argv + argc);
    size_t i = 0;
    // Only options placed before the command word are read here; everything after it belongs to
    // the command. A "--root" with no value after it falls into the unknown-option branch.
    while (i < args.size() && args[i].rfind("--", 0) == 0) {
        if (args[i] == "--root" && i + 1 < args.size()) {
            core::SetInstallFolder(args[i + 1]);
            i += 2;
        } else if (args[i] == "--help") {
            PrintOverview(std::cout, groups);
            return 0;
        } else {
            return cli::Fail("unknown option " + args[i] + " (see imcfg --help)");
        }
    }
    // Without a command word, the overview goes to the error stream with exit code 1; an explicit
    // --help prints it to standard output with 0.
    if (i >= args.size()) {
        PrintOverview(std::cerr, groups);
        return 1;
    }
    // The first group whose name matches runs the command.
    for (const auto& g : groups) {
        if (g.name == args[i]) {
            cli::Args rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            if (cli::WantsHelp(rest))
                return cli::Usage(g, true);
            // An exception thrown by a command becomes a failure message instead of ending the
            // process.
            try {
                return g.run(rest);
            } catch (const std::exception& e) {
                return cli::Fail(e.what());
            }
        }
    }
    return cli::Fail("unknown command " + args[i] + " (see imcfg --help)");
}
