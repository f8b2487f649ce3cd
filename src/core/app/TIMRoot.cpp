/*
 * Implements the application root. The constructor builds the database access, folders and
 * managers in a fixed order. It hands the backup and restore managers hooks that route their page
 * updates back to the user interface. The page and dialog requests forward to the attached RootUi
 * and do nothing while none is attached; without one, RunDialog returns false. The organisation
 * and group managers are created last and receive the root itself.
 */
#include "core/app/TIMRoot.h"

#include "core/app/ProcessState.h"
#include "core/app/ProductTexts.h"
#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/deploy/ServiceRegistry.h"
#include "core/integrations/MsgMonitor.h"
#include "core/integrations/OrgRefresh.h"
#include "core/integrations/TKV_LDAPDLL.h"
#include "core/org/TConferMgr.h"
#include "core/org/TOrgMgr.h"
#include "core/util/TextUtil.h"
#include "platform/Files.h"

namespace core {

TIMRoot::TIMRoot(Prompter& prompter) : prompter_(prompter) {
    db_ = std::make_unique<DatabaseAccess>();
    installFolder_ = core::InstallFolder();
    imServerFolder_ = core::IMServerFolder();
    branding_ = std::make_unique<TKV_OEMMgr>();
    // The branding loads here, so ProductTitle gives the branded name from the moment the root
    // exists.
    branding_->LoadBranding();
    // The backup and restore workers end their operations through these; the page calls reach the
    // user interface on its own thread.
    // When the operation's window is gone they run on the worker, so each one passes through
    // OnUiThread.
    BackupHooks hooks;
    hooks.notifyLogPage = [this] { OnUiThread([this] { NotifyBackupRestorePage(); }); };
    hooks.refreshStatusPage = [this] { OnUiThread([this] { RefreshStatusPage(); }); };
    hooks.closeWebOrganisationPage = [this] { OnUiThread([this] { CloseWebOrganisationPage(); }); };
    hooks.reloadWebAttributeGroup = [this] { OnUiThread([this] { ReloadWebAttributeGroupPage(); }); };
    // This hook makes no user-interface call, so it is not wrapped in OnUiThread. It builds its
    // own DatabaseAccess and configures its factories instead of using db_.
    hooks.refreshOrganisation = [] {
        DatabaseAccess db;
        db.ConfigureFactories();
        SendOrgRefresh(db);
    };
    backup_ = std::make_unique<TDataBackupMgr>(prompter_, hooks);
    backup_->LoadBackLog();
    restore_ = std::make_unique<TDataRestoreMgr>(prompter_, hooks);
    restore_->LoadResLog();
    ldap_ = std::make_unique<TKV_LDAPDLL>();
    ldap_->Load();
    orgMgr_ = std::make_unique<TOrgMgr>(*this);
    conferMgr_ = std::make_unique<TConferMgr>(*this);
}

TIMRoot::~TIMRoot() {
    // Managers first, the shared database components last.
    restore_.reset();
    backup_.reset();
    branding_.reset();
    ldap_.reset();
    orgMgr_.reset();
    conferMgr_.reset();
    db_.reset();
}

void TIMRoot::RefreshPublicAddressFlag() {
    // Any non-empty WLanIp setting sets the flag and a blank one clears it; the flag changes only
    // when this is called.
    publicAddress_ = !ReadConfig(cfg::WLanIp).empty();
}

std::string TIMRoot::ProductTitle() const {
    // An unloaded branding file or an empty branded name both fall back to the built-in name.
    if (branding_->Loaded() && !branding_->ProductName().empty())
        return branding_->ProductName();
    return texts::kProductName;
}

bool TIMRoot::IsPushServiceInstalled() const {
    return platform::FileExists(InstallPath("PushMsgService/PushMsgService.exe"));
}

bool TIMRoot::IsMessageMonitorOn() const {
    // The page is offered while the installation's MsgMonitor.cfg says so; the switch itself is on the
    // page, which must stay reachable to switch the recording on again.
    return TMsgMonitorConfig::IsVisible();
}

void TIMRoot::ShowPage(PageId page) {
    if (ui_)
        ui_->ShowDockedPage(page);
}

void TIMRoot::PostHeaderRefresh() {
    if (ui_)
        ui_->PostToMainWindow(MSG_REFRESH_HEADER, 0);
}

void TIMRoot::PostGuideStep(int step) {
    if (ui_)
        ui_->PostToMainWindow(MSG_GUIDE_PAGE, step);
}

void TIMRoot::RefreshHeader() {
    if (ui_)
        ui_->RefreshHeader();
}

void TIMRoot::ShowStatusPageSelected() {
    if (ui_)
        ui_->ShowStatusPageSelected();
}

void TIMRoot::GuideFinished() {
    UpdateEnterpriseButton();
    if (ui_)
        ui_->HideGuideAndShowStatus();
}

void TIMRoot::UpdateEnterpriseButton() {
    // The caption follows guide mode at the moment of the call, so it has to be called again after
    // SetGuideMode changes.
    if (ui_)
        ui_->SetEnterpriseSaveCaption(GuideMode() ? "下一步" : "保存");
}

// Without an attached interface the call runs at once on the calling thread, which for the backup
// hooks can be a worker. The page calls inside still check ui_ and do nothing then.
void TIMRoot::OnUiThread(std::function<void()> call) {
    if (ui_)
        ui_->RunOnUiThread(std::move(call));
    else
        call();
}

void TIMRoot::RefreshStatusPage() {
    if (ui_)
        ui_->PressStatusRefresh();
}

void TIMRoot::ReloadWebOrganisationPage() {
    // HasPage guards these calls, so they act only on a page that already exists.
    if (ui_ && ui_->HasPage(PageId::WebOrganisation))
        ui_->ReloadPage(PageId::WebOrganisation);
}

void TIMRoot::CloseWebOrganisationPage() {
    if (ui_ && ui_->HasPage(PageId::WebOrganisation))
        ui_->ClosePage(PageId::WebOrganisation);
}

void TIMRoot::ReloadWebAttributeGroupPage() {
    if (ui_ && ui_->HasPage(PageId::WebAttributeGroup))
        ui_->ReloadPage(PageId::WebAttributeGroup);
}

void TIMRoot::NotifyBackupRestorePage() {
    if (ui_)
        ui_->PostToBackupRestorePage(MSG_SHOW_MAIN_PANEL);
}

void TIMRoot::DropStatusPageFocus() {
    if (ui_)
        ui_->DropStatusPageFocus();
}

void TIMRoot::RaiseToolWindows() {
    if (ui_)
        ui_->RaiseToolWindows();
}

void TIMRoot::SignOut() {
    // Only the flag is cleared; unlike ResetSignIn, the account and administrator fields keep
    // their values.
    CurrentSignIn().signedIn = false;
    RefreshHeader();
    ShowStatusPageSelected();
}

std::string TIMRoot::DownloadCentreUrl() const {
    std::string host(TrimBlanks(ReadConfig(cfg::Apache22Ip)));
    if (host.empty())
        return std::string();
    return "http://" + host + ":" + ReadConfig(cfg::Apache22Port2) + "/down";
}

void TIMRoot::OpenDownloadCentre() {
    std::string url = DownloadCentreUrl();
    if (!url.empty() && ui_)
        ui_->OpenUrl(url);
}

void TIMRoot::FinishGuide() {
    // Guide mode is cleared first, so that GuideFinished, through UpdateEnterpriseButton, sets the
    // non-guide caption.
    SetGuideMode(false);
    OpenDownloadCentre();
    GuideFinished();
}

bool TIMRoot::RunDialog(DialogId dialog, const std::string& argument) {
    // False without an interface, so follow-ups that need an OK result, such as the header refresh
    // after sign-in, are skipped.
    return ui_ && ui_->RunDialog(dialog, argument);
}

void TIMRoot::ShowToolWindow(ToolWindowId window) {
    if (ui_)
        ui_->ShowToolWindow(window);
}

void TIMRoot::EditDatabaseSettings() {
    // The dialog's OK result is not used by these four helpers.
    RunDialog(DialogId::DatabaseSettings);
}

void TIMRoot::EditFilePath() {
    RunDialog(DialogId::FilePath);
}

void TIMRoot::RepairServiceGroup(const std::string& rowName) {
    RunDialog(DialogId::Repair, rowName);
}

void TIMRoot::EditServerAddress(const std::string& buttonName) {
    RunDialog(DialogId::ServerAddress, buttonName);
}

} // namespace core
