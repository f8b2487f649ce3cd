/*
 * Shows a message box as one line, with warnings and errors going to stderr, and picks the answer
 * without asking: the request's default, or yes or OK when --yes was given.
 */
#include "cli/CliPrompter.h"

#include <iostream>

namespace cli {

using core::PromptAnswer;
using core::PromptButtons;

core::PromptAnswer CliPrompter::Show(const core::PromptRequest& request) {
    bool problem = request.icon == core::PromptIcon::Warning || request.icon == core::PromptIcon::Error;
    std::ostream& out = problem ? std::cerr : std::cout;
    out << "[" << request.title << "] " << request.text;
    // A box with only OK needs no choice.
    if (request.buttons == PromptButtons::Ok) {
        out << '\n';
        return PromptAnswer::Ok;
    }
    PromptAnswer answer = request.defaultAnswer;
    // With --yes, a yes/no box gets Yes and any other box gets Ok, so an OK/Cancel question is
    // confirmed.
    if (answerYes_)
        answer = request.buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    const char* said = answer == PromptAnswer::Yes  ? "是"
                       : answer == PromptAnswer::No ? "否"
                       : answer == PromptAnswer::Ok ? "确定"
                                                    : "取消";
    // The chosen answer is printed after an arrow, so the output shows what was decided.
    out << " -> " << said << '\n';
    return answer;
}

} // namespace cli
