/*
 * Registers factories for four organisation pages; each call builds a new widget over the given
 * root.
 */
#include "gui/org/OrgRegistry.h"

#include "gui/org/TFrmConference.h"
#include "gui/org/TFrmEntInfo.h"
#include "gui/org/TFrmPwdEncode.h"
#include "gui/org/TFrmUserStatus.h"

namespace gui {

void RegisterOrgWidgets(PageRegistry& r) {
    // A fresh widget is created on every call; nothing is cached here.
    r.pages[core::PageId::Enterprise] = [](core::TIMRoot& root) -> QWidget* { return new TFrmEntInfo(root); };
    r.pages[core::PageId::MemberStatus] = [](core::TIMRoot& root) -> QWidget* {
        return new TFrmUserStatus(root);
    };
    r.pages[core::PageId::Group] = [](core::TIMRoot& root) -> QWidget* { return new TFrmConference(root); };
    r.pages[core::PageId::PasswordEncryption] = [](core::TIMRoot& root) -> QWidget* {
        return new TFrmPwdEncode(root);
    };
}

} // namespace gui
