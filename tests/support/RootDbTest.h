#pragma once
// Fixture of the tests that drive the application root against the test database: a copy of the
// sample installation pointed at the test server, a root with its organisation database connected
// and the current enterprise loaded, and the sign-in and guide mode cleared before and after.

#include "core/app/TIMRoot.h"
#include "support/DbTestSupport.h"
#include "support/FakeRootUi.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

class RootDbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    SampleInstall install;
    TestDbServer server;
    ScriptedPrompter prompter;
    FakeRootUi ui;
    std::unique_ptr<core::TIMRoot> root;
    // Set by a test that wants `ui` attached to the root before it connects.
    bool attachUi = false;
};

} // namespace testsupport
