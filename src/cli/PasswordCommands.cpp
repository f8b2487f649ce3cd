// imcfg commands of the password page: passwords status, encrypt, decrypt, reset.

#include "cli/Cli.h"
#include "cli/CliPrompter.h"
#include "core/app/TIMRoot.h"
#include "core/org/PasswordEncodeController.h"

#include <algorithm>

namespace cli {
namespace {

using Page = core::PasswordEncodeController;

// A button of the page: its command word, its caption, when it is enabled and what pressing it does.
struct PageButton {
    const char* word;
    const char* caption;
    bool (Page::*enabled)() const;
    bool (Page::*press)();
};

const PageButton kButtons[] = {
    {"encrypt", core::pwdencode_texts::kEncryptButton, &Page::EncryptEnabled, &Page::Encrypt},
    {"decrypt", core::pwdencode_texts::kDecryptButton, &Page::DecryptEnabled, &Page::Decrypt},
    {"reset", core::pwdencode_texts::kResetButton, &Page::ResetEnabled, &Page::ResetPasswords},
};

int RunPasswords(const CommandGroup& self, const Args& a) {
    Args words(a);
    bool yes = std::erase(words, "--yes") > 0;
    if (words.size() != 1)
        return Usage(self, false);
    const PageButton* button = nullptr;
    for (const PageButton& b : kButtons)
        if (words[0] == b.word)
            button = &b;
    if (!button && (words[0] != "status" || yes))
        return Usage(self, false);

    CliPrompter prompter(yes);
    core::TIMRoot root(prompter);
    root.ConfigureFactories();
    Page page(root);
    page.OnShow();
    if (!button)
        return Print(page.StateCaption());
    if (!(page.*button->enabled)())
        return Fail(std::string("\"") + button->caption + "\" is not available: " + page.StateCaption());
    if ((page.*button->press)())
        return Print(page.StateCaption());
    // A failure has printed its box already; a question without --yes was answered with Cancel.
    return yes ? 1 : Fail("nothing changed: give --yes to confirm");
}

} // namespace

void RegisterPasswordCommands(std::vector<CommandGroup>& groups) {
    AddGroup(groups, "passwords",
             "  passwords status\n"
             "  passwords encrypt|decrypt|reset [--yes]\n",
             RunPasswords);
}

} // namespace cli
