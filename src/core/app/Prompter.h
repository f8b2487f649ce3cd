#pragma once
// How controllers talk to the person at the console: message boxes and questions.

#include <string>

namespace core {

enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo };
enum class PromptAnswer { Ok, Cancel, Yes, No };

struct PromptRequest {
    std::string title;
    std::string text;
    PromptIcon icon = PromptIcon::Information;
    PromptButtons buttons = PromptButtons::Ok;
    PromptAnswer defaultAnswer = PromptAnswer::Ok;
};

// The box titles of the console.
namespace prompt_titles {
inline constexpr const char* kError = "错误提示";
inline constexpr const char* kWarning = "警告";
inline constexpr const char* kInformation = "提示";
inline constexpr const char* kServerManagement = "服务器管理";
} // namespace prompt_titles

// The GUI shows message boxes; tests use a scripted fake that records every box.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer Show(const PromptRequest& request) = 0;

    // "错误提示" with a warning icon.
    void Error(const std::string& text);
    // "警告" with a warning icon.
    void Warning(const std::string& text);
    // "提示" with an information icon.
    void Information(const std::string& text);
    // "服务器管理" with a warning icon (the organisation pages).
    void ServerWarning(const std::string& text);
    // "服务器管理" with an information icon.
    void ServerInformation(const std::string& text);
    // A question; true when answered Yes or OK.
    bool Ask(const std::string& title, const std::string& text, PromptButtons buttons,
             PromptAnswer defaultAnswer, PromptIcon icon = PromptIcon::Question);
};

} // namespace core
