#pragma once
// The deployment widgets of the console: the status page and its dialogs, and the configuration wizard.

#include "gui/app/PageRegistry.h"

namespace gui {

void RegisterDeployWidgets(PageRegistry& registry);

} // namespace gui
