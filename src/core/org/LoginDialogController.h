#pragma once
// The sign-in dialog's checks and messages.

#include <string>

namespace core {

class TIMRoot;

enum class MessageColour { None, Error, Progress };
enum class LoginField { None, LoginName, Password };

class LoginDialogController {
public:
    explicit LoginDialogController(TIMRoot& root) : root_(root) {}

    // Shown while the sign-in runs; the dialog repaints before calling Submit.
    static constexpr const char* kSigningIn = "正在登录，请稍后...";

    // The "登录" button. True when signed in (the dialog closes with OK); otherwise `message`,
    // `colour` and `focus` say what to show.
    bool Submit(const std::string& loginName, const std::string& password);
    // The "登录" button's first checks only (empty fields), so that the dialog can show the
    // progress text before the database is asked. True when both fields are filled.
    bool CheckFilled(const std::string& loginName, const std::string& password);

    std::string message;
    MessageColour colour = MessageColour::None;
    LoginField focus = LoginField::None;

private:
    TIMRoot& root_;
};

} // namespace core
