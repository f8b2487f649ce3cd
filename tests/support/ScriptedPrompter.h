#pragma once
// A Prompter for tests: records every box and answers questions from a script.

#include "core/app/Prompter.h"

#include <deque>
#include <vector>

namespace testsupport {

class ScriptedPrompter : public core::Prompter {
public:
    // Answers for the next questions, in order; a question without a scripted answer gets its default.
    void Script(std::initializer_list<core::PromptAnswer> answers) { answers_.insert(answers_.end(), answers); }

    core::PromptAnswer Show(const core::PromptRequest& request) override {
        shown.push_back(request);
        if (request.buttons == core::PromptButtons::Ok)
            return core::PromptAnswer::Ok;
        if (answers_.empty())
            return request.defaultAnswer;
        core::PromptAnswer a = answers_.front();
        answers_.pop_front();
        return a;
    }

    // Texts of every box shown so far.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& r : shown)
            texts.push_back(r.text);
        return texts;
    }

    std::vector<core::PromptRequest> shown;

private:
    std::deque<core::PromptAnswer> answers_;
};

} // namespace testsupport
