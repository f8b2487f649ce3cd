/*
 * Tests platform::OpenWithDesktop against a fake xdg-open that records what it was given. A web
 * address is passed unchanged, and a relative path is made absolute against the current folder.
 * Empty targets and targets that look like options are refused.
 */
#include "platform/Desktop.h"

#include "PlatformTestHelpers.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using platformtest::Eventually;
using testsupport::ReadFile;
using testsupport::TempDir;

namespace {

// Puts a fake xdg-open first on PATH that records its arguments, one per line.
class FakeOpener : public ::testing::Test {
protected:
    // The script appends each argument as its own line to record_. It is made executable and put
    // ahead of the existing PATH, so it is found first.
    void SetUp() override {
        record_ = bin_.path() + "opened";
        testsupport::WriteFile(bin_.path() + "xdg-open",
                               "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> '" + record_ + "'\n");
        ::chmod((bin_.path() + "xdg-open").c_str(), 0755);
        // getenv returns null when PATH is unset; an empty string is stored instead.
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (bin_.path() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", oldPath_.c_str(), 1); }

    TempDir bin_;
    std::string record_;
    std::string oldPath_;
};

} // namespace

TEST_F(FakeOpener, WebAddressesGoAsTheyAre) {
    ASSERT_TRUE(platform::OpenWithDesktop("http://127.0.0.1:14131/admin?a=1&b=2"));
    // Polled, because the opener may finish writing after OpenWithDesktop returns.
    EXPECT_TRUE(Eventually([&] { return ReadFile(record_) == "http://127.0.0.1:14131/admin?a=1&b=2\n"; }));
}

TEST_F(FakeOpener, RelativeFilesAreMadeAbsolute) {
    TempDir work;
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    bool opened = platform::OpenWithDesktop("Log/backlog.txt");
    // The working folder is restored before asserting, so a failing ASSERT cannot leave the
    // process in the temporary folder.
    std::filesystem::current_path(old);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(Eventually([&] { return ReadFile(record_) == work.path() + "Log/backlog.txt\n"; }));
}

TEST_F(FakeOpener, OptionLikeOrEmptyTargetsAreRefused) {
    EXPECT_FALSE(platform::OpenWithDesktop("--help"));
    EXPECT_FALSE(platform::OpenWithDesktop(""));
    // Neither call may reach the opener, so nothing was recorded.
    EXPECT_EQ(ReadFile(record_), "");
}
