/*
 * Holds everything the main window shows as public fields and changes it in answer to the window's
 * events, calling Changed afterwards so the window can repaint. Create runs once; OnShown then
 * tells the window whether to start the load timer, and Load connects the directory, selects the
 * status page and tells whether the keep-alive timer is to run. Navigation is gated twice, first
 * by the database state and then by sign-in, and the status item passes both gates. Item and group
 * visibility live in two maps seeded from the navigation table and changed later by Create and
 * Load.
 */
#include "core/app/MainWindowController.h"

#include "core/app/ProcessState.h"
#include "core/app/ProductTexts.h"
#include "core/app/TIMRoot.h"
#include "core/backup/BackupPageTexts.h"
#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/integrations/LdapSettings.h"
#include "core/util/TextUtil.h"
#include "platform/Files.h"

namespace core {

using namespace main_texts;

// Every tag and group caption in the table gets an entry, and the visibility lookups report false
// for anything absent.
MainWindowController::MainWindowController(TIMRoot& root) : root_(root) {
    for (const auto& g : NavigationGroups()) {
        groupVisible_[g.caption] = g.visibleAtStart;
        for (const auto& item : g.items)
            itemVisible_[item.tag] = item.visibleAtStart;
    }
}

void MainWindowController::Notify() {
    if (Changed)
        Changed();
}

bool MainWindowController::ItemVisible(int tag) const {
    auto it = itemVisible_.find(tag);
    return it != itemVisible_.end() && it->second;
}

bool MainWindowController::GroupVisible(const std::string& group) const {
    auto it = groupVisible_.find(group);
    return it != groupVisible_.end() && it->second;
}

// Only the step equal to guideStep gets the current colour. While guideStep is 0 every step is
// grey; with guideStep 2, StepColour(2) gives the current colour.
Rgb MainWindowController::StepColour(int step) const {
    return step == guideStep ? kGuideCurrentColour : kGuideOtherColour;
}

void MainWindowController::Create() {
    caption = texts::kProductName;
    shownByUser = false;
    UpdateTrayHint();
    infoPanelVisible = true;
    infoPanelInFront = true;
    infoText = kInitialising;
    SetDatabaseState(DatabaseState::NotTried);
    root_.ConfigureFactories();
    // Hiding the guide panel also clears guide mode and shows the download link.
    ShowGuidePanel(false);
    RefreshHeader();

    // Branding: caption, hotline and tray icon.
    const TKV_OEMMgr& oem = root_.Branding();
    caption = root_.ProductTitle();
    std::string vendorHotline = ReadConfig(cfg::VendorHotline);
    // Loaded branding supplies the hotline number; otherwise the vendor hotline setting does. An
    // empty number leaves hotlineText empty. The tray icon path is taken only when the icon file
    // exists, and otherwise stays empty.
    if (oem.Loaded()) {
        hotlineFromBranding = true;
        hotlineText =
            oem.TelPhone().empty() ? std::string() : FormatText("%s：%s", {kHotlineWord, oem.TelPhone()});
        if (!oem.MainIconFile().empty() && platform::FileExists(oem.MainIconPath()))
            trayIconPath = oem.MainIconPath();
    } else {
        hotlineText =
            vendorHotline.empty() ? std::string() : FormatText("%s：%s", {kHotlineWord, vendorHotline});
    }
    UpdateTrayHint();

    // The LDAP settings of this run, and the column map the synchronisation reads.
    PrepareLdapFiles();
    groupVisible_[kCustomisationGroup] = false;
    statusBarText = FormatText(kVersionFormat, {ReadConfig(cfg::InstallVer)});
    // The password encryption item stays hidden when the password file is missing from the
    // installation folder.
    if (!platform::FileExists(InstallPath(cfg::kPwdFile)))
        itemVisible_[kPasswordEncryptionTag] = false;
    Notify();
}

// Stays true until ShowMainPanel sets shownByUser.
bool MainWindowController::OnShown() {
    return !shownByUser;
}

bool MainWindowController::Load() {
    // The message monitor item follows the root's setting on every load.
    itemVisible_[kMessageMonitorTag] = root_.IsMessageMonitorOn();
    bool connected = root_.ConnectDirectory();
    if (connected) {
        root_.LoadCurrentAccount();
        infoPanelVisible = false;
        infoText.clear();
    }
    infoPanelInFront = false;
    SelectItem(kStatusTag);
    root_.ShowPage(PageId::Status);
    // The keep-alive flag and the return value both follow the directory connection. Guide mode is
    // chosen only when the database state is Connected.
    keepAliveRunning = connected;
    if (CurrentDatabaseState() == DatabaseState::Connected)
        SetGuideMode(root_.IsGuideNeeded());
    Notify();
    return connected;
}

void MainWindowController::KeepAlive() {
    root_.KeepAlive();
}

void MainWindowController::SelectItem(int tag) {
    selectedTag = tag;
}

void MainWindowController::NavigationClicked(int tag) {
    const NavItem* item = FindNavItem(tag);
    if (!item)
        return;
    selectedTag = -1;
    // Without a connected database, every item except status puts the failure text in the
    // information panel, and the clicked item is still shown as selected.
    if (CurrentDatabaseState() != DatabaseState::Connected && tag != kStatusTag) {
        infoPanelVisible = true;
        infoPanelInFront = true;
        infoText = kDatabaseFailed;
        SelectItem(tag);
        Notify();
        return;
    }
    // A page opens when the user is signed in or the item is status. Otherwise the selection falls
    // back to status and the sign-in notice appears; for example, tag 10 clicked while signed out
    // leaves status selected.
    if (CurrentSignIn().signedIn || tag == kStatusTag) {
        if (tag != kStatusTag)
            root_.DropStatusPageFocus();
        infoPanelInFront = false;
        SelectItem(tag);
        Notify();
        root_.ShowPage(item->page);
        return;
    }
    SelectItem(kStatusTag);
    Notify();
    root_.ShowSignInNotice();
}

void MainWindowController::RefreshHeader() {
    const SignInState& s = CurrentSignIn();
    if (s.signedIn) {
        enterpriseLabel = s.enterpriseName;
        adminLabel = FormatText(kAdminFormat, {s.adminName});
        loginLinkVisible = false;
        changePasswordLinkVisible = true;
        // While guide mode is on, a sign-in posts guide step 1.
        if (GuideMode())
            root_.PostGuideStep(1);
    } else {
        changePasswordLinkVisible = false;
        enterpriseLabel = kYourEnterprise;
        adminLabel = kNotSignedIn;
        loginLinkVisible = true;
    }
    UpdateTrayHint();
    Notify();
}

void MainWindowController::RefreshHeaderMessage() {
    const SignInState& s = CurrentSignIn();
    // Does nothing when signed out, and unlike RefreshHeader it leaves the change-password link as
    // it is.
    if (!s.signedIn)
        return;
    enterpriseLabel = s.enterpriseName;
    adminLabel = FormatText(kAdminFormat, {s.adminName});
    loginLinkVisible = false;
    Notify();
}

void MainWindowController::UpdateTrayHint() {
    trayTitle = root_.ProductTitle();
    const SignInState& s = CurrentSignIn();
    // The hint is two lines joined by CR LF: the sign-in state first, then the product title.
    trayHint =
        (s.signedIn ? FormatText("%s[已登录]", {s.adminName}) : std::string("未登录")) + "\r\n" + trayTitle;
}

void MainWindowController::ShowGuidePanel(bool shown) {
    guidePanelShown = shown;
    guidePromptVisible = shown;
    // The guide prompt and the download link are never shown together.
    downloadLinkVisible = !shown;
    SetGuideMode(shown);
    Notify();
}

void MainWindowController::GuideStep(int step) {
    switch (step) {
    case 1:
        // Step 1 also shows or hides the guide panel according to the current guide mode. Numbers
        // other than 1 to 3 are ignored.
        ShowGuidePanel(GuideMode());
        guideStep = 1;
        Notify();
        root_.ShowPage(PageId::Enterprise);
        break;
    case 2:
        guideStep = 2;
        Notify();
        root_.ShowPage(PageId::WebOrganisation);
        break;
    case 3:
        guideStep = 3;
        Notify();
        root_.ShowPage(PageId::GuideEnd);
        break;
    default:
        break;
    }
}

void MainWindowController::ShowMainPanel() {
    shownByUser = true;
    Notify();
    root_.RaiseToolWindows();
}

void MainWindowController::ShowStatusPageSelected() {
    SelectItem(kStatusTag);
    infoPanelInFront = false;
    Notify();
    root_.ShowPage(PageId::Status);
}

void MainWindowController::HideGuideAndShowStatus() {
    ShowGuidePanel(false);
    ShowStatusPageSelected();
}

bool MainWindowController::ConfirmClose() {
    // A busy root refuses to close without any message.
    if (root_.Busy())
        return false;
    // The end of the program would wait for a running backup or restore with no window left to show
    // its progress and messages (a box it raises could then never be answered): refused as the
    // operation's own window refuses to close.
    if (root_.BackupManager().Working() || root_.RestoreManager().Working()) {
        root_.GetPrompter().Warning(backup_page_texts::kBusy);
        return false;
    }
    // The question defaults to Cancel, so closing needs an explicit OK.
    return root_.GetPrompter().Ask("提示", FormatText(kExitQuestionFormat, {root_.ProductTitle()}),
                                   PromptButtons::OkCancel, PromptAnswer::Cancel);
}

void MainWindowController::LoginLinkClicked() {
    if (root_.OpenSignInDialog())
        RefreshHeader();
}

void MainWindowController::ChangePasswordLinkClicked() {
    // Changing the password is refused while the guide panel is shown.
    if (guidePanelShown) {
        root_.GetPrompter().ServerWarning(kPasswordDuringGuide);
        return;
    }
    root_.OpenPasswordDialog();
}

void MainWindowController::DownloadCentreClicked() {
    root_.OpenDownloadCentre();
}

} // namespace core
