#pragma once
// The application root: owns the long-lived objects, holds the folders and flags, opens pages and
// dialogs through the user interface and forwards requests between pages.

#include "core/app/Navigation.h"
#include "core/app/Prompter.h"
#include "core/app/RootUi.h"
#include "core/backup/TDataBackupMgr.h"
#include "core/backup/TDataRestoreMgr.h"
#include "core/config/TKV_OEMMgr.h"
#include "core/db/DatabaseAccess.h"

#include <memory>
#include <string>

namespace core {

class TKV_LDAPDLL;
class TOrgMgr;
class TConferMgr;

class TIMRoot {
public:
    // Creation order: flags cleared, folders set, then the managers (the branding loads at once).
    // Nothing connects to the database here.
    explicit TIMRoot(Prompter& prompter);
    ~TIMRoot();
    TIMRoot(const TIMRoot&) = delete;
    TIMRoot& operator=(const TIMRoot&) = delete;

    // The user interface registers itself once the main window exists; nullptr detaches it.
    void AttachUi(RootUi* ui) { ui_ = ui; }
    RootUi* Ui() const { return ui_; }
    Prompter& GetPrompter() const { return prompter_; }

    // Folders.
    const std::string& InstallFolder() const { return installFolder_; }
    const std::string& IMServerFolder() const { return imServerFolder_; }

    // Flags.
    bool Busy() const { return busy_; }
    void SetBusy(bool busy) { busy_ = busy; }
    bool PasswordsHashed() const { return passwordsHashed_; }
    void SetPasswordsHashed(bool on) { passwordsHashed_ = on; }
    bool PublicAddress() const { return publicAddress_; }
    void RefreshPublicAddressFlag();

    const TKV_OEMMgr& Branding() const { return *branding_; }
    TDataBackupMgr& BackupManager() { return *backup_; }
    TDataRestoreMgr& RestoreManager() { return *restore_; }
    // The LDAP provider plug-in, loaded at creation when the installation holds it.
    TKV_LDAPDLL& LdapLibrary() { return *ldap_; }
    // The organisation lookups and the group manager.
    TOrgMgr& OrgMgr() { return *orgMgr_; }
    TConferMgr& ConferMgr() { return *conferMgr_; }
    // Product name for captions: the branded one when a branding file is loaded and names one.
    std::string ProductTitle() const;

    // Configuration helpers.
    bool IsPushServiceInstalled() const;
    // Whether the message monitor page is offered (MsgMonitor.cfg [MsgMonitor] MsgMonitorVisible).
    bool IsMessageMonitorOn() const;

    // Pages (ShowDockedPage) and requests between pages; each does nothing without a user interface.
    void ShowPage(PageId page);
    void PostHeaderRefresh();
    void PostGuideStep(int step);
    void RefreshHeader();
    void ShowStatusPageSelected();
    void GuideFinished();
    void UpdateEnterpriseButton();
    void RefreshStatusPage();
    void ReloadWebOrganisationPage();
    void CloseWebOrganisationPage();
    void ReloadWebAttributeGroupPage();
    void NotifyBackupRestorePage();
    // Runs the call on the user-interface thread (see RootUi::RunOnUiThread); at once without one.
    void OnUiThread(std::function<void()> call);
    void DropStatusPageFocus();
    void RaiseToolWindows();
    void SignOut();
    // The download centre address ("" when the web server address is blank), and opening it.
    std::string DownloadCentreUrl() const;
    void OpenDownloadCentre();
    // The guide end page's "完成" button and its link: guide mode off, the download centre opened,
    // then GuideFinished.
    void FinishGuide();

    // Database and sign-in.
    DatabaseAccess& Db() { return *db_; }
    TMySqlDBFac& Directory() { return db_->Directory(); }
    TMySqlDBFac& IMFactory() { return db_->IM(); }
    TMySqlDBFac& SmsFactory() { return db_->Sms(); }
    TEntity& Entity() { return db_->Entity(); }
    TConfigDB& ConfigDB() { return db_->ConfigDB(); }
    bool TestConnection(const std::string& server, const std::string& user, const std::string& password,
                        const std::string& port, const std::string& database);
    // Loads DBConfig.db into the configuration holder and names the three factories' databases.
    void ConfigureFactories();
    bool ReconnectAll();
    // Connects the organisation database factory; sets the database state to 1 or 2.
    bool ConnectDirectory();
    // The enterprise account id of the first enterprise, when there is one.
    void LoadCurrentAccount();
    // True while the organisation guide has not reached its second step.
    bool IsGuideNeeded();
    // Two fixed statements that keep the connections open; results and failures are ignored.
    void KeepAlive();
    // Credential test against the configuration holder's server; on failure the warning
    // "当前数据库服务不正常，请检查！" and false.
    bool CheckDatabaseForDialog();
    bool OpenSignInDialog();
    void OpenPasswordDialog();

    // Dialogs and tool windows.
    bool RunDialog(DialogId dialog, const std::string& argument = std::string());
    void ShowToolWindow(ToolWindowId window);
    // The sign-in notice; on its "登录" link the sign-in dialog, and on success the header refresh.
    void ShowSignInNotice();
    void EditDatabaseSettings();
    void EditFilePath();
    void RepairServiceGroup(const std::string& rowName);
    void EditServerAddress(const std::string& buttonName);

private:
    Prompter& prompter_;
    RootUi* ui_ = nullptr;
    bool busy_ = false;
    std::string installFolder_;
    std::string imServerFolder_;
    std::unique_ptr<DatabaseAccess> db_;
    std::unique_ptr<TKV_OEMMgr> branding_;
    std::unique_ptr<TDataBackupMgr> backup_;
    std::unique_ptr<TDataRestoreMgr> restore_;
    std::unique_ptr<TKV_LDAPDLL> ldap_;
    std::unique_ptr<TOrgMgr> orgMgr_;
    std::unique_ptr<TConferMgr> conferMgr_;
    bool passwordsHashed_ = false;
    bool publicAddress_ = false;
};

} // namespace core
