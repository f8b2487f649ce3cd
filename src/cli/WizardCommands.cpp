// imcfg commands of the status page and its dialogs: wizard, status, row, address, filepath, and the
// database settings dialog's save as "db settings".

#include "cli/Cli.h"
#include "cli/CliPrompter.h"
#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/config/ConfigStore.h"
#include "core/config/TKV_OEMMgr.h"
#include "core/db/DatabaseAccess.h"
#include "core/deploy/AddressChangeController.h"
#include "core/deploy/DbSettingsController.h"
#include "core/deploy/FilePathController.h"
#include "core/deploy/RepairRoutine.h"
#include "core/deploy/StatusBoard.h"
#include "core/deploy/TKV_IPAddrChangeMgr.h"
#include "core/deploy/WizardController.h"
#include "core/org/AdminAccount.h"

#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <thread>

namespace cli {
namespace {

// The service manager of the installation with the real clock, and the group operations over it.
struct Services {
    std::unique_ptr<platform::ServiceManager> manager = core::MakeServiceManager();
    // Members are initialised in declaration order, so `manager` must stay above `control` and
    // `control` above `groups`; reordering them would bind a reference to an object not yet built.
    core::ServiceControl control{*manager, platform::SystemClock()};
    core::ServiceGroups groups{control, core::DefaultHealthProbes()};
};

// Options "--name value" after the positional words; false on a word that is not such a pair.
bool ParseOptions(const Args& a, size_t from, std::map<std::string, std::string>& options) {
    // Options are read in pairs, so the index steps by two. When `from` is at or past the end the
    // loop does not run and the empty result counts as parsed. For {"--db", "default",
    // "--address"} parsing fails at the third word because no value follows it. A repeated name
    // keeps its last value.
    for (size_t i = from; i < a.size(); i += 2) {
        if (a[i].rfind("--", 0) != 0 || i + 1 >= a.size())
            return false;
        options[a[i].substr(2)] = a[i + 1];
    }
    return true;
}

// Drives the wizard controller in the dialog's own order: the database page, then the server
// address, then the file path. Each step must report success before the next page's fields are
// filled, and the first failing step ends the command.
int RunWizard(const CommandGroup& self, const Args& a) {
    std::map<std::string, std::string> o;
    if (!ParseOptions(a, 0, o) || !o.count("db") || !o.count("address") || !o.count("folder"))
        return Usage(self, false);
    // Only "existing" and "default" are accepted for --db, and "existing" also needs all four
    // connection options.
    bool existing = o["db"] == "existing";
    if (!existing && o["db"] != "default")
        return Usage(self, false);
    if (existing &&
        (!o.count("db-ip") || !o.count("db-port") || !o.count("db-user") || !o.count("db-password")))
        return Usage(self, false);

    // The disk-space question is answered by giving the folder on the command line.
    CliPrompter prompter(true);
    core::TIMRoot root(prompter);
    Services s;
    core::WizardEnvironment env = core::DefaultWizardEnvironment();
    // The callbacks capture locals by reference. `wizard` is declared after `root` and `startAll`,
    // so it is destroyed before them and never calls into a dead object.
    env.autoSignIn = [&root] { core::AutoSignIn(root); };
    // The command waits for the start of all services instead of leaving it to a background thread
    // that would end with the process.
    std::atomic<bool> startAll{false};
    // This is atomic because the wizard may run the callback on another thread. The wait at the
    // end of the command polls this flag.
    env.startAllServices = [&startAll] { startAll = true; };
    core::WizardController wizard(prompter, root.Db(), s.groups, env);
    wizard.OnShow();
    if (existing) {
        wizard.UseExistingDatabase();
        core::DbFields& f = wizard.Fields().db;
        f.ip = o["db-ip"];
        f.port = o["db-port"];
        f.user = o["db-user"];
        // The password field is filled only after ResolveSecret has run on the map entry, so a "-"
        // given on the command line is resolved first.
        if (!ResolveSecret(o["db-password"]))
            return 1;
        f.password = o["db-password"];
        if (!wizard.SaveAndConnectDatabase())
            return Fail("the database step did not complete");
    } else {
        wizard.InstallDefaultDatabase();
        // The default installation reports success only through the page it lands on. Any page
        // other than DBSuccess counts as failure.
        if (wizard.View().page != core::WizardPage::DBSuccess)
            return Fail("the default database was not installed");
    }
    Print(wizard.View().summary);
    wizard.DatabaseNext();
    wizard.Fields().appsIp = o["address"];
    if (!wizard.SaveAppsAddress())
        return Fail("the server address step did not complete");
    wizard.SuccessNext();
    wizard.Fields().folder = o["folder"];
    if (!wizard.FinishWizard())
        return Fail("the file path step did not complete");
    // Polls every 10 ms until the wizard has asked for the start of all services. The start then
    // runs on this thread, so the command returns only when it is done.
    while (!startAll)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    s.groups.StartAllServices();
    return Print("ok");
}

// Both hooks keep references to `s` and `root`. Callers must declare these before the board that
// holds the hooks, as RunStatus and RunRow do.
core::StatusBoardHooks CliHooks(Services& s, core::TIMRoot& root) {
    core::StatusBoardHooks hooks;
    // A new branding manager is loaded for each repair press. The failure text combines the vendor
    // hotline setting with that branding, and the outcome text is printed only when it is not
    // empty.
    hooks.repair = [&s](const std::string& button) {
        auto branding = std::make_unique<core::TKV_OEMMgr>();
        branding->LoadBranding();
        std::string failure =
            core::RepairFailureText(core::ReadConfig(core::cfg::VendorHotline), branding.get());
        core::RepairOutcome outcome = core::RepairRoutine(s.groups, failure).Run(button);
        if (!outcome.text.empty())
            Print(outcome.text);
    };
    // Connects the directory again before every statement rather than relying on an earlier
    // connection.
    hooks.runStatement = [&root](const std::string& sql) {
        root.Directory().Connect();
        root.Directory().Exec().Query(sql);
    };
    return hooks;
}

// Prints one tab-separated line per row: button, title and the text of the row's label.
void PrintRows(const core::StatusBoard& board) {
    for (const core::StatusRow& row : board.Rows())
        Print(std::string(row.info->button) + "\t" + row.info->title + "\t" +
              core::StatusLabel(row.labelKey).text);
}

// Takes no arguments. Build must come before Tick, and Tick before printing, so the printed labels
// reflect one tick of the built board.
int RunStatus(const CommandGroup& self, const Args& a) {
    if (!a.empty())
        return Usage(self, false);
    CliPrompter prompter;
    core::TIMRoot root(prompter);
    root.ConfigureFactories();
    Services s;
    core::TKV_IPAddrChangeMgr watcher;
    core::StatusBoard board(s.groups, prompter, watcher, CliHooks(s, root));
    board.Build();
    board.Tick(std::string());
    PrintRows(board);
    return 0;
}

int RunRow(const CommandGroup& self, const Args& a) {
    if (a.size() != 2 || (a[0] != "start" && a[0] != "stop" && a[0] != "repair"))
        return Usage(self, false);
    CliPrompter prompter;
    core::TIMRoot root(prompter);
    root.ConfigureFactories();
    Services s;
    core::TKV_IPAddrChangeMgr watcher;
    core::StatusBoard board(s.groups, prompter, watcher, CliHooks(s, root));
    board.Build();
    core::StatusRow* row = board.FindRow(a[1]);
    if (!row)
        return Fail("no service row has the button " + a[1]);
    // The button acts on the state the page shows; the command names the action instead.
    row->state = a[0] == "start" ? 1 : a[0] == "stop" ? 2 : 4;
    int before = row->state;
    board.PressRowButton(a[1]);
    row = board.FindRow(a[1]);
    // A repair prints every row, while start and stop print only their own row.
    if (before == 4) {
        PrintRows(board);
        return row->state == 2 ? 0 : 1;
    }
    int wanted = before == 1 ? 2 : 1;
    Print(std::string(row->info->button) + "\t" + row->info->title + "\t" +
          core::StatusLabel(row->labelKey).text);
    return row->state == wanted ? 0 : 1;
}

int RunAddress(const CommandGroup& self, const Args& a) {
    if (a.size() == 1 && a[0] == "check") {
        core::TKV_IPAddrChangeMgr watcher;
        bool changed = watcher.IsAddressChanged();
        Print(std::string(changed ? "changed" : "unchanged"));
        Print("configured\t" + watcher.ConfiguredAddress());
        std::string list;
        for (const std::string& ip : changed ? watcher.LastIPList() : core::DefaultHealthProbes().localIPs())
            list += (list.empty() ? "" : " ") + ip;
        Print("local\t" + list);
        return 0;
    }
    bool yes = false;
    Args words;
    for (const std::string& w : a) {
        if (w == "--yes")
            yes = true;
        else
            words.push_back(w);
    }
    bool set = words.size() == 3 && words[0] == "set";
    bool clear = words.size() == 1 && words[0] == "clear-public";
    if (!set && !clear)
        return Usage(self, false);
    // clear-public always works through the dialog of the button "Btn_WLanIPcfg".
    const core::AddressButton* button = core::FindAddressButton(set ? words[1] : "Btn_WLanIPcfg");
    if (!button)
        return Fail("no address dialog for the button " + words[1]);
    CliPrompter prompter(yes);
    core::TIMRoot root(prompter);
    root.ConfigureFactories();
    Services s;
    core::AddressChangeController dialog(*button, prompter, s.control, root.Db(),
                                         core::DefaultAddressProbes(),
                                         [&root] { root.RefreshPublicAddressFlag(); });
    if (clear) {
        dialog.ClearPublicAddress();
        return Print("ok");
    }
    if (!dialog.Save(words[2])) {
        // An address that is empty or made only of spaces and tabs fails with the dialog's own
        // tip. Any other refusal gets the general message.
        if (words[2].find_first_not_of(" \t") == std::string::npos)
            return Fail(dialog.View().tip);
        return Fail("the address was not saved");
    }
    return Print("ok");
}

int RunFilePath(const CommandGroup& self, const Args& a) {
    if (a.size() != 2 || a[0] != "set")
        return Usage(self, false);
    CliPrompter prompter;
    Services s;
    core::FilePathController dialog(prompter, s.control);
    // OnShow runs first, as when the dialog opens; only then is the folder chosen and saved.
    dialog.OnShow();
    dialog.Choose(a[1]);
    if (!dialog.Save())
        return Fail("the storage folder was not saved");
    return Print("ok");
}

// Expects the words "settings IP PORT USER PASSWORD". They are copied so that ResolveSecrets can
// rewrite the password at index 4, where a "-" is read from standard input.
int RunDbSettings(const Args& words) {
    Args a = words;
    if (!ResolveSecrets(a, {4}))
        return 1;
    CliPrompter prompter;
    core::TIMRoot root(prompter);
    root.ConfigureFactories();
    Services s;
    core::DbSettingsHooks hooks;
    // The command line has no header to refresh, so signing out only clears the current sign-in
    // flag.
    hooks.signOutAndRefreshHeader = [] { core::CurrentSignIn().signedIn = false; };
    core::DbSettingsController dialog(prompter, root.Db(), s.groups, hooks);
    dialog.OnShow();
    core::DbFields& f = dialog.Fields().fields;
    f.ip = a[1];
    f.port = a[2];
    f.user = a[3];
    f.password = a[4];
    if (!dialog.Save())
        return Fail("the database settings were not saved");
    return Print("ok");
}

} // namespace

void RegisterWizardCommands(std::vector<CommandGroup>& groups) {
    AddGroup(groups, "wizard",
             "  wizard --db existing --db-ip IP --db-port PORT --db-user USER --db-password PASS "
             "--address IP --folder DIR\n"
             "  wizard --db default --address IP --folder DIR\n",
             RunWizard);

    AddGroup(groups, "status", "  status\n", RunStatus);

    AddGroup(groups, "row", "  row start|stop|repair BUTTON\n", RunRow);

    AddGroup(groups, "address",
             "  address set BUTTON ADDRESS [--yes]\n"
             "  address clear-public\n"
             "  address check\n",
             RunAddress);

    AddGroup(groups, "filepath", "  filepath set DIR\n", RunFilePath);

    // "db settings" joins the database group registered before.
    for (CommandGroup& g : groups) {
        if (g.name != "db")
            continue;
        g.usage += "  db settings IP PORT USER PASSWORD\n";
        // The earlier function is copied into the new lambda so that the lambda does not call
        // itself.
        auto previous = g.run;
        g.run = [previous](const Args& a) {
            if (a.size() == 5 && a[0] == "settings")
                return RunDbSettings(a);
            return previous(a);
        };
    }
}

} // namespace cli
