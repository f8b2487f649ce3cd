#include "gui/integrations/IntegrationRegistry.h"

namespace gui {

void RegisterIntegrationWidgets(PageRegistry&) {}

} // namespace gui
