#pragma once
// The embedded web administration pages and the LDAP page of the console.

#include "gui/app/PageRegistry.h"

namespace gui {

void RegisterWebPages(PageRegistry& registry);

} // namespace gui
