/*
 * Builds the default registry that maps page, dialog and tool-window ids to the code that creates
 * or runs them. Three dialogs, one tool window and the guide-end page are registered here, then
 * the org, deploy, backup, integration and web-page subsystems add their entries to the same maps.
 * Dialog runners build the dialog on the stack and run it modally, so it is gone when the runner
 * returns; page and tool-window makers return new widgets for the caller to place.
 */
#include "gui/app/PageRegistry.h"

#include "core/app/TIMRoot.h"
#include "gui/app/TFrmGuideEnd.h"
#include "gui/app/TFrmNimbraCfgMain.h"
#include "gui/app/TFrmNotice.h"
#include "gui/backup/BackupRegistry.h"
#include "gui/deploy/DeployRegistry.h"
#include "gui/integrations/IntegrationRegistry.h"
#include "gui/integrations/WebPageRegistry.h"
#include "gui/org/OrgRegistry.h"
#include "gui/org/TFrmLogin.h"
#include "gui/org/TUI_AccountView.h"
#include "gui/org/TUI_ModifyAdminPsw.h"

namespace gui {

namespace {

// The dialog type must be constructible from (root, owner); only Accepted gives true, so closing
// from the title bar counts as false.
template <typename Dialog> bool RunModal(core::TIMRoot& root, QWidget* owner) {
    Dialog dialog(root, owner);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

PageRegistry DefaultPageRegistry() {
    PageRegistry r;
    r.dialogs[core::DialogId::SignIn] = [](core::TIMRoot& root, const std::string&, QWidget* owner) {
        return RunModal<TFrmLogin>(root, owner);
    };
    r.dialogs[core::DialogId::Password] = [](core::TIMRoot& root, const std::string&, QWidget* owner) {
        return RunModal<TUI_ModifyAdminPsw>(root, owner);
    };
    // Root and argument are unused; the notice's login link accepts and its OK button rejects, so
    // true means the user chose to sign in.
    r.dialogs[core::DialogId::SignInNotice] = [](core::TIMRoot&, const std::string&, QWidget* owner) {
        TFrmNotice notice(owner);
        return notice.exec() == QDialog::Accepted;
    };
    r.toolWindows[core::ToolWindowId::AccountNotice] = [](core::TIMRoot& root, TFrmNimbraCfgMain* owner) {
        return new TUI_AccountView(root, owner);
    };
    r.pages[core::PageId::GuideEnd] = [](core::TIMRoot& root) -> QWidget* {
        // The finish callback calls FinishGuide on the root the maker was given; it is captured by
        // reference, so that root has to outlive the page.
        return new TFrmGuideEnd(root, [&root] { root.FinishGuide(); });
    };
    RegisterOrgWidgets(r);
    RegisterDeployWidgets(r);
    RegisterBackupWidgets(r);
    RegisterIntegrationWidgets(r);
    RegisterWebPages(r);
    return r;
}

} // namespace gui
