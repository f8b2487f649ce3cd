#pragma once
// The launch decision: on the first start after an installation the previous configuration is
// redeployed, and an installation that is still unconfigured runs the configuration wizard first.

#include <functional>

namespace core {

// True when ClientConfig.db [onetime] firsttime reads "true" (letter case ignored).
bool IsFirstRun();

// Runs the decision. `fullRedeploy` runs on a first run; `runWizard` runs when the installation is
// still unconfigured afterwards and returns true when the wizard closed with OK. True when the main
// window may open.
bool DecideLaunch(const std::function<void()>& fullRedeploy, const std::function<bool()>& runWizard);

} // namespace core
