#pragma once
// The password dialog's checks, in their order, and its messages.

#include <string>

namespace core {

class TIMRoot;

enum class PasswordField { None, Old, New, Confirm };

class PasswordDialogController {
public:
    explicit PasswordDialogController(TIMRoot& root) : root_(root) {}

    // "当前帐号: %s" with the administrator login name.
    std::string AccountLine() const;
    // Keys the three fields accept: 0-9, A-Z, a-z (backspace and Enter are handled by the dialog).
    static bool AcceptsCharacter(char32_t c);

    // The "确定" button. True when the password was changed (the success box was shown; the dialog
    // closes); otherwise `message`, `focus` and `selectAll` say what to show.
    bool Submit(const std::string& oldPassword, const std::string& newPassword, const std::string& confirm);

    std::string message;
    PasswordField focus = PasswordField::None;
    bool selectAll = false;

private:
    TIMRoot& root_;
};

} // namespace core
