/*
 * Gets the root ready in a fixed order: settings reset, configuration pointed at the server, then
 * root created, connected and loaded. TearDown resets the settings again.
 */
#include "support/RootDbTest.h"

#include "core/app/ProcessState.h"

namespace testsupport {

void RootDbTest::SetUp() {
    core::ResetSignIn();
    core::SetGuideMode(false);
    // A missing test server ends SetUp here.
    ASSERT_NO_FATAL_FAILURE(server = TestServer());
    PointDbConfigAt(server);
    root = std::make_unique<core::TIMRoot>(prompter);
    if (attachUi)
        root->AttachUi(&ui);
    root->ConfigureFactories();
    ASSERT_TRUE(root->ConnectDirectory());
    root->LoadCurrentAccount();
}

void RootDbTest::TearDown() {
    core::SetGuideMode(false);
    core::ResetSignIn();
}

} // namespace testsupport
