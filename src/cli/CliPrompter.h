#pragma once
// Message boxes on a terminal: each box is printed as one line; questions take their default answer,
// or yes when the command was given --yes.

#include "core/app/Prompter.h"

namespace cli {

class CliPrompter : public core::Prompter {
public:
    explicit CliPrompter(bool answerYes = false) : answerYes_(answerYes) {}
    core::PromptAnswer Show(const core::PromptRequest& request) override;

private:
    bool answerYes_;
};

} // namespace cli
