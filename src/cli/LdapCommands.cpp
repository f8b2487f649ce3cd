#include "cli/Cli.h"

namespace cli {

void RegisterLdapCommands(std::vector<CommandGroup>&) {}

} // namespace cli
