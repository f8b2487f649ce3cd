#include "cli/Cli.h"

namespace cli {

void RegisterOrgCommands(std::vector<CommandGroup>&) {}

} // namespace cli
