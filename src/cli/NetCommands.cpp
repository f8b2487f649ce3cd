// imcfg commands of the network probes: net ips, probe, ping, port-in-use, free-space.

#include "cli/Cli.h"
#include "platform/Disk.h"
#include "platform/Network.h"
#include "platform/Tping.h"

namespace cli {
namespace {

// Accepts only a whole base-10 number from 0 to 65535 with nothing after it: "80" passes, "80x"
// stops at used=2 and fails, and "70000" is out of range. Text stol cannot read, or a value that
// overflows long, throws and also gives false. port is written only on success.
bool ParsePort(const std::string& text, int& port) {
    try {
        size_t used = 0;
        long value = std::stol(text, &used, 10);
        if (used != text.size() || value < 0 || value > 65535)
            return false;
        port = static_cast<int>(value);
        return true;
    } catch (...) {
        return false;
    }
}

// Each subcommand is matched by its word and its exact word count, so a wrong count falls through
// to the usage at the end.
int RunNet(const CommandGroup& self, const Args& a) {
    if (a.size() == 1 && a[0] == "ips") {
        for (const auto& ip : platform::GetLocalIPList())
            Print(ip);
        return 0;
    }
    int port = 0;
    if (a.size() == 3 && a[0] == "probe") {
        if (!ParsePort(a[2], port))
            return Fail("not a port: " + a[2]);
        return Print(platform::CanConnect(a[1], port) ? "true" : "false");
    }
    if (a.size() == 2 && a[0] == "ping") {
        platform::Tping ping;
        std::string answer = ping.Ping(a[1]);
        // The same answer text is either failed or printed, depending on whether it equals
        // Tping::kNoHost.
        return answer == platform::Tping::kNoHost ? Fail(answer) : Print(answer);
    }
    if (a.size() == 2 && a[0] == "port-in-use") {
        if (!ParsePort(a[1], port))
            return Fail("not a port: " + a[1]);
        return Print(platform::IsPortInUse(port) ? "true" : "false");
    }
    if (a.size() == 2 && a[0] == "free-space") {
        auto bytes = platform::FreeDiskSpace(a[1]);
        // An empty optional means the free space could not be found; otherwise the byte count is
        // printed in decimal.
        if (!bytes)
            return Fail("cannot tell the free space of " + a[1]);
        return Print(std::to_string(*bytes));
    }
    return Usage(self, false);
}

} // namespace

void RegisterNetCommands(std::vector<CommandGroup>& groups) {
    // The usage text lists every form RunNet accepts.
    AddGroup(groups, "net",
             "  net ips\n  net probe HOST PORT\n  net ping HOST\n  net port-in-use PORT\n"
             "  net free-space PATH\n",
             RunNet);
}

} // namespace cli
