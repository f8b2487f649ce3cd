#include "gui/integrations/IntegrationRegistry.h"

#include "core/integrations/TKV_IPCCaller.h"
#include "gui/integrations/TFrmOthers.h"
#include "gui/integrations/TUI_FrameCopyData.h"
#include "gui/integrations/TUI_LDAPOper.h"

namespace gui {

void RegisterIntegrationWidgets(PageRegistry& r) {
    // The IM client's answers arrive at TUI_FrameCopyData, created with the IPC caller when the IM
    // client's handle is known at start.
    TUI_FrameCopyData::Install();
    static core::IpcPeerRegistrar startRegistration;
    startRegistration.Register(core::ImClientWindowHandle());
    r.pages[core::PageId::Ldap] = [](core::TIMRoot& root) -> QWidget* { return new TUI_LDAPOper(root); };
    r.pages[core::PageId::MessageMonitor] = [](core::TIMRoot& root) -> QWidget* {
        return new TFrmOthers(root);
    };
}

} // namespace gui
