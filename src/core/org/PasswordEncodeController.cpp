/*
 * Drives the three password buttons through one shared path, Run. Each button is a Button record
 * with its question, work function, result texts and MD5 state after success. encrypted_ and
 * groupEnabled_ are the state the page reads, and every change is announced through the optional
 * changed callback.
 */
#include "core/org/PasswordEncodeController.h"

#include "core/app/Prompter.h"
#include "core/app/TIMRoot.h"
#include "core/org/PasswordEncryption.h"

namespace core {

namespace t = pwdencode_texts;

// What a button asks, does and reports, and the state after its success.
struct PasswordEncodeController::Button {
    const char* question;
    bool (*work)(TIMRoot&);
    const char* done;
    const char* failed;
    // Reset and Decrypt leave plain passwords; Encrypt leaves digests.
    bool encryptedAfter;
};

void PasswordEncodeController::OnShow() {
    // The state is taken from the template file, not from the database.
    encrypted_ = Md5EnabledInTemplate();
    Changed();
}

std::string PasswordEncodeController::StateCaption() const {
    return encrypted_ ? t::kStateEncrypted : t::kStatePlain;
}

unsigned PasswordEncodeController::StateColour() const {
    return encrypted_ ? kEncryptedStateColour : kPlainStateColour;
}

bool PasswordEncodeController::ResetPasswords() {
    return Run({t::kAskReset, &ResetAll, t::kResetDone, t::kResetFailed, false});
}

bool PasswordEncodeController::Encrypt() {
    return Run({t::kAskEncrypt, &EncryptAll, t::kEncryptDone, t::kEncryptFailed, true});
}

bool PasswordEncodeController::Decrypt() {
    return Run({t::kAskDecrypt, &DecryptAll, t::kDecryptDone, t::kDecryptFailed, false});
}

bool PasswordEncodeController::Run(const Button& button) {
    Prompter& prompter = root_.GetPrompter();
    if (!prompter.Ask(prompt_titles::kInformation, button.question, PromptButtons::OkCancel,
                      PromptAnswer::Cancel))
        return false;
    // Cancel has already returned with nothing changed. From here the group is disabled and
    // announced before the work runs, and it is re-enabled afterwards on success and on failure.
    groupEnabled_ = false;
    Changed();
    bool done = button.work(root_);
    if (done) {
        // The information box is shown before ApplyMd5State signs the administrator out.
        prompter.Information(button.done);
        ApplyMd5State(root_, button.encryptedAfter);
        encrypted_ = button.encryptedAfter;
    } else {
        prompter.Show({prompt_titles::kInformation, button.failed, PromptIcon::Warning, PromptButtons::Ok,
                       PromptAnswer::Ok});
    }
    groupEnabled_ = true;
    Changed();
    return done;
}

void PasswordEncodeController::Changed() {
    if (changed)
        changed();
}

} // namespace core
