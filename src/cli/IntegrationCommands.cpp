// imcfg commands of the integrations: the web administration pages, the SMS binding and the video
// conference settings.

#include "cli/Cli.h"
#include "cli/CliPrompter.h"
#include "core/app/TIMRoot.h"
#include "core/deploy/ServiceControl.h"
#include "core/integrations/OrgRefresh.h"
#include "core/integrations/SmsServiceSettings.h"
#include "core/integrations/SmsSetupController.h"
#include "core/integrations/TSMSMgr.h"
#include "core/integrations/V2OperController.h"
#include "core/integrations/WebLinks.h"
#include "core/integrations/WebPages.h"
#include "core/org/LoginDialogController.h"

namespace cli {
namespace {

// Help text of the `web` group; RunWeb accepts exactly the word counts listed here.
const char* kWebUsage =
    "  web pages                       the embedded web pages: action word, class, caption\n"
    "  web url PAGE LOGIN PASSWORD     signs in and prints the page's signed address\n"
    "                                  (PAGE: the action word or the page's class)\n"
    "  web link PATH                   the help link address for a path such as /down/faqcon/26\n"
    "  web refresh-org                 asks the web application to reload the organisation\n";

// Tries the page's action word first, then an exact, case-sensitive match on the class name. If a
// word is the action of one page and the class of another, the action wins. Returns null when
// neither matches.
const core::WebPageInfo* FindPage(const std::string& word) {
    if (const core::WebPageInfo* page = core::FindWebPageByAction(word))
        return page;
    for (const auto& info : core::WebPageTable())
        if (word == info.className)
            return &info;
    return nullptr;
}

// Expects the four words url PAGE LOGIN PASSWORD, a count that RunWeb checks. The copy lets
// ResolveSecrets replace the password at index 3 without touching the caller's const arguments.
int RunWebUrl(const Args& words) {
    Args a = words;
    if (!ResolveSecrets(a, {3}))
        return 1;
    const core::WebPageInfo* page = FindPage(a[1]);
    if (!page)
        return Fail("unknown web page " + a[1] + " (see imcfg web pages)");
    CliPrompter prompter;
    // The factories are configured before the database check. A failed check returns 1 with no
    // message here.
    core::TIMRoot root(prompter);
    root.ConfigureFactories();
    if (!root.CheckDatabaseForDialog())
        return 1;
    // The current account is loaded only when the directory connects; the sign-in is attempted
    // either way.
    if (root.ConnectDirectory())
        root.LoadCurrentAccount();
    core::LoginDialogController login(root);
    // When the controller leaves no message, a fixed database-error text is used instead.
    if (!login.Submit(a[2], a[3]))
        return Fail(login.message.empty() ? "当前数据库服务不正常，请检查！" : login.message);
    // An empty address means the page could not be produced and is reported with the shared
    // load-failure text.
    std::string url = core::GetPageURL(root, *page);
    if (url.empty())
        return Fail(core::kWebLoadFailedText);
    return Print(url);
}

// Dispatches on both the first word and the word count. For example, `web link` with no path falls
// through to the usage.
int RunWeb(const CommandGroup& self, const Args& a) {
    if (a.size() == 1 && a[0] == "pages") {
        for (const auto& info : core::WebPageTable())
            Print(std::string(info.action) + "\t" + info.className + "\t" + info.caption);
        return 0;
    }
    if (a.size() == 1 && a[0] == "refresh-org") {
        // Only the database handle of the root is used, so the directory is not connected for this
        // call.
        CliPrompter prompter;
        core::TIMRoot root(prompter);
        root.ConfigureFactories();
        if (!core::SendOrgRefresh(root.Db()))
            return Fail("the web application did not answer the organisation refresh call");
        return Print("ok");
    }
    if (a.size() == 4 && a[0] == "url")
        return RunWebUrl(a);
    if (a.size() == 2 && a[0] == "link") {
        // A path such as /down/faqcon/26 passes; "down/faqcon/26", or an empty path, is refused
        // before any address is built.
        if (a[1].empty() || a[1][0] != '/')
            return Fail("a help link path starts with /");
        std::string url = core::HelpLinkUrl(a[1]);
        // An empty result means the configured web server address is blank.
        if (url.empty())
            return Fail("the web server's address (ClientConfig.db appservice apache22_ip) is empty");
        return Print(url);
    }
    return Usage(self, false);
}

// Help text of the `sms` group; RunSms checks the same word counts before running the dialog.
const char* kSmsUsage =
    "  sms show                        the bound SMS account (\"-\" when none)\n"
    "  sms bind LOGIN PASSWORD         checks the account with the provider, binds it and\n"
    "                                  restarts the SMS sending service\n"
    "  sms unbind [--yes]              removes the binding and restarts the SMS sending service\n"
    "  sms query                       prints the provider portal's address of the bound account\n"
    "  sms write-settings              writes SMSSend/App.ini from DBConfig.db\n";

// Looks for --yes in any position, so `unbind --yes` and `--yes` alone both count.
bool HasYes(const Args& a) {
    for (const auto& word : a)
        if (word == "--yes")
            return true;
    return false;
}

// Runs one operation of the SMS dialog and reports its message line.
int RunSmsDialog(const Args& words) {
    // The secret is resolved only for `bind`, where index 2 holds the password.
    Args a = words;
    if (a[0] == "bind" && !ResolveSecrets(a, {2}))
        return 1;
    // Whether --yes was given is handed to the prompter that the dialog uses for its questions.
    CliPrompter prompter(HasYes(a));
    core::TIMRoot root(prompter);
    root.ConfigureFactories();
    core::TSMSMgr sms(root.Db());
    auto manager = core::MakeServiceManager();
    core::ServiceControl services(*manager, platform::SystemClock());
    std::string opened;
    // Instead of opening the provider portal, the callback stores the address and reports success.
    // `query` then prints that stored address.
    core::SmsSetupController dialog(sms, prompter, services, [&opened](const std::string& url) {
        opened = url;
        return true;
    });
    // Show loads the bound account into the view before any operation reads or changes it.
    dialog.Show();
    if (a[0] == "bind") {
        if (!dialog.Bind(a[1], a[2]))
            return Fail(dialog.View().message);
        return Print(dialog.View().message);
    }
    if (a[0] == "unbind") {
        if (!dialog.Unbind())
            return Fail(dialog.View().message.empty() ? "nothing changed: give --yes to confirm"
                                                      : dialog.View().message);
        return Print(dialog.View().message);
    }
    if (a[0] == "query") {
        if (!dialog.QueryAccount())
            return Fail("the provider does not know the bound account");
        return Print(opened);
    }
    // Reached only for `show`: the bound user name, or "-" when none is bound.
    return Print(dialog.View().userName.empty() ? "-" : dialog.View().userName);
}

int RunSms(const CommandGroup& self, const Args& a) {
    if (a.empty())
        return Usage(self, false);
    if (a.size() == 1 && a[0] == "write-settings") {
        if (!core::WriteSmsServiceSettings())
            return Fail("SMSSend/App.ini cannot be written");
        return Print("ok");
    }
    // Accepts `bind` with two more words, `query` or `show` alone, and `unbind` alone or followed
    // by --yes. For example, `unbind --force` is refused because HasYes finds no --yes.
    bool known = (a[0] == "bind" && a.size() == 3) ||
                 ((a[0] == "query" || a[0] == "show") && a.size() == 1) ||
                 (a[0] == "unbind" && (a.size() == 1 || (a.size() == 2 && HasYes(a))));
    return known ? RunSmsDialog(a) : Usage(self, false);
}

// Help text of the `video` group. `set` needs all six values in the order listed.
const char* kVideoUsage =
    "  video show                      the video conference settings of v2.ini (password hidden)\n"
    "  video test ADDRESS PORT         checks that the meeting server's interface answers\n"
    "  video set SERVER PORT API-ADDRESS API-PORT USER PASSWORD\n"
    "                                  the wizard's three steps: checks a changed interface, saves and\n"
    "                                  restarts the configuration server\n"
    "  video remove [--yes]            deletes v2.ini and blanks the client copies\n"
    "  video reapply                   writes outconfig.php and the client copies again from v2.ini\n";

// Words 1–6 are SERVER, PORT, API-ADDRESS, API-PORT, USER and PASSWORD; the password at index 6 is
// resolved as a secret.
int RunVideoSet(const Args& words) {
    Args a = words;
    if (!ResolveSecrets(a, {6}))
        return 1;
    CliPrompter prompter;
    core::TIMRoot root(prompter);
    auto manager = core::MakeServiceManager();
    core::ServiceControl services(*manager, platform::SystemClock());
    core::V2OperController wizard(prompter, services);
    wizard.Open();
    // Steps back to step 0 so that the three Next calls below walk the wizard's steps from the
    // start, whatever step Open left it on.
    while (wizard.View().step > 0)
        wizard.Previous();
    // The first step gets the server, port, user and password, with the two interface fields left
    // empty. Those fields are filled before the second step.
    core::TV2ConfigInfo fields{a[1], a[2], "", "", a[5], a[6]};
    if (!wizard.Next(fields))
        return Fail(wizard.View().message);
    fields.apiIp = a[3];
    fields.apiPort = a[4];
    // The second and third steps run in order; if the second fails, the third is not attempted.
    if (!wizard.Next(fields) || !wizard.Next(fields))
        return Fail(wizard.View().message);
    const core::V2OperView& v = wizard.View();
    // Saved tells whether the wizard wrote anything; the three summary lines are printed in either
    // case.
    Print(wizard.Saved() ? "saved" : "unchanged");
    Print(std::string(core::v2_texts::kSummaryServer) + v.summaryServer);
    Print(std::string(core::v2_texts::kSummaryInterface) + v.summaryInterface);
    return Print(std::string(core::v2_texts::kSummaryUser) + v.summaryUser);
}

int RunVideo(const CommandGroup& self, const Args& a) {
    if (a.empty())
        return Usage(self, false);
    if (a.size() == 1 && a[0] == "show") {
        core::TV2ConfigInfo info = core::ReadV2Config();
        // An empty interface address is taken as "no video configuration" and printed as "-".
        if (info.apiIp.empty())
            return Print("-");
        Print("server\t" + info.serverIp + ":" + info.serverPort);
        Print("interface\t" + info.apiIp + ":" + info.apiPort);
        return Print("user\t" + info.user + "\tpassword\t***");
    }
    if (a.size() == 3 && a[0] == "test") {
        if (!core::CheckV2Interface(a[1], a[2]))
            return Fail(core::v2_texts::kUnreachable);
        // On success, prints the address that was checked.
        return Print("reachable: " + core::V2InterfaceCheckUrl(a[1], a[2]));
    }
    if (a.size() == 7 && a[0] == "set")
        return RunVideoSet(a);
    // Accepts `remove` alone or with --yes. View().closed chooses between a write failure and an
    // unconfirmed request.
    if (a[0] == "remove" && (a.size() == 1 || (a.size() == 2 && HasYes(a)))) {
        CliPrompter prompter(HasYes(a));
        core::TIMRoot root(prompter);
        auto manager = core::MakeServiceManager();
        core::ServiceControl services(*manager, platform::SystemClock());
        core::V2OperController wizard(prompter, services);
        wizard.Open();
        if (!wizard.RemoveConfig())
            return Fail(wizard.View().closed ? "v2.ini or a client copy cannot be changed"
                                             : "nothing changed: give --yes to confirm");
        return Print("removed");
    }
    if (a.size() == 1 && a[0] == "reapply") {
        // Rewrites outconfig.php and the client copies from the existing v2.ini; failure uses the
        // shared save-failure text.
        if (!core::ReapplyV2Config())
            return Fail(core::v2_texts::kSaveFailed);
        return Print("ok");
    }
    return Usage(self, false);
}

} // namespace

// Registers the three integration groups with their help texts.
void RegisterIntegrationCommands(std::vector<CommandGroup>& groups) {
    AddGroup(groups, "web", kWebUsage, RunWeb);
    AddGroup(groups, "sms", kSmsUsage, RunSms);
    AddGroup(groups, "video", kVideoUsage, RunVideo);
}

} // namespace cli
