/*
 * Checks the launch gate: IsFirstRun reads the FirstTime configuration value, and DecideLaunch
 * runs a redeploy callback and a wizard callback according to it. Each test writes FirstTime into
 * a sample installation, calls the gate with lambdas that count their calls, and checks both the
 * returned decision and how often each callback ran.
 */
#include "core/app/LaunchGate.h"
#include "core/config/ConfigStore.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace core;

TEST(LaunchGate, FirstRunIsTrueInAnyLetterCaseOnly) {
    testsupport::SampleInstall install;
    struct Case {
        const char* value;
        bool firstRun;
    } cases[] = {{"true", true}, {"TRUE", true}, {"True", true}, {"false", false}, {"", false}, {"1", false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteConfig(cfg::FirstTime, c.value));
        EXPECT_EQ(IsFirstRun(), c.firstRun) << c.value;
    }
    // Once the configuration file is gone, no value can be read, and that must not count as a
    // first run.
    platform::RemoveFile(install.appServer() + "ClientConfig.db");
    EXPECT_FALSE(IsFirstRun());
}

TEST(LaunchGate, RedeploysOnAFirstRunAndAsksTheWizardOnlyWhenStillUnconfigured) {
    testsupport::SampleInstall install;
    int redeploys = 0;
    int wizards = 0;
    auto redeployTo = [&](const char* value) {
        // value is captured by copy because the outer lambda's parameter ends with that call; the
        // counters are captured by reference so the test sees each increment.
        return [&, value] {
            ++redeploys;
            WriteConfig(cfg::FirstTime, value);
        };
    };
    auto wizard = [&](bool ok) {
        return [&, ok] {
            ++wizards;
            return ok;
        };
    };

    ASSERT_TRUE(WriteConfig(cfg::FirstTime, "false"));
    EXPECT_TRUE(DecideLaunch(redeployTo("true"), wizard(false)));
    EXPECT_EQ(redeploys, 0);
    EXPECT_EQ(wizards, 0);

    // The restored configuration of the previous installation says "false": no wizard.
    ASSERT_TRUE(WriteConfig(cfg::FirstTime, "true"));
    EXPECT_TRUE(DecideLaunch(redeployTo("false"), wizard(false)));
    EXPECT_EQ(redeploys, 1);
    EXPECT_EQ(wizards, 0);

    // Nothing to restore: the wizard decides.
    ASSERT_TRUE(WriteConfig(cfg::FirstTime, "True"));
    EXPECT_FALSE(DecideLaunch(redeployTo("true"), wizard(false)));
    EXPECT_TRUE(DecideLaunch(redeployTo("true"), wizard(true)));
    // The counts add up over the whole test: the earlier redeploy plus these two make three. Both
    // wizard calls ran because each redeploy left FirstTime at "true".
    EXPECT_EQ(redeploys, 3);
    EXPECT_EQ(wizards, 2);
}
