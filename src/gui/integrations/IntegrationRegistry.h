#pragma once
// The integration widgets of the console: SMS binding, video conference and message monitor.

#include "gui/app/PageRegistry.h"

namespace gui {

void RegisterIntegrationWidgets(PageRegistry& registry);

} // namespace gui
