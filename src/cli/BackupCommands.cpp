#include "cli/Cli.h"

namespace cli {

void RegisterBackupCommands(std::vector<CommandGroup>&) {}

} // namespace cli
