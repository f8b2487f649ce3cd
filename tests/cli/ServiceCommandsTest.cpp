/*
 * Runs the imcfg service, group, repair, firewall and net commands against a fresh sample
 * installation per test. Run puts --root in front of each command. A service counts as declared
 * once a services/NAME/service.conf file with an exec= line is written under the root. The tests
 * check exact output for listing, starting, stopping, group masks, repair and firewall rules.
 */
#include "core/config/ConfigStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::RunImcfg;

namespace {

class ServiceCommands : public ::testing::Test {
protected:
    testsupport::CommandResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--root", install_.appServer()});
        return RunImcfg(args);
    }
    testsupport::SampleInstall install_;
};

} // namespace

// Only the service given a service.conf is reported as exists and stopped. Every other service
// shows missing with - for its state, in this fixed order.
TEST_F(ServiceCommands, ListShowsEveryRegistryServiceWithItsState) {
    testsupport::WriteFile(install_.appServer() + "services/NimbraApache/service.conf", "exec=/bin/true\n");
    auto r = Run({"service", "list"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "NimbraMysql\tmissing\t-\n"
                     "NimbraApache\texists\tstopped\n"
                     "NimbraIMServer\tmissing\t-\n"
                     "NimbraConfigServer\tmissing\t-\n"
                     "NimbraFileArkServer\tmissing\t-\n"
                     "NimbraOfflineServer\tmissing\t-\n"
                     "NimbraP2PServer\tmissing\t-\n"
                     "NimbraTransferServer\tmissing\t-\n"
                     "UC_PushMsgService\tmissing\t-\n"
                     "nimbrasmsserver\tmissing\t-\n");
}

// exec points at the demo service built next to the tests, so start, status and stop run a real
// process and report running, running and stopped.
TEST_F(ServiceCommands, StartStatusAndStopOfADeclaredService) {
    testsupport::WriteFile(install_.appServer() + "services/nimbrasmsserver/service.conf",
                           "exec=" + std::string(IMCFG_BINARY_DIR) +
                               "/tools/demo-service/imcfg-demo-service\n");
    auto start = Run({"service", "start", "nimbrasmsserver"});
    EXPECT_EQ(start.exitCode, 0) << start.err;
    EXPECT_EQ(start.out, "running\n");
    EXPECT_EQ(Run({"service", "status", "nimbrasmsserver"}).out, "running\n");
    auto stop = Run({"service", "stop", "nimbrasmsserver"});
    EXPECT_EQ(stop.exitCode, 0) << stop.err;
    EXPECT_EQ(stop.out, "stopped\n");
}

// The masks are refused for different reasons. 0x100 is above 0xFF, -1 is negative, and abc and
// 0x3g do not parse. Each is echoed back with the allowed range.
TEST_F(ServiceCommands, MissingServicesAndBadMasksAreErrors) {
    auto status = Run({"service", "status", "NimbraMysql"});
    EXPECT_EQ(status.exitCode, 1);
    EXPECT_EQ(status.err, "imcfg: service NimbraMysql does not exist\n");
    auto start = Run({"service", "start", "NimbraMysql"});
    EXPECT_EQ(start.exitCode, 1);
    EXPECT_EQ(start.err, "imcfg: cannot start service NimbraMysql\n");
    for (const char* mask : {"0x100", "abc", "-1", "0x3g"}) {
        auto r = Run({"group", "running", mask});
        EXPECT_EQ(r.exitCode, 1) << mask;
        EXPECT_EQ(r.err, std::string("imcfg: not a service group mask: ") + mask + " (0x00 to 0xFF)\n");
    }
}

// A hex mask of 0x30 prints 0x00, which means no service in those groups is running. The health
// command takes a decimal mask.
TEST_F(ServiceCommands, GroupMasksInHexOrDecimal) {
    auto hex = Run({"group", "running", "0x30"});
    EXPECT_EQ(hex.exitCode, 0) << hex.err;
    EXPECT_EQ(hex.out, "0x00\n");
    auto dec = Run({"group", "health", "0"});
    EXPECT_EQ(dec.out, "healthy\n");
    // Nothing answers on the configuration server's port of the sample installation.
    ASSERT_TRUE(core::WriteConfig(core::cfg::ConfigServerPort, "1"));
    EXPECT_EQ(Run({"group", "health", "8"}).out, "unhealthy\n");
}

// The progress line is printed before the error. The database row on a loopback address is refused
// as not on this machine, and an unknown button Btn_x exits 1.
TEST_F(ServiceCommands, RepairOfTheDatabaseRowOnLoopbackSaysItIsNotOnThisMachine) {
    auto r = Run({"repair", "Btn_db"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "数据库服务器正在修复中，请稍候......\n");
    EXPECT_EQ(
        r.err,
        "imcfg: 系统检测此IP的数据库不在本机，数据库无法修复。建议您检查此功能的服务器或致电官方客服\n");
    EXPECT_EQ(Run({"repair", "Btn_x"}).exitCode, 1);
}

// prepare and add fill rules.txt with an allow line for the install's IMConfigMgr.exe, and remove
// leaves the file empty.
TEST_F(ServiceCommands, FirewallCommandsFillAndRunTheScripts) {
    EXPECT_EQ(Run({"firewall", "prepare"}).exitCode, 0);
    EXPECT_EQ(Run({"firewall", "add"}).exitCode, 0);
    std::string rules = testsupport::ReadFile(install_.appServer() + "FireWall/rules.txt");
    EXPECT_NE(rules.find("allow " + install_.appServer() + "IMConfigMgr.exe\n"), std::string::npos) << rules;
    EXPECT_EQ(Run({"firewall", "remove"}).exitCode, 0);
    EXPECT_EQ(testsupport::ReadFile(install_.appServer() + "FireWall/rules.txt"), "");
}

// The ping output starts with the address and fields separated by U+3000 ideographic spaces. 99999
// is above the largest TCP port, 65535, so probe refuses it. An unknown net word prints a usage
// that includes port-in-use.
TEST(NetCommands, ProbesOnLoopback) {
    auto ping = RunImcfg({"net", "ping", "127.0.0.1"});
    EXPECT_EQ(ping.exitCode, 0) << ping.err;
    EXPECT_EQ(ping.out.rfind("127.0.0.1\u300020\u3000\u3000\u3000", 0), 0u) << ping.out;
    auto probe = RunImcfg({"net", "probe", "127.0.0.1", "99999"});
    EXPECT_EQ(probe.exitCode, 1);
    EXPECT_EQ(probe.err, "imcfg: not a port: 99999\n");
    auto usage = RunImcfg({"net", "nothing"});
    EXPECT_EQ(usage.exitCode, 1);
    EXPECT_NE(usage.err.find("net port-in-use PORT"), std::string::npos);
}
