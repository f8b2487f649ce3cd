// The address list and the ICMP probe seen from inside a network namespace that the test builds: two
// interfaces with documentation addresses (192.0.2.0/24), nothing else reachable.

#include "PlatformTestHelpers.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Output is discarded; the raw system() status is returned, which is 0 only on success.
int Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

class NetworkNamespace : public ::testing::Test {
protected:
    // The namespace name carries the pid, so parallel runs do not collide. Creating it needs root.
    void SetUp() override {
        name_ = "imcfg-net-" + std::to_string(::getpid());
        ASSERT_EQ(Shell("ip netns add " + name_), 0)
            << "cannot create a network namespace (needs root and iproute2): the namespace tests cannot run";
        // A dummy interface per address where the kernel has them, else one end of a veth pair.
        for (const char* link : {"imcfg0", "imcfg1"}) {
            // Links are added inside the namespace through Exec. A dummy link is tried first, and
            // if that fails a veth pair with a "p" peer is used.
            std::string add = Exec("ip link add ") + link;
            if (Shell(add + " type dummy") != 0) {
                ASSERT_EQ(Shell(add + " type veth peer name " + link + "p"), 0) << "cannot add an interface";
            }
        }
        // imcfg0 gets .20 and imcfg1 gets .10, so interface order is the reverse of address order.
        ASSERT_EQ(Shell(Exec("ip addr add 192.0.2.20/24 dev imcfg0")), 0);
        ASSERT_EQ(Shell(Exec("ip addr add 192.0.2.10/24 dev imcfg1")), 0);
        for (const char* link : {"lo", "imcfg0", "imcfg1"})
            ASSERT_EQ(Shell(Exec("ip link set up dev ") + link), 0);
    }
    // Deleting the namespace also removes the interfaces created inside it.
    void TearDown() override { Shell("ip netns del " + name_); }

    std::string Exec(const std::string& command) const { return "ip netns exec " + name_ + " " + command; }

    // imcfg run inside the namespace.
    testsupport::CommandResult Imcfg(const std::vector<std::string>& args) const {
        std::vector<std::string> all{"ip", "netns", "exec", name_, IMCFG_CLI};
        all.insert(all.end(), args.begin(), args.end());
        testsupport::TempDir out;
        std::string command;
        for (const auto& a : all)
            command += "'" + a + "' ";
        command += "> '" + out.path() + "out' 2> '" + out.path() + "err'";
        testsupport::CommandResult r;
        int status = std::system(command.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = testsupport::ReadFile(out.path() + "out");
        r.err = testsupport::ReadFile(out.path() + "err");
        return r;
    }

    std::string name_;
};

} // namespace

TEST_F(NetworkNamespace, AddressesComeInInterfaceOrderWithoutLoopback) {
    auto r = Imcfg({"net", "ips"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // .20 comes first, so the list follows interface order, not numeric order.
    EXPECT_EQ(r.out, "192.0.2.20\n192.0.2.10\n");
}

TEST_F(NetworkNamespace, AnInterfaceThatIsDownDoesNotCount) {
    ASSERT_EQ(Shell(Exec("ip link set down dev imcfg0")), 0);
    auto r = Imcfg({"net", "ips"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "192.0.2.10\n");
}

TEST_F(NetworkNamespace, AnAddressWithoutAHostDoesNotAnswerThePing) {
    auto silent = Imcfg({"net", "ping", "192.0.2.77"});
    EXPECT_EQ(silent.exitCode, 1);
    EXPECT_EQ(silent.err, "imcfg: Can not find host!\n");
    auto own = Imcfg({"net", "ping", "192.0.2.10"});
    EXPECT_EQ(own.exitCode, 0) << own.err;
    // A reply to an own address starts with the address, an ideographic space, the size 20 and
    // three ideographic spaces, followed by the time.
    EXPECT_EQ(own.out.rfind("192.0.2.10\u300020\u3000\u3000\u3000", 0), 0u) << own.out;
}
