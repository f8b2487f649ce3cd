#pragma once
// The organisation widgets of the console: member status, password encryption and the organisation pages.

#include "gui/app/PageRegistry.h"

namespace gui {

void RegisterOrgWidgets(PageRegistry& registry);

} // namespace gui
