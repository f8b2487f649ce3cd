// imcfg commands of the organisation's members: members online.

#include "cli/Cli.h"
#include "cli/CliPrompter.h"
#include "core/app/TIMRoot.h"
#include "core/org/MemberStatus.h"

#include <ctime>

namespace cli {
namespace {

// Gives the current local time to the minute as year-month-day hour:minute; the 32-byte buffer
// holds those 16 characters with room to spare.
std::string NowText() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// Only the single word "online" is accepted and anything else prints the usage. The account is
// loaded only when the directory connects, but the member page is refreshed either way, with the
// current time passed to it.
int RunMembers(const CommandGroup& self, const Args& a) {
    if (a.size() != 1 || a[0] != "online")
        return Usage(self, false);
    CliPrompter prompter;
    core::TIMRoot root(prompter);
    root.ConfigureFactories();
    if (root.ConnectDirectory())
        root.LoadCurrentAccount();
    core::MemberStatusController page(root);
    page.Refresh(NowText());
    // Each member is one tab-separated line, followed by the page's count label and rate label;
    // the exit code is that of the last Print.
    for (const auto& m : page.members)
        Print(m.userName + "\t" + m.dept + "\t" + m.title + "\t" + m.loginDate + "\t" + m.userStatus);
    Print(page.countsLabel);
    return Print(page.rateLabel);
}

} // namespace

void RegisterMemberCommands(std::vector<CommandGroup>& groups) {
    AddGroup(groups, "members", "  members online\n", RunMembers);
}

} // namespace cli
