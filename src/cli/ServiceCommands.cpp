// imcfg commands of the suite's services: service, services, group, repair, firewall.

#include "cli/Cli.h"
#include "core/config/ConfigStore.h"
#include "core/config/TKV_OEMMgr.h"
#include "core/deploy/FirewallScripts.h"
#include "core/deploy/RepairController.h"
#include "core/deploy/ServiceGroups.h"
#include "core/deploy/ServiceRegistry.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace cli {
namespace {

// How many seconds StartOrStopService may wait for the target state; the number is also shown in
// the failure message.
constexpr int kWaitSeconds = 30;

// The service manager of the installation with the real clock, and the group operations over it.
struct Services {
    // Members are built in declaration order: manager before control, which references it, and
    // control before groups. Reordering them would bind references to unbuilt objects.
    std::unique_ptr<platform::ServiceManager> manager = core::MakeServiceManager();
    core::ServiceControl control{*manager, platform::SystemClock()};
    core::ServiceGroups groups{control, core::DefaultHealthProbes()};
};

// An empty state from QueryState is reported as "missing".
std::string StateText(platform::ServiceManager& manager, const std::string& name) {
    auto state = manager.QueryState(name);
    return state ? platform::ServiceStateName(*state) : "missing";
}

// Base 0 lets stoul read hex with 0x, octal with a leading 0, or decimal, so "0x30" and "48" both
// give 48. Trailing characters, values above 0xFF and text stoul cannot read all give false.
bool ParseMask(const std::string& text, unsigned& mask) {
    try {
        size_t used = 0;
        unsigned long value = std::stoul(text, &used, 0);
        if (used != text.size() || value > 0xFF)
            return false;
        mask = static_cast<unsigned>(value);
        return true;
    } catch (...) {
        return false;
    }
}

// Prints 0x and two uppercase hex digits for masks up to 0xFF, so 48 gives 0x30; the 8-byte buffer
// holds these four characters and the terminator.
std::string MaskText(unsigned mask) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", mask);
    return buffer;
}

// Services is built before the arguments are checked, so the service manager is created even on a
// usage error.
int RunService(const CommandGroup& self, const Args& a) {
    Services s;
    if (a.size() == 1 && a[0] == "list") {
        // Every registry entry is listed with whether it exists; its state is read only when it
        // exists.
        for (const auto& entry : core::kServiceRegistry) {
            std::string name(entry.name);
            bool exists = s.control.ServiceExists(name);
            Print(name + "\t" + (exists ? "exists" : "missing") + "\t" +
                  (exists ? StateText(*s.manager, name) : "-"));
        }
        return 0;
    }
    if (a.size() != 2)
        return Usage(self, false);
    const std::string& name = a[1];
    if (a[0] == "status") {
        if (!s.control.ServiceExists(name))
            return Fail("service " + name + " does not exist");
        return Print(StateText(*s.manager, name));
    }
    // The call's success is not enough on its own: the state is read again and must be exactly
    // running after start, or stopped after stop.
    if (a[0] == "start" || a[0] == "stop") {
        bool start = a[0] == "start";
        if (!s.control.StartOrStopService(name, start, kWaitSeconds))
            return Fail("cannot " + a[0] + " service " + name);
        std::string state = StateText(*s.manager, name);
        if (state != (start ? "running" : "stopped"))
            return Fail(name + " is " + state + " after waiting " + std::to_string(kWaitSeconds) + " s");
        return Print(state);
    }
    return Usage(self, false);
}

int RunServices(const CommandGroup& self, const Args& a) {
    if (a.size() != 1)
        return Usage(self, false);
    Services s;
    // ok is set on every path that reaches the check; an unknown word returns before it.
    bool ok;
    if (a[0] == "install-missing")
        ok = s.groups.InstallMissingServices();
    else if (a[0] == "start-all")
        ok = s.groups.StartAllServices();
    else if (a[0] == "start-all-but-sms")
        ok = s.groups.StartAllServicesButSms();
    else if (a[0] == "stop-all")
        ok = s.groups.StopAllServices();
    else
        return Usage(self, false);
    if (!ok)
        return Fail(a[0] + " ended at an unexpected error");
    return Print("ok");
}

// The mask is checked before Services is built, so a bad mask never creates the service manager.
int RunGroup(const CommandGroup& self, const Args& a) {
    unsigned mask = 0;
    if (a.size() != 2)
        return Usage(self, false);
    if (!ParseMask(a[1], mask))
        return Fail("not a service group mask: " + a[1] + " (0x00 to 0xFF)");
    Services s;
    if (a[0] == "start" || a[0] == "stop") {
        if (!s.groups.StartStopGroup(mask, a[0] == "start"))
            return Fail("cannot " + a[0] + " every service of group " + MaskText(mask));
        return Print("ok");
    }
    if (a[0] == "health")
        return Print(s.groups.CheckGroupHealth(mask) ? "healthy" : "unhealthy");
    // RunningGroupMask's result is printed in the same hex form as MaskText.
    if (a[0] == "running")
        return Print(MaskText(s.groups.RunningGroupMask(mask)));
    return Usage(self, false);
}

// Runs the repair dialog's logic without a window: the outcomes posted by the worker are run here.
int RunRepair(const CommandGroup& self, const Args& a) {
    if (a.size() != 1)
        return Usage(self, false);
    const std::string& button = a[0];
    // An unknown button name gives an empty optional and fails with the six accepted row names.
    auto waitText = core::RepairWaitText(button);
    if (!waitText)
        return Fail("unknown row " + button + " (Btn_IM, Btn_wjg, Btn_trans, Btn_web, Btn_sys, Btn_db)");
    const std::string hotline = core::ReadConfig(core::cfg::VendorHotline);
    auto branding = std::make_shared<core::TKV_OEMMgr>();
    branding->LoadBranding();
    const std::string failure = core::RepairFailureText(hotline, branding.get());

    // The work captures services by shared pointer and failure and button by copy, so it does not
    // depend on this frame's locals.
    auto services = std::make_shared<Services>();
    core::RepairController::Work work = [services, failure, button] {
        core::RepairRoutine routine(services->groups, failure);
        return routine.Run(button);
    };
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> queue;
    // Post only queues the outcome under the mutex and wakes the loop below; the outcome itself
    // runs later on this thread.
    core::RepairController::Post post = [&](std::function<void()> f) {
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(std::move(f));
        posted.notify_all();
    };
    core::RepairController dialog(button, *waitText, core::RepairInitialText(hotline), work, post);
    // Steps follow the dialog's order: OnShow, the first timer's delay, OnTimer1, and only then
    // does the timeout deadline start.
    dialog.OnShow();
    Print(*waitText);
    std::this_thread::sleep_for(std::chrono::milliseconds(core::RepairController::kTimer1Ms));
    dialog.OnTimer1();
    auto timeout =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(core::RepairController::kTimeoutMs);
    // The worker posts exactly one outcome; until then the timeout may fire.
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex);
        if (queue.empty() && dialog.View().timeoutEnabled)
            posted.wait_until(lock, timeout);
        else if (queue.empty())
            posted.wait(lock);
        // The first posted outcome runs outside the lock, so it can take the lock or post again,
        // and the loop ends.
        if (!queue.empty()) {
            auto f = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            f();
            break;
        }
        lock.unlock();
        // OnTimeout runs only when the deadline has passed with nothing queued; the loop then
        // keeps waiting for the worker's outcome.
        if (dialog.View().timeoutEnabled && std::chrono::steady_clock::now() >= timeout)
            dialog.OnTimeout();
    }
    const core::RepairView& view = dialog.View();
    // Success is judged only by label2 equalling kSuccess; any other text is reported as a
    // failure.
    std::string outcome = view.label2;
    bool success = outcome == core::repair_texts::kSuccess;
    if (success)
        return Print(outcome);
    return Fail(outcome);
}

int RunFirewall(const CommandGroup& self, const Args& a) {
    if (a.size() != 1)
        return Usage(self, false);
    if (a[0] == "prepare") {
        if (!core::PrepareFirewallScripts())
            return Fail("cannot write the firewall scripts");
        return Print("ok");
    }
    if (a[0] == "remove" || a[0] == "add") {
        // add runs AddFirewallRules and remove runs RemoveFirewallRules; false is reported as a
        // missing script of FirewallFamily().
        bool ran = a[0] == "add" ? core::AddFirewallRules() : core::RemoveFirewallRules();
        if (!ran)
            return Fail("the " + core::FirewallFamily() + " firewall script to " + a[0] +
                        " rules is missing");
        return Print("ok");
    }
    return Usage(self, false);
}

} // namespace

void RegisterServiceCommands(std::vector<CommandGroup>& groups) {
    // Each AddGroup pairs a command word with its usage text and its handler.
    AddGroup(groups, "service", "  service list\n  service start|stop|status NAME\n", RunService);

    AddGroup(groups, "services", "  services install-missing|start-all|start-all-but-sms|stop-all\n",
             RunServices);

    // The usage shows both mask notations that ParseMask accepts.
    AddGroup(groups, "group", "  group start|stop|health|running MASK   (MASK: 0x30 or 48)\n", RunGroup);

    AddGroup(groups, "repair", "  repair Btn_IM|Btn_wjg|Btn_trans|Btn_web|Btn_sys|Btn_db\n", RunRepair);

    AddGroup(groups, "firewall", "  firewall prepare|remove|add\n", RunFirewall);
}

} // namespace cli
