#pragma once
// A window's side of the backup and restore notifications: each one, and each call a worker hands
// over, becomes a queued call on the window's (user-interface) thread. Nothing arrives once the
// window is gone.

#include "core/backup/NotifyTarget.h"

#include <QObject>
#include <functional>

namespace gui {

class QueuedNotifyTarget : public core::NotifyTarget {
public:
    QueuedNotifyTarget(QObject* receiver, std::function<void(int)> handler)
        : receiver_(receiver), handler_(std::move(handler)) {}
    void Post(int id) override;
    void PostCall(std::function<void()> call) override;

private:
    QObject* receiver_;
    std::function<void(int)> handler_;
};

} // namespace gui
