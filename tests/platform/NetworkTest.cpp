/*
 * Tests the network helpers against real sockets. CanConnect and IsPortInUse are checked against
 * loopback listeners and free ports. The tests also cover which host names count as local, and the
 * local address list and its index lookup. Tping replies are checked for their text format and for
 * the no-host case.
 */
#include "platform/Network.h"

#include "PlatformTestHelpers.h"
#include "platform/Tping.h"

#include <gtest/gtest.h>

using platformtest::FreePort;
using platformtest::Listener;

TEST(Network, CanConnectReachesAListenerAndNothingElse) {
    Listener listener;
    EXPECT_TRUE(platform::CanConnect("127.0.0.1", listener.port()));
    EXPECT_TRUE(platform::CanConnect("localhost", listener.port()));
    // FreePort closes its socket, so nothing listens there and the connect is refused.
    EXPECT_FALSE(platform::CanConnect("127.0.0.1", FreePort()));
}

TEST(Network, CanConnectRefusesBadArguments) {
    Listener listener;
    EXPECT_FALSE(platform::CanConnect("", listener.port()));
    EXPECT_FALSE(platform::CanConnect("127.0.0.1", -1));
    // Ports outside 0 to 65535 are refused without trying.
    EXPECT_FALSE(platform::CanConnect("127.0.0.1", 65536));
}

TEST(Network, PortInUseOnlyWhileSomethingHoldsIt) {
    int port = 0;
    {
        Listener listener;
        port = listener.port();
        EXPECT_TRUE(platform::IsPortInUse(port));
    }
    // The listener's destructor closed the socket, so the port is free again.
    EXPECT_FALSE(platform::IsPortInUse(port));
    EXPECT_FALSE(platform::IsPortInUse(-5));
}

TEST(Network, LocalHostNames) {
    struct Case {
        const char* text;
        bool local;
    } cases[] = {{"localhost", true},  {"127.0.0.1", true},   {"LOCALHOST", false},
                 {"127.0.0.2", false}, {" localhost", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::IsLocalHostName(c.text), c.local) << c.text;
}

TEST(Network, LocalAddressListHoldsNoLoopbackAndIndexesItself) {
    auto list = platform::GetLocalIPList();
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_NE(list[i].rfind("127.", 0), 0u) << list[i];
        // IndexOfLocalIP returns the address's position in the list, and -1 for addresses not in
        // it.
        EXPECT_EQ(platform::IndexOfLocalIP(list[i]), static_cast<int>(i));
    }
    EXPECT_EQ(platform::IndexOfLocalIP("127.0.0.1"), -1);
    EXPECT_EQ(platform::IndexOfLocalIP(""), -1);
}

TEST(Tping, LoopbackAnswersWithAddressSizeAndTime) {
    platform::Tping ping;
    std::string answer = ping.Ping("127.0.0.1");
    // The address, an ideographic space, the size 20 and three ideographic spaces; only digits of
    // the time may follow.
    const std::string expectedStart = "127.0.0.1\u300020\u3000\u3000\u3000";
    ASSERT_EQ(answer.rfind(expectedStart, 0), 0u) << answer;
    std::string ms = answer.substr(expectedStart.size());
    ASSERT_FALSE(ms.empty());
    EXPECT_EQ(ms.find_first_not_of("0123456789"), std::string::npos) << answer;
    EXPECT_TRUE(platform::CanPing("localhost"));
}

TEST(Tping, NoHostGivesTheNoHostText) {
    platform::Tping ping;
    EXPECT_EQ(ping.Ping(""), "Can not find host!");
    EXPECT_FALSE(platform::CanPing(""));
}
