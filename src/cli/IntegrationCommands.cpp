#include "cli/Cli.h"

namespace cli {

void RegisterIntegrationCommands(std::vector<CommandGroup>&) {}

} // namespace cli
