// imcfg commands of the integrations: the web administration pages, the SMS binding and the video
// conference settings.

#include "cli/Cli.h"
#include "cli/CliPrompter.h"
#include "core/app/TIMRoot.h"
#include "core/integrations/WebLinks.h"
#include "core/integrations/WebPages.h"
#include "core/org/LoginDialogController.h"

namespace cli {
namespace {

const char* kWebUsage =
    "  web pages                       the embedded web pages: action word, class, caption\n"
    "  web url PAGE LOGIN PASSWORD     signs in and prints the page's signed address\n"
    "                                  (PAGE: the action word or the page's class)\n"
    "  web link PATH                   the help link address for a path such as /down/faqcon/26\n";

const core::WebPageInfo* FindPage(const std::string& word) {
    if (const core::WebPageInfo* page = core::FindWebPageByAction(word))
        return page;
    for (const auto& info : core::WebPageTable())
        if (word == info.className)
            return &info;
    return nullptr;
}

int RunWebUrl(const Args& a) {
    const core::WebPageInfo* page = FindPage(a[1]);
    if (!page)
        return Fail("unknown web page " + a[1] + " (see imcfg web pages)");
    CliPrompter prompter;
    core::TIMRoot root(prompter);
    root.ConfigureFactories();
    if (!root.CheckDatabaseForDialog())
        return 1;
    if (root.ConnectDirectory())
        root.LoadCurrentAccount();
    core::LoginDialogController login(root);
    if (!login.Submit(a[2], a[3]))
        return Fail(login.message.empty() ? "当前数据库服务不正常，请检查！" : login.message);
    std::string url = core::GetPageURL(root, *page);
    if (url.empty())
        return Fail(core::kWebLoadFailedText);
    return Print(url);
}

int RunWeb(const CommandGroup& self, const Args& a) {
    if (a.size() == 1 && a[0] == "pages") {
        for (const auto& info : core::WebPageTable())
            Print(std::string(info.action) + "\t" + info.className + "\t" + info.caption);
        return 0;
    }
    if (a.size() == 4 && a[0] == "url")
        return RunWebUrl(a);
    if (a.size() == 2 && a[0] == "link") {
        if (a[1].empty() || a[1][0] != '/')
            return Fail("a help link path starts with /");
        std::string url = core::HelpLinkUrl(a[1]);
        if (url.empty())
            return Fail("the web server's address (ClientConfig.db appservice apache22_ip) is empty");
        return Print(url);
    }
    return Usage(self, false);
}

} // namespace

void RegisterIntegrationCommands(std::vector<CommandGroup>& groups) {
    AddGroup(groups, "web", kWebUsage, RunWeb);
}

} // namespace cli
