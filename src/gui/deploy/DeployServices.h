#pragma once
// What the deployment windows share: the service operations on the installation's service manager,
// and the message pump that keeps the windows painting during service and script waits.

#include "core/deploy/ServiceGroups.h"

#include "platform/MessagePump.h"

#include <QCoreApplication>
#include <QString>
#include <memory>

namespace gui {

struct DeployServices {
    std::unique_ptr<platform::ServiceManager> manager = core::MakeServiceManager();
    core::ServiceControl control{*manager, platform::SystemClock()};
    core::ServiceGroups groups{control, core::DefaultHealthProbes()};
};

// Installs the pump once per process, on the thread of the first window that asks.
inline void EnsureMessagePump() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    platform::SetMessagePump([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); });
}

// "#RRGGBB" of a colour number.
inline QString ColourName(unsigned rgb) {
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace gui
