/*
 * Tests the systemd-backed ServiceManager against a fake systemctl script put first on PATH. Each
 * unit is a file whose content is its ActiveState. For show, the script reports LoadState as
 * loaded or not-found, and otherwise prints the stored state, or "inactive" when there is no file.
 * Start and stop rewrite the state to activating or deactivating, or exit 5 for a missing unit.
 * Every call is logged, so tests can check the exact arguments passed and that rejected names
 * never reach the script.
 */
#include "platform/ServiceManager.h"

#include "support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::ServiceState;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// A fake systemctl first on PATH: units are files in its folder holding their ActiveState; every call
// is recorded in "calls", one line of arguments each.
class FakeSystemctl : public ::testing::Test {
protected:
    // For show the unit is the fourth argument, and for start and stop it is the third, after
    // "--no-block".
    void SetUp() override {
        WriteFile(dir_.path() + "systemctl", R"(#!/bin/sh
here=$(dirname "$0")
echo "$*" >> "$here/calls"
case "$1" in
show)
    unit=$4
    if [ "$2" = "--property=LoadState" ]; then
        if [ -f "$here/units/$unit" ]; then echo loaded; else echo not-found; fi
    else
        if [ -f "$here/units/$unit" ]; then cat "$here/units/$unit"; else echo inactive; fi
    fi ;;
start)
    [ -f "$here/units/$3" ] || exit 5
    echo activating > "$here/units/$3" ;;
stop)
    [ -f "$here/units/$3" ] || exit 5
    echo deactivating > "$here/units/$3" ;;
*) exit 1 ;;
esac
)");
        ::chmod((dir_.path() + "systemctl").c_str(), 0755);
        // PATH may be unset. The old value is kept so TearDown can restore it.
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (dir_.path() + ":" + oldPath_).c_str(), 1);
    }
    // Restoring PATH keeps the fake out of every later test.
    void TearDown() override { ::setenv("PATH", oldPath_.c_str(), 1); }

    void Unit(const std::string& name, const std::string& state) {
        WriteFile(dir_.path() + "units/" + name, state + "\n");
    }
    std::string Calls() { return ReadFile(dir_.path() + "calls"); }

    TempDir dir_;
    std::string oldPath_;
    // The manager is built when the fixture is constructed, before SetUp puts the fake on PATH.
    std::unique_ptr<platform::ServiceManager> manager_ = platform::MakeSystemdServiceManager();
};

} // namespace

// Both "active" and "reloading" count as running, and "failed" counts as stopped. A state outside
// the table, such as "maintenance", gives no state at all.
TEST_F(FakeSystemctl, ActiveStatesMapToServiceStates) {
    struct Case {
        const char* active;
        std::optional<ServiceState> state;
    } cases[] = {{"active", ServiceState::Running},
                 {"reloading", ServiceState::Running},
                 {"activating", ServiceState::StartPending},
                 {"deactivating", ServiceState::StopPending},
                 {"inactive", ServiceState::Stopped},
                 {"failed", ServiceState::Stopped},
                 {"maintenance", std::nullopt}};
    for (const auto& c : cases) {
        // The same unit file is rewritten for each case.
        Unit("NimbraApache", c.active);
        EXPECT_EQ(manager_->QueryState("NimbraApache"), c.state) << c.active;
    }
}

TEST_F(FakeSystemctl, UnitNameIsTheServiceName) {
    Unit("UC_PushMsgService", "inactive");
    EXPECT_TRUE(manager_->Exists("UC_PushMsgService"));
    EXPECT_FALSE(manager_->Exists("NimbraMysql"));
    // The fake prints "inactive" for a missing unit, yet the result must be empty, since the unit
    // is not loaded.
    EXPECT_FALSE(manager_->QueryState("NimbraMysql"));
    ASSERT_TRUE(manager_->RequestStart("UC_PushMsgService"));
    // The fake's start wrote "activating", which maps to StartPending.
    EXPECT_EQ(manager_->QueryState("UC_PushMsgService"), ServiceState::StartPending);
    ASSERT_TRUE(manager_->RequestStop("UC_PushMsgService"));
    // The fake exits 5 for a missing unit, and the request reports false.
    EXPECT_FALSE(manager_->RequestStart("NimbraMysql"));
    std::string calls = Calls();
    // "--no-block" shows that requests are queued and not waited for.
    EXPECT_NE(calls.find("start --no-block UC_PushMsgService\n"), std::string::npos) << calls;
    EXPECT_NE(calls.find("stop --no-block UC_PushMsgService\n"), std::string::npos) << calls;
}

TEST_F(FakeSystemctl, NamesThatSystemctlWouldReadAsOptionsNeverReachIt) {
    // A name that looks like an option, an empty name, a name with a space and a path step are all
    // refused before any call.
    for (const char* name : {"--force", "", "a b", "../x"}) {
        EXPECT_FALSE(manager_->Exists(name));
        EXPECT_FALSE(manager_->RequestStart(name));
        EXPECT_FALSE(manager_->RequestStop(name));
    }
    // Nothing was recorded, so systemctl was never run.
    EXPECT_EQ(Calls(), "");
}

TEST(SystemdWithoutSystemctl, EverythingFails) {
    TempDir empty;
    std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", empty.path().c_str(), 1);
    auto m = platform::MakeSystemdServiceManager();
    EXPECT_FALSE(m->Exists("NimbraApache"));
    EXPECT_FALSE(m->QueryState("NimbraApache"));
    EXPECT_FALSE(m->RequestStart("NimbraApache"));
    ::setenv("PATH", oldPath.c_str(), 1);
}
