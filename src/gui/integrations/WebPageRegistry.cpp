#include "gui/integrations/WebPageRegistry.h"

namespace gui {

void RegisterWebPages(PageRegistry&) {}

} // namespace gui
