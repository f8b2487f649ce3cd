/*
 * Drives the SMS binding dialog without UI code: it keeps an SmsSetupView that the dialog renders,
 * and calls changed after updates that must be visible before a slow step such as the account
 * check or the service restart. Show needs to run first, because it loads and remembers the stored
 * login name and password. Bind compares against those values to refuse re-saving the same
 * account, and Unbind uses them to decide whether anything is bound. A successful bind or unbind
 * restarts the SMS server service and marks the view closed; link actions pass addresses to the
 * injected openUrl callback.
 */
#include "core/integrations/SmsSetupController.h"

#include "core/deploy/ServiceRegistry.h"
#include "core/integrations/WebLinks.h"
#include "core/util/TextUtil.h"

namespace core {

SmsSetupController::SmsSetupController(TSMSMgr& sms, Prompter& prompter, ServiceControl& services,
                                       std::function<bool(const std::string&)> openUrl)
    : sms_(sms), prompter_(prompter), services_(services), openUrl_(std::move(openUrl)) {}

void SmsSetupController::Message(const std::string& text, bool red) {
    view_.message = text;
    view_.messageRed = red;
    if (changed)
        changed();
}

void SmsSetupController::Show() {
    view_ = SmsSetupView();
    view_.userName = sms_.ReadParam(sms_keys::kUserName);
    view_.password = sms_.ReadParam(sms_keys::kPassword);
    rememberedUser_ = view_.userName;
    rememberedPassword_ = view_.password;
    if (changed)
        changed();
}

void SmsSetupController::FieldChanged(const std::string& userName, const std::string& password) {
    view_.userName = userName;
    view_.password = password;
    // Unlike Message, this does not fire changed.
    view_.message.clear();
}

bool SmsSetupController::Bind(const std::string& userName, const std::string& password) {
    view_.focus = SmsSetupView::Focus::None;
    view_.userName = userName;
    view_.password = password;
    std::string user(TrimBlanks(userName));
    std::string pwd(TrimBlanks(password));
    if (user.empty()) {
        view_.focus = SmsSetupView::Focus::UserName;
        Message(sms_texts::kEnterUserName, true);
        return false;
    }
    if (pwd.empty()) {
        view_.focus = SmsSetupView::Focus::Password;
        Message(sms_texts::kEnterPassword, true);
        return false;
    }
    // bindEnabled stays false during the check so that Unbind refuses to run; every failure path
    // below turns it back on.
    view_.bindEnabled = false;
    Message(sms_texts::kChecking, false);
    // The comparison is case-insensitive on trimmed text, so "USER" re-entered as "user" with the
    // same password also counts as already saved, and no account check is made.
    if (SameTextIgnoringCase(user, rememberedUser_) && SameTextIgnoringCase(pwd, rememberedPassword_)) {
        view_.bindEnabled = true;
        Message(sms_texts::kAlreadySaved, true);
        return false;
    }
    if (!sms_.CheckAccount(user, pwd)) {
        view_.bindEnabled = true;
        Message(sms_texts::kWrongAccount, true);
        return false;
    }
    if (!sms_.SaveBinding(user, pwd)) {
        view_.bindEnabled = true;
        Message(sms_texts::kSaveFailed, false);
        return false;
    }
    RestartSmsServiceAndClose();
    return true;
}

bool SmsSetupController::Unbind() {
    // A bind or unbind is still running (its service restart keeps the window painting): this one waits
    // for nothing and changes nothing.
    if (!view_.bindEnabled)
        return false;
    if (rememberedUser_.empty() && rememberedPassword_.empty()) {
        Message(sms_texts::kNothingToUnbind, true);
        return false;
    }
    // Cancel is the default answer, so dismissing the prompt leaves the binding as it is.
    if (!prompter_.Ask(prompt_titles::kInformation, sms_texts::kConfirmUnbind, PromptButtons::OkCancel,
                       PromptAnswer::Cancel))
        return false;
    view_.bindEnabled = false;
    Message(sms_texts::kUnbinding, false);
    if (!sms_.ClearBinding()) {
        view_.bindEnabled = true;
        Message(sms_texts::kUnbindFailed, false);
        return false;
    }
    RestartSmsServiceAndClose();
    return true;
}

void SmsSetupController::RestartSmsServiceAndClose() {
    Message(sms_texts::kSavedRestarting, false);
    std::string service(services::kSmsServer);
    // Stops and then starts the service, each waiting up to kWaitSeconds (30), so the restart can
    // take about a minute while the view shows the restarting message.
    services_.StartOrStopService(service, false, kWaitSeconds);
    services_.StartOrStopService(service, true, kWaitSeconds);
    view_.closed = true;
    if (changed)
        changed();
}

bool SmsSetupController::QueryAccount() {
    std::string user = sms_.ReadParam(sms_keys::kUserName);
    std::string digest = sms_.ReadParam(sms_keys::kPassword);
    std::string param1 = sms_.ReadParam(sms_keys::kParam1);
    // A negative PID means the stored account could not be queried, and no link is built.
    int number = sms_.QueryAccountPID(user, digest, param1);
    if (number < 0)
        return false;
    std::string link = sms_.PortalLink(number);
    return !link.empty() && openUrl_ && openUrl_(link);
}

bool SmsSetupController::OpenRegister() {
    std::string link = sms_.RegisterLink();
    return !link.empty() && openUrl_ && openUrl_(link);
}

bool SmsSetupController::OpenForgetPassword() {
    std::string link = sms_.ForgetPasswordLink();
    return !link.empty() && openUrl_ && openUrl_(link);
}

bool SmsSetupController::OpenHelp() {
    std::string link = HelpLinkUrl(kHelpSms);
    return !link.empty() && openUrl_ && openUrl_(link);
}

} // namespace core
