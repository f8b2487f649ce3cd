#pragma once
// The logic of the SMS binding dialog TUI_SMSSetup: the fields, the message line, binding, unbinding
// and the provider's links.

#include "core/app/Prompter.h"
#include "core/deploy/ServiceControl.h"
#include "core/integrations/TSMSMgr.h"

#include <functional>
#include <string>

namespace core {

namespace sms_texts {
inline constexpr const char* kCaption = "短信配置";
inline constexpr const char* kHeader = "在此配置您短信发送的用户名和密码。";
inline constexpr const char* kUserNameLabel = "用户名：";
inline constexpr const char* kPasswordLabel = "密码：";
inline constexpr const char* kBind = "绑定";
inline constexpr const char* kUnbind = "取消绑定";
inline constexpr const char* kRegister = "免费注册";
inline constexpr const char* kForget = "忘记密码?";
inline constexpr const char* kQuery = "查询帐户";
inline constexpr const char* kWhat = "什么是短信中心？";
inline constexpr const char* kEnterUserName = "请您输入用户名";
inline constexpr const char* kEnterPassword = "请您输入密码";
inline constexpr const char* kChecking = "正在检测用户名和密码...";
inline constexpr const char* kAlreadySaved = "当前用户名和密码已经保存,无须重新保存";
inline constexpr const char* kWrongAccount = "用户名或密码不正确";
inline constexpr const char* kSaveFailed = "短信配置保存失败!";
inline constexpr const char* kSavedRestarting = "保存成功,正在重启短信服务";
inline constexpr const char* kNothingToUnbind = "当前无需进行取消绑定";
inline constexpr const char* kConfirmUnbind = "您确认取消当前的短信绑定?";
inline constexpr const char* kUnbinding = "正在取消绑定...";
inline constexpr const char* kUnbindFailed = "取消绑定失败";
} // namespace sms_texts

struct SmsSetupView {
    enum class Focus { None, UserName, Password, Bind };
    std::string userName;
    std::string password;
    std::string message;
    bool messageRed = false;
    bool bindEnabled = true;
    Focus focus = Focus::None;
    bool closed = false;
};

class SmsSetupController {
public:
    static constexpr int kWaitSeconds = 30;

    // `openUrl` opens an address in the system's browser.
    SmsSetupController(TSMSMgr& sms, Prompter& prompter, ServiceControl& services,
                       std::function<bool(const std::string&)> openUrl);

    // Showing: the stored login name and digest go into the fields and are remembered.
    void Show();
    // Typing in either field clears the message line.
    void FieldChanged(const std::string& userName, const std::string& password);
    // "绑定" with the fields' texts. True when the binding was saved (the dialog then closes).
    bool Bind(const std::string& userName, const std::string& password);
    // "取消绑定". True when the binding was cleared (the dialog then closes). Does nothing while a bind or
    // unbind is still running.
    bool Unbind();
    // "查询帐户": opens the portal for the bound account. True when an address was opened.
    bool QueryAccount();
    // The links to the provider's pages and the help link.
    bool OpenRegister();
    bool OpenForgetPassword();
    bool OpenHelp();

    const SmsSetupView& View() const { return view_; }
    // Called whenever View() changed, so that the dialog can show it before a long step.
    std::function<void()> changed;

private:
    void Message(const std::string& text, bool red);
    void RestartSmsServiceAndClose();

    TSMSMgr& sms_;
    Prompter& prompter_;
    ServiceControl& services_;
    std::function<bool(const std::string&)> openUrl_;
    SmsSetupView view_;
    std::string rememberedUser_;
    std::string rememberedPassword_;
};

} // namespace core
