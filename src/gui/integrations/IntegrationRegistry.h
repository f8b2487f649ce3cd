#pragma once
// The integration widgets of the console: the LDAP page and the message monitor page.

#include "gui/app/PageRegistry.h"

namespace gui {

void RegisterIntegrationWidgets(PageRegistry& registry);

} // namespace gui
