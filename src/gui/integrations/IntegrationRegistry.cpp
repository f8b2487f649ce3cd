#include "gui/integrations/IntegrationRegistry.h"

#include "gui/integrations/TFrmOthers.h"
#include "gui/integrations/TUI_LDAPOper.h"

namespace gui {

void RegisterIntegrationWidgets(PageRegistry& r) {
    r.pages[core::PageId::Ldap] = [](core::TIMRoot& root) -> QWidget* { return new TUI_LDAPOper(root); };
    r.pages[core::PageId::MessageMonitor] = [](core::TIMRoot& root) -> QWidget* {
        return new TFrmOthers(root);
    };
}

} // namespace gui
