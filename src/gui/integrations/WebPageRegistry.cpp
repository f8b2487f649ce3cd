/*
 * Registers one page factory for each entry of the web page table, each building a TFrmWebPage for
 * its entry, plus factories for the SMS and video conference tool windows.
 */
#include "gui/integrations/WebPageRegistry.h"

#include "core/integrations/WebPages.h"
#include "gui/app/TFrmNimbraCfgMain.h"
#include "gui/integrations/TFrmWebPage.h"
#include "gui/integrations/TUI_SMSSetup.h"
#include "gui/integrations/TUI_V2Oper.h"

namespace gui {

void RegisterWebPages(PageRegistry& registry) {
    for (const auto& info : core::WebPageTable()) {
        // The factory keeps a pointer to the table entry rather than a copy, so the entry must
        // still exist when the page is built.
        const core::WebPageInfo* page = &info;
        registry.pages[info.page] = [page](core::TIMRoot& root) -> QWidget* {
            return new TFrmWebPage(root, *page);
        };
    }
    // Tool window factories return the dialog from Open: not yet shown, window-modal over the
    // owner and deleted when closed.
    registry.toolWindows[core::ToolWindowId::SmsSetup] = [](core::TIMRoot& root,
                                                            TFrmNimbraCfgMain* owner) -> QWidget* {
        return TUI_SMSSetup::Open(root, owner);
    };
    registry.toolWindows[core::ToolWindowId::VideoConference] = [](core::TIMRoot& root,
                                                                   TFrmNimbraCfgMain* owner) -> QWidget* {
        return TUI_V2Oper::Open(root, owner);
    };
}

} // namespace gui
