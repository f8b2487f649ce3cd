#pragma once
// The embedded web administration pages of the console, and the SMS and video conference windows
// opened from them.

#include "gui/app/PageRegistry.h"

namespace gui {

void RegisterWebPages(PageRegistry& registry);

} // namespace gui
