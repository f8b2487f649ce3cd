#pragma once
// The logic of the password page TFrmPwdEncode "密码加密": the MD5 state it shows, which of its three
// buttons are enabled, and what each button asks, does and reports.

#include <functional>
#include <string>

namespace core {

class TIMRoot;

namespace pwdencode_texts {
inline constexpr const char* kCaption = "密码加密";
inline constexpr const char* kHeader = "在此设置密码加密的方式，目前支持MD5加密。";
inline constexpr const char* kStateEncrypted = "MD5加密状态: 已加密";
inline constexpr const char* kStatePlain = "MD5加密状态: 未加密";
inline constexpr const char* kNote =
    "说明: 密码采用MD5加密后，取消MD5加密会将所有用户的密码初始化(MD5加密不可逆)";
inline constexpr const char* kResetButton = "用户密码初始化";
inline constexpr const char* kEncryptButton = "密码MD5加密";
inline constexpr const char* kDecryptButton = "取消MD5加密";
inline constexpr const char* kAskReset =
    "您确认将所有用户的密码进行重置(重置后admin密码为tulip482,其他用户为284713)?";
inline constexpr const char* kResetDone = "用户密码重置成功(重置后admin密码为tulip482,其他用户为284713)!";
inline constexpr const char* kResetFailed = "用户密码重置失败!";
inline constexpr const char* kAskEncrypt = "您确认将当前的用户密码进行MD5加密?";
inline constexpr const char* kEncryptDone = "用户密码MD5加密成功!";
inline constexpr const char* kEncryptFailed = "用户密码MD5加密失败!";
inline constexpr const char* kAskDecrypt =
    "因MD5加密方式不可逆,取消加密后将自动重置所有用户的密码\r\n您确认取消用户密码加密?";
inline constexpr const char* kDecryptDone = "取消用户密码成功!";
inline constexpr const char* kDecryptFailed = "取消用户密码失败!";
} // namespace pwdencode_texts

// Colours of the state caption, 0xRRGGBB.
inline constexpr unsigned kEncryptedStateColour = 0x800000; // maroon
inline constexpr unsigned kPlainStateColour = 0x008000;     // green

class PasswordEncodeController {
public:
    explicit PasswordEncodeController(TIMRoot& root) : root_(root) {}

    // The page is shown: the state follows the template's MD5Enable.
    void OnShow();

    // The buttons. Each asks first (OK/Cancel, Cancel the default) and does nothing on Cancel;
    // otherwise the MD5 group is disabled while the passwords change. On success the information box,
    // then the sign-out and the new state; on failure the warning box and the state is kept.
    // True when the passwords were changed.
    bool ResetPasswords(); // "用户密码初始化"
    bool Encrypt();        // "密码MD5加密"
    bool Decrypt();        // "取消MD5加密"

    bool Encrypted() const { return encrypted_; }
    // The group's title and its colour.
    std::string StateCaption() const;
    unsigned StateColour() const;
    // False while a button's work runs.
    bool GroupEnabled() const { return groupEnabled_; }
    bool ResetEnabled() const { return true; }
    bool EncryptEnabled() const { return !encrypted_; }
    bool DecryptEnabled() const { return encrypted_; }

    // Called whenever what the page shows has changed (also before the work of a button starts).
    std::function<void()> changed;

private:
    struct Button;
    bool Run(const Button& button);
    void Changed();

    TIMRoot& root_;
    bool encrypted_ = false;
    bool groupEnabled_ = true;
};

} // namespace core
