// imcfg commands of the integrations' LDAP page, the message monitor switch and the IPC endpoint:
// ldap show|save|columns|fields|test|sync, msgmonitor status|on|off, ipc send (the group "monitor" holds
// the deployment's writers of the monitor files).

#include "cli/Cli.h"
#include "cli/CliPrompter.h"
#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/integrations/LdapPageController.h"
#include "core/integrations/LdapSync.h"
#include "core/integrations/MessageMonitorController.h"
#include "core/integrations/TKV_IPCCaller.h"
#include "core/integrations/TKV_LDAPDLL.h"
#include "core/util/TextUtil.h"
#include "platform/LocalEndpoint.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace cli {
namespace {

// The page's services on the installation's service manager.
struct Services {
    // Members are initialised in declaration order. The manager exists before control dereferences
    // it, and control exists before groups is built from it. Reordering these fields would use an
    // object before its construction.
    std::unique_ptr<platform::ServiceManager> manager = core::MakeServiceManager();
    core::ServiceControl control{*manager, platform::SystemClock()};
    core::ServiceGroups groups{control, core::DefaultHealthProbes()};
};

// "--name value" options; false (with the offending word) when a word is not a known option.
bool ParseOptions(const Args& a, size_t from, const std::vector<std::string>& known,
                  std::map<std::string, std::string>& values, std::string& bad) {
    for (size_t i = from; i < a.size(); ++i) {
        if (std::find(known.begin(), known.end(), a[i]) == known.end() || i + 1 >= a.size()) {
            bad = a[i];
            return false;
        }
        values[a[i]] = a[i + 1];
        ++i;
    }
    return true;
}

// Leaves `on` unchanged when the word is neither "on" nor "off".
bool OnOff(const std::string& word, bool& on) {
    if (word != "on" && word != "off")
        return false;
    on = word == "on";
    return true;
}

// OnShow fills the view from the stored settings. The lines are printed as key=value in a fixed
// order, with "provider" reporting whether the LDAP library loaded.
int ShowLdap(core::TIMRoot& root, Services& services) {
    core::LdapPageController page(root, services.control, root.LdapLibrary());
    page.OnShow();
    const core::LdapPageView& v = page.View();
    Print(std::string("auth=") + (v.authEnabled ? "on" : "off"));
    Print("server=" + v.entries.server);
    Print("port=" + v.entries.port);
    Print("basedn=" + v.entries.baseDn);
    Print("filter=" + v.entries.filter);
    Print("userdn=" + v.entries.adminDn);
    // The password is never printed.
    Print(std::string("password=") + (v.entries.adminPassword.empty() ? "" : "(set)"));
    Print(std::string("secure=") + (v.entries.secure ? "on" : "off"));
    Print(std::string("provider=") + (root.LdapLibrary().Loaded() ? "loaded" : "missing"));
    Print("hour=" + std::to_string(v.scheduleHour));
    return Print(std::string("auto=") + (v.autoSync ? "on" : "off"));
}

// Options start after the word `save`. Any option that is not given keeps the stored value,
// because OnShow loads the page before the fields are edited.
int SaveLdap(const CommandGroup& self, const Args& a, core::TIMRoot& root, Services& services) {
    std::map<std::string, std::string> o;
    std::string bad;
    if (!ParseOptions(a, 1,
                      {"--auth", "--server", "--port", "--basedn", "--filter", "--userdn", "--password-file",
                       "--secure", "--hour", "--auto"},
                      o, bad))
        return bad.empty() ? Usage(self, false) : Fail("unknown or incomplete option " + bad);
    core::LdapPageController page(root, services.control, root.LdapLibrary());
    page.OnShow();
    // Fields() is the writable form of the view; the edits below reach storage only through Save.
    core::LdapPageView& v = page.Fields();
    std::map<std::string, std::string*> texts{{"--server", &v.entries.server},
                                              {"--port", &v.entries.port},
                                              {"--basedn", &v.entries.baseDn},
                                              {"--filter", &v.entries.filter},
                                              {"--userdn", &v.entries.adminDn}};
    for (auto& [option, field] : texts)
        if (o.count(option))
            *field = o[option];
    if (o.count("--password-file") && o["--password-file"] == "-") {
        // The word "-" is resolved through ResolveSecret, just as secret words are for the other
        // commands.
        std::string password = "-";
        if (!ResolveSecret(password))
            return 1;
        v.entries.adminPassword = password;
    } else if (o.count("--password-file")) {
        std::ifstream file(o["--password-file"], std::ios::binary);
        if (!file)
            return Fail("cannot read " + o["--password-file"]);
        std::string password;
        // Only the first line of the file is used, and a trailing CR from a CRLF file is dropped.
        // For example, "secret\r\nx" gives "secret".
        std::getline(file, password);
        if (!password.empty() && password.back() == '\r')
            password.pop_back();
        v.entries.adminPassword = password;
    }
    // Each switch is checked before Save, so one bad value stops the whole save.
    if (o.count("--auth") && !OnOff(o["--auth"], v.authEnabled))
        return Fail("--auth takes on or off");
    if (o.count("--secure") && !OnOff(o["--secure"], v.entries.secure))
        return Fail("--secure takes on or off");
    if (o.count("--auto") && !OnOff(o["--auto"], v.autoSync))
        return Fail("--auto takes on or off");
    if (o.count("--hour")) {
        const std::string& h = o["--hour"];
        // Accepts one or two digits up to 23: "7" and "07" pass, while "24", "007" and "" fail.
        // stoi only ever sees digit strings here.
        if (h.empty() || h.size() > 2 || !std::all_of(h.begin(), h.end(), ::isdigit) || std::stoi(h) > 23)
            return Fail("--hour takes 0 to 23");
        v.scheduleHour = std::stoi(h);
    }
    // A successful save prints nothing and returns 0.
    if (page.Save())
        return 0;
    if (!page.View().errorText.empty())
        return Fail(page.View().errorText);
    return 1; // the box has been printed
}

// With no further words, lists each grid row as its normalised key, its label and its attribute.
int Columns(const Args& a, core::TIMRoot& root, Services& services) {
    core::LdapPageController page(root, services.control, root.LdapLibrary());
    page.OnShow();
    if (a.size() == 1) {
        for (const auto& [label, attribute] : page.View().grid)
            Print(core::LdapColumnKey(label) + "\t" + label + "\t" + attribute);
        return 0;
    }
    // Each KEY=ATTRIBUTE word is applied in turn. The key is normalised and compared without case
    // against the key of every label, and all matching rows take the attribute. When no row
    // matches, a new row is added with the key as its label. "mail=" sets an empty attribute;
    // "=mail" is refused.
    for (size_t i = 1; i < a.size(); ++i) {
        size_t eq = a[i].find('=');
        if (eq == std::string::npos || eq == 0)
            return Fail("columns take KEY=ATTRIBUTE, not " + a[i]);
        std::string key = core::LdapColumnKey(a[i].substr(0, eq));
        std::string attribute = a[i].substr(eq + 1);
        bool found = false;
        for (auto& [label, value] : page.Fields().grid) {
            if (core::SameTextIgnoringCase(core::LdapColumnKey(label), key)) {
                value = attribute;
                found = true;
            }
        }
        if (!found)
            page.Fields().grid.emplace_back(key, attribute);
    }
    // A failed column save returns 1 without a message here.
    return page.SaveColumns() ? 0 : 1;
}

// --yes is removed before parsing, so it may appear anywhere, and --admin is then the only option
// allowed. A missing --admin and an empty --admin both fail.
int Sync(const Args& a, bool yes, core::TIMRoot& root, Services& services) {
    Args words(a);
    std::erase(words, "--yes");
    std::map<std::string, std::string> o;
    std::string bad;
    if (!ParseOptions(words, 1, {"--admin"}, o, bad) || o["--admin"].empty())
        return Fail("ldap sync needs --admin LOGIN (a super administrator)");
    // The synchronisation overwrites edits of synchronised nodes: it runs only when confirmed.
    if (!yes)
        return Fail(std::string(core::ldap_texts::kSyncQuestion) + " (give --yes to confirm)");
    // The administrator's login is recorded before the page is shown and the sync starts.
    core::CurrentSignIn().adminLoginName = o["--admin"];
    core::LdapPageController page(root, services.control, root.LdapLibrary());
    page.OnShow();
    if (!root.LdapLibrary().Loaded())
        return Fail("no LDAP provider: " + root.LdapLibrary().LoadError());
    // The handler sets finished and success under the lock and wakes the waiter. Because the wait
    // checks finished, a notification that comes before the wait starts is not lost, and spurious
    // wakeups are ignored.
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    bool success = false;
    root.LdapLibrary().SetSyncHandler([&](bool ok) {
        std::lock_guard guard(lock);
        finished = true;
        success = ok;
        done.notify_all();
    });
    if (!page.SyncNow()) {
        // The handler captures this function's locals by reference, so it is removed before they
        // go out of scope.
        root.LdapLibrary().SetSyncHandler(nullptr);
        return 1;
    }
    {
        std::unique_lock guard(lock);
        done.wait(guard, [&] { return finished; });
    }
    std::string message;
    int departments = 0, users = 0;
    // Collects the sync's result message after the handler has fired; that message is what gets
    // printed or failed.
    root.LdapLibrary().WaitForSync(message, departments, users);
    root.LdapLibrary().SetSyncHandler(nullptr);
    // The success flag passed on here is the one the handler reported.
    core::LdapSyncFinished(root, success);
    if (!success)
        return Fail(message);
    return Print(message);
}

int RunLdap(const CommandGroup& self, const Args& a) {
    if (a.empty())
        return Usage(self, false);
    const std::string& word = a[0];
    // --yes matters only for `sync`; for every other word the prompter is built without it.
    bool yes = word == "sync" && std::find(a.begin(), a.end(), "--yes") != a.end();
    CliPrompter prompter(yes);
    core::TIMRoot root(prompter);
    Services services;
    // `show` must stand alone; `show x` falls through to the usage.
    if (word == "show" && a.size() == 1)
        return ShowLdap(root, services);
    if (word == "save")
        return SaveLdap(self, a, root, services);
    if (word == "columns")
        return Columns(a, root, services);
    if (word == "fields" && a.size() == 1) {
        for (const std::string& name : core::ReadLdapFieldList())
            Print(name);
        return 0;
    }
    if (word == "test" && a.size() == 1) {
        // The LDAP files are prepared before checking whether the provider library is loaded.
        core::PrepareLdapFiles();
        std::string message;
        if (!root.LdapLibrary().Loaded())
            return Fail("no LDAP provider: " + root.LdapLibrary().LoadError());
        return root.LdapLibrary().TestConnection(message) ? Print(message) : Fail(message);
    }
    if (word == "sync")
        return Sync(a, yes, root, services);
    return Usage(self, false);
}

// `status` only reads the switch. `on` and `off` write it first and then print the status that the
// page reports.
int RunMonitor(const CommandGroup& self, const Args& a) {
    if (a.size() != 1 || (a[0] != "status" && a[0] != "on" && a[0] != "off"))
        return Usage(self, false);
    CliPrompter prompter;
    Services services;
    core::MessageMonitorController page(prompter, services.groups);
    page.OnShow();
    if (a[0] != "status" && !page.SetSwitch(a[0] == "on"))
        return Fail("cannot write IsOpenMsgMonitor into ClientConfig.db");
    return Print(page.View().status);
}

// A whole number in decimal or, with 0x, in hexadecimal.
bool ParseNumber(const std::string& text, long long& value) {
    try {
        size_t used = 0;
        value = std::stoll(text, &used, 0);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

int RunIpc(const CommandGroup& self, const Args& a) {
    if (a.empty() || a[0] != "send")
        return Usage(self, false);
    std::map<std::string, std::string> o;
    std::string bad;
    if (!ParseOptions(a, 1, {"--code", "--payload", "--sender"}, o, bad) || !o.count("--code"))
        return bad.empty() ? Usage(self, false) : Fail("unknown or incomplete option " + bad);
    long long code = 0;
    // Without --sender, the record carries this process's id.
    long long sender = ::getpid();
    // The code must fit an unsigned 32-bit value, 0 to 0xFFFFFFFF, before it is narrowed below.
    if (!ParseNumber(o["--code"], code) || code < 0 || code > 0xFFFFFFFFLL)
        return Fail("--code takes a number such as 794626 or 0xC2002");
    if (o.count("--sender") && !ParseNumber(o["--sender"], sender))
        return Fail("--sender takes a number");
    // The payload is converted from UTF-8 to GBK and ends with a NUL. Without --payload, the text
    // is just that single NUL.
    core::CopyDataRecord record{sender, static_cast<std::uint32_t>(code),
                                platform::Utf8ToGbk(o["--payload"]) + '\0'};
    std::string reply;
    std::string error;
    if (!platform::ExchangeWithLocalEndpoint(core::CopyDataEndpointName(), core::EncodeCopyDataRecord(record),
                                             4, reply, error))
        return Fail(error);
    long long result = 0;
    // Builds the result from the first four reply bytes, least significant first. Bytes 01 00 00
    // 00 give 1; FF FF FF FF give 4294967295, which the 32-bit cast prints as -1.
    for (int i = 3; i >= 0; --i)
        result = (result << 8) | static_cast<unsigned char>(reply[static_cast<size_t>(i)]);
    return Print(std::to_string(static_cast<std::int32_t>(result)));
}

} // namespace

// The group named "msgmonitor" uses this file's RunMonitor; the "monitor" group belongs to the
// deployment commands.
void RegisterLdapCommands(std::vector<CommandGroup>& groups) {
    AddGroup(groups, "ldap",
             "  ldap show\n"
             "  ldap save [--auth on|off] [--server HOST] [--port PORT] [--basedn DN] [--filter FILTER]\n"
             "            [--userdn DN] [--password-file FILE|-] [--secure on|off] [--hour 0-23]\n"
             "            [--auto on|off]\n"
             "  ldap columns [KEY=ATTRIBUTE ...]\n"
             "  ldap fields\n"
             "  ldap test\n"
             "  ldap sync --admin LOGIN [--yes]\n",
             RunLdap);
    AddGroup(groups, "msgmonitor", "  msgmonitor status|on|off\n", RunMonitor);
    AddGroup(groups, "ipc", "  ipc send --code CODE [--payload TEXT] [--sender HANDLE]\n", RunIpc);
}

} // namespace cli
