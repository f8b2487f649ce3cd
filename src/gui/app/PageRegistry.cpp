#include "gui/app/PageRegistry.h"

#include "core/app/TIMRoot.h"
#include "gui/app/TFrmGuideEnd.h"
#include "gui/app/TFrmNimbraCfgMain.h"
#include "gui/app/TFrmNotice.h"
#include "gui/deploy/DeployRegistry.h"
#include "gui/org/TFrmLogin.h"
#include "gui/org/TFrmPwdEncode.h"
#include "gui/org/TFrmUserStatus.h"
#include "gui/org/TUI_AccountView.h"
#include "gui/org/TUI_ModifyAdminPsw.h"

namespace gui {

namespace {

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
    r.dialogs[core::DialogId::SignInNotice] = [](core::TIMRoot&, const std::string&, QWidget* owner) {
        TFrmNotice notice(owner);
        return notice.exec() == QDialog::Accepted;
    };
    r.toolWindows[core::ToolWindowId::AccountNotice] = [](core::TIMRoot& root, TFrmNimbraCfgMain* owner) {
        return new TUI_AccountView(root, owner);
    };
    r.pages[core::PageId::GuideEnd] = [](core::TIMRoot& root) -> QWidget* {
        return new TFrmGuideEnd(root, [&root] { root.FinishGuide(); });
    };
    r.pages[core::PageId::MemberStatus] = [](core::TIMRoot& root) -> QWidget* {
        return new TFrmUserStatus(root);
    };
    r.pages[core::PageId::PasswordEncryption] = [](core::TIMRoot& root) -> QWidget* {
        return new TFrmPwdEncode(root);
    };
    RegisterDeployWidgets(r);
    return r;
}

} // namespace gui
