/*
 * Checks the address watcher, which compares the configured server address from the configuration
 * store with the list returned by the injected function. It keeps one notice whose fields are
 * refreshed each time it is shown. The sample installation supplies the configuration file the
 * watcher reads.
 */
#include "core/deploy/TKV_IPAddrChangeMgr.h"

#include "core/config/ConfigStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// One row per case: the configured address, the machine's addresses and the expected answer.
struct WatcherCase {
    const char* configured;
    std::vector<std::string> local;
    bool changed;
};

TEST(Watcher, AnswersFromTheConfiguredAddressAndThisMachinesList) {
    testsupport::SampleInstall install;
    const WatcherCase cases[] = {
        {"", {"192.0.2.5"}, false},                       // nothing configured: never a change
        {"192.0.2.5", {"192.0.2.5"}, false},              // still here
        {"192.0.2.5", {"192.0.2.9", "192.0.2.5"}, false}, // among several
        {"192.0.2.5", {"192.0.2.9"}, true},               // gone
        {"192.0.2.5", {}, true},                          // no address at all
        {"MyHost", {"myhost"}, false},                    // compared without regard to case
    };
    // A new watcher for each case; its lambda captures the loop's copy of the list by reference,
    // and the copy lives through the check.
    for (const WatcherCase& c : cases) {
        SCOPED_TRACE(c.configured);
        // The configured address is written before the watcher is built and asked.
        core::WriteConfig(core::cfg::ConfigServerIp, c.configured);
        std::vector<std::string> local = c.local;
        core::TKV_IPAddrChangeMgr watcher([&] { return local; });
        EXPECT_EQ(watcher.IsAddressChanged(), c.changed);
    }
}

TEST(Watcher, KeepsOneNoticeAndRefreshesItsFields) {
    testsupport::SampleInstall install;
    core::WriteConfig(core::cfg::ConfigServerIp, "192.0.2.5");
    std::vector<std::string> local{"192.0.2.9", "192.0.2.10"};
    core::TKV_IPAddrChangeMgr watcher([&] { return local; });
    std::vector<std::pair<std::string, std::string>> shown;
    // The host receives the configured address and the first local address.
    watcher.noticeHost = [&](const std::string& last, const std::string& now) {
        shown.emplace_back(last, now);
    };
    ASSERT_TRUE(watcher.IsAddressChanged());
    watcher.ShowAddressChangeNotice();
    EXPECT_TRUE(watcher.NoticeOpen());
    // With an empty list the address still counts as changed, and showing again while the notice
    // is open calls the host again with an empty new address.
    local = {};
    ASSERT_TRUE(watcher.IsAddressChanged());
    watcher.ShowAddressChangeNotice();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::make_pair(std::string("192.0.2.5"), std::string("192.0.2.9")));
    EXPECT_EQ(shown[1], std::make_pair(std::string("192.0.2.5"), std::string()));
    // NoticeClosed is what sets NoticeOpen back to false.
    watcher.NoticeClosed();
    EXPECT_FALSE(watcher.NoticeOpen());
}

} // namespace
