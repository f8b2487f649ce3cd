#include "gui/integrations/WebPageRegistry.h"

#include "core/integrations/WebPages.h"
#include "gui/integrations/TFrmWebPage.h"

namespace gui {

void RegisterWebPages(PageRegistry& registry) {
    for (const auto& info : core::WebPageTable()) {
        const core::WebPageInfo* page = &info;
        registry.pages[info.page] = [page](core::TIMRoot& root) -> QWidget* {
            return new TFrmWebPage(root, *page);
        };
    }
}

} // namespace gui
