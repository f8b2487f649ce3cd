/*
 * Validates the sign-in dialog's fields and runs the sign-in, leaving in message, colour and focus
 * what the dialog should show next.
 */
#include "core/org/LoginDialogController.h"

#include "core/app/ProcessState.h"
#include "core/app/SuiteCommon.h"
#include "core/app/TIMRoot.h"
#include "core/org/AdminAccount.h"
#include "core/util/TextUtil.h"

namespace core {

bool LoginDialogController::CheckFilled(const std::string& loginName, const std::string& password) {
    // The name is checked first, so with both fields blank the focus goes to the login name.
    if (TrimBlanks(loginName).empty()) {
        message = "请您输入用户名";
        colour = MessageColour::Error;
        focus = LoginField::LoginName;
        return false;
    }
    if (TrimBlanks(password).empty()) {
        message = "请您输入密码";
        colour = MessageColour::Error;
        focus = LoginField::Password;
        return false;
    }
    message = kSigningIn;
    colour = MessageColour::Progress;
    focus = LoginField::None;
    return true;
}

bool LoginDialogController::Submit(const std::string& loginName, const std::string& password) {
    if (!CheckFilled(loginName, password))
        return false;
    std::string name(TrimBlanks(loginName));
    std::string typed(TrimBlanks(password));
    // When passwords are stored hashed, the trimmed text is digested with MD5 before the
    // comparison.
    if (root_.PasswordsHashed())
        typed = MD5(typed);
    SignInResult result = SignIn(root_, name, typed);
    if (result.ok) {
        CurrentSignIn().signedIn = true;
        message.clear();
        colour = MessageColour::None;
        return true;
    }
    message = result.message;
    colour = MessageColour::Error;
    // Any refused sign-in focuses the password field; the message may be empty when the database
    // could not be used.
    focus = LoginField::Password;
    return false;
}

} // namespace core
