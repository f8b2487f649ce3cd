/*
 * Decides at start-up whether the main window may open; the first-run setting is read again after
 * the redeploy, so the wizard question sees what the redeploy left.
 */
#include "core/app/LaunchGate.h"

#include "core/config/ConfigStore.h"
#include "core/util/TextUtil.h"

namespace core {

bool IsFirstRun() {
    return SameTextIgnoringCase(ReadConfig(cfg::FirstTime), "true");
}

bool DecideLaunch(const std::function<void()>& fullRedeploy, const std::function<bool()>& runWizard) {
    if (IsFirstRun() && fullRedeploy)
        fullRedeploy();
    if (!IsFirstRun())
        return true;
    return runWizard && runWizard();
}

} // namespace core
