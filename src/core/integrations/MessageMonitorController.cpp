/*
 * Drives the message monitor page. `OnShow` derives the captions from the stored IsOpenMsgMonitor
 * value. `Toggle` and `SetSwitch` both go through `Apply`, which writes the value and config.xml,
 * then restarts the IM service group by stopping and starting it.
 */
#include "core/integrations/MessageMonitorController.h"

#include "core/config/ConfigStore.h"
#include "core/deploy/ServiceRegistry.h"
#include "core/integrations/MsgMonitor.h"
#include "core/util/TextUtil.h"

namespace core {

using namespace monitor_texts;

MessageMonitorController::MessageMonitorController(Prompter& prompter, ServiceGroups& services)
    : prompter_(prompter), services_(services) {}

void MessageMonitorController::OnShow() {
    // The stored value is compared to "1" without regard to case.
    view_.on = SameTextIgnoringCase(ReadConfig(cfg::IsOpenMsgMonitor), "1");
    view_.button = view_.on ? kTurnOff : kTurnOn;
    view_.status = view_.on ? kStatusOn : kStatusOff;
    view_.description = view_.on ? kDescriptionOn : kDescriptionOff;
}

bool MessageMonitorController::Toggle() {
    // The prompt's default answer is Cancel.
    if (!prompter_.Ask(prompt_titles::kWarning, kConfirm, PromptButtons::OkCancel, PromptAnswer::Cancel))
        return false;
    // A "开启" caption means the monitor is currently off, so this turns it on.
    return Apply(view_.button == kTurnOn);
}

bool MessageMonitorController::SetSwitch(bool on) {
    // Re-reads the stored value, so the check below compares against the file rather than a stale
    // view.
    OnShow();
    if (view_.on == on)
        return true;
    return Apply(on);
}

bool MessageMonitorController::Apply(bool on) {
    // On failure the view is refreshed, so it still shows the stored state.
    if (!WriteConfig(cfg::IsOpenMsgMonitor, on ? "1" : "0")) {
        OnShow();
        return false;
    }
    // A missing config.xml leaves only ClientConfig.db changed; the IM server is restarted all the same.
    WriteMsgMonitorSwitch();
    OnShow();
    // Stop and start results are not checked; true is returned once the value is written.
    services_.StartStopGroup(groups::kIM, false);
    services_.StartStopGroup(groups::kIM, true);
    return true;
}

} // namespace core
