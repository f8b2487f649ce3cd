/*
 * Builds the console's fixed message-box kinds on top of the single virtual Show, so a GUI or a
 * test fake only has to implement Show. Each helper fills in a title, an icon and one OK button,
 * and discards the answer.
 */
#include "core/app/Prompter.h"

namespace core {

void Prompter::Error(const std::string& text) {
    Show({prompt_titles::kError, text, PromptIcon::Warning, PromptButtons::Ok, PromptAnswer::Ok});
}

void Prompter::Warning(const std::string& text) {
    Show({prompt_titles::kWarning, text, PromptIcon::Warning, PromptButtons::Ok, PromptAnswer::Ok});
}

void Prompter::Information(const std::string& text) {
    Show({prompt_titles::kInformation, text, PromptIcon::Information, PromptButtons::Ok, PromptAnswer::Ok});
}

void Prompter::ServerWarning(const std::string& text) {
    Show({prompt_titles::kServerManagement, text, PromptIcon::Warning, PromptButtons::Ok, PromptAnswer::Ok});
}

void Prompter::ServerInformation(const std::string& text) {
    Show({prompt_titles::kServerManagement, text, PromptIcon::Information, PromptButtons::Ok,
          PromptAnswer::Ok});
}

bool Prompter::Ask(const std::string& title, const std::string& text, PromptButtons buttons,
                   PromptAnswer defaultAnswer, PromptIcon icon) {
    // OK counts as agreement as well as Yes, so with OkCancel buttons pressing OK returns true.
    // Cancel, No or any other answer returns false.
    PromptAnswer a = Show({title, text, icon, buttons, defaultAnswer});
    return a == PromptAnswer::Yes || a == PromptAnswer::Ok;
}

} // namespace core
