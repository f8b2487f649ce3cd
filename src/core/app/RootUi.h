#pragma once
// What the application root asks of the user interface: pages, dialogs, tool windows, messages.

#include "core/app/Navigation.h"

#include <functional>
#include <string>

namespace core {

// Dialogs with a result, shown modally and released when they close.
enum class DialogId {
    SignIn,           // TFrmLogin "用户登录"
    Password,         // TUI_ModifyAdminPsw "修改密码"
    DatabaseSettings, // TUI_SaveDBConfig "数据库服务"
    ConfigWizard,     // TUI_IMConfigMain
    SignInNotice,     // TFrmNotice "提示"
    FilePath,         // TUI_SetFilePath "配置文件路径"
    Repair,           // TUI_Repair "立即修复"
    ServerAddress,    // TUI_Config "配置IP"
};

// Tool windows without a result, created once and raised.
enum class ToolWindowId { Backup, Restore, SmsSetup, VideoConference, AccountNotice };

// Messages posted to the main window and to the backup/restore entry page.
inline constexpr int MSG_SHOW_FORM_RESTORE = 2034;
inline constexpr int MSG_CLOSE_MAIN_FORM = 2035;
inline constexpr int MSG_SHOW_MAIN_PANEL = 2037;
inline constexpr int MSG_REFRESH_HEADER = 5024;
inline constexpr int MSG_GUIDE_PAGE = 5025;

class RootUi {
public:
    virtual ~RootUi() = default;

    // Creates the page on first use, docks it into the page area and puts it in front.
    virtual void ShowDockedPage(PageId page) = 0;
    virtual bool HasPage(PageId page) const = 0;
    // Asks an existing page to reload its content (the web pages).
    virtual void ReloadPage(PageId page) = 0;
    // Closes and releases a page.
    virtual void ClosePage(PageId page) = 0;
    // Shows a dialog modally; `argument` is the row or button name where the dialog needs one.
    // True when it closed with OK.
    virtual bool RunDialog(DialogId dialog, const std::string& argument) = 0;
    virtual void ShowToolWindow(ToolWindowId window) = 0;
    // Queued to the main window; handled later on the user-interface thread in the order posted.
    virtual void PostToMainWindow(int message, int wParam) = 0;
    virtual void PostToBackupRestorePage(int message) = 0;
    // Direct calls into the main window.
    virtual void RefreshHeader() = 0;
    virtual void ShowStatusPageSelected() = 0;
    virtual void HideGuideAndShowStatus() = 0;
    // Page-specific requests; each does nothing when the page does not exist.
    virtual void DropStatusPageFocus() = 0;
    virtual void PressStatusRefresh() = 0;
    virtual void SetEnterpriseSaveCaption(const std::string& caption) = 0;
    virtual void RaiseToolWindows() = 0;
    // Opens an address with the desktop's web browser.
    virtual void OpenUrl(const std::string& url) = 0;
    // Runs the call on the user-interface thread: at once when called there, otherwise queued. The
    // workers end their operations through this. Without threads of its own, an interface runs it.
    virtual void RunOnUiThread(std::function<void()> call) { call(); }
};

} // namespace core
