/*
 * Checks the password dialog's three fields in a fixed order and stores the new administrator
 * password. Each failing check sets the message and the field to focus, then stops.
 */
#include "core/org/PasswordDialogController.h"

#include "core/app/ProcessState.h"
#include "core/app/SuiteCommon.h"
#include "core/app/TIMRoot.h"
#include "core/org/AdminAccount.h"
#include "core/util/TextUtil.h"

namespace core {

std::string PasswordDialogController::AccountLine() const {
    return FormatText("当前帐号: %s", {CurrentSignIn().adminLoginName});
}

bool PasswordDialogController::AcceptsCharacter(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool PasswordDialogController::Submit(const std::string& oldPassword, const std::string& newPassword,
                                      const std::string& confirm) {
    std::string oldPlain(TrimBlanks(oldPassword));
    std::string newPlain(TrimBlanks(newPassword));
    std::string confirmPlain(TrimBlanks(confirm));
    bool hashed = root_.PasswordsHashed();
    // Both passwords are put into their stored form up front: MD5 digests when the root says
    // passwords are hashed, otherwise the trimmed text. The check and the write then both use the
    // form the database holds.
    std::string oldStored = hashed ? MD5(oldPlain) : oldPlain;
    std::string newStored = hashed ? MD5(newPlain) : newPlain;
    // Cleared on each call, so only a wrong old password selects the field's text.
    selectAll = false;
    auto fail = [this](const char* text, PasswordField field) {
        message = text;
        focus = field;
        return false;
    };
    if (oldPlain.empty())
        return fail("请您输入旧密码", PasswordField::Old);
    const std::string& userId = CurrentSignIn().adminUserId;
    // The old password is checked against the database before the new fields are looked at. An
    // empty new password is therefore reported only after a correct old one.
    if (!CheckAdminPassword(root_, userId, oldStored)) {
        selectAll = true;
        return fail("您输入的旧密码不正确", PasswordField::Old);
    }
    if (newPlain.empty())
        return fail("请您输入新密码", PasswordField::New);
    if (confirmPlain.empty())
        return fail("请再次输入您的新密码", PasswordField::Confirm);
    if (newPlain != confirmPlain)
        return fail("两次输入的新密码不一致", PasswordField::Confirm);
    if (!SetAdminPassword(root_, userId, newStored))
        return fail("修改密码失败！请检查数据库连接是否正确。", PasswordField::None);
    message.clear();
    focus = PasswordField::None;
    root_.GetPrompter().ServerInformation("恭喜您，修改密码成功！");
    return true;
}

} // namespace core
