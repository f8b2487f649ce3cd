#pragma once
// The backup and restore widgets of the console: the entry page and the two progress windows.

#include "gui/app/PageRegistry.h"

namespace gui {

void RegisterBackupWidgets(PageRegistry& registry);

} // namespace gui
