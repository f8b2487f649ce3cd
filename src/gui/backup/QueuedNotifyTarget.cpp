/*
 * Queues each notification and each handed-over call on the receiver's thread. Post copies the
 * handler into the queued call, so the call needs nothing from this object later.
 */
#include "gui/backup/QueuedNotifyTarget.h"

#include <QMetaObject>

namespace gui {

void QueuedNotifyTarget::Post(int id) {
    std::function<void(int)> handler = handler_;
    QMetaObject::invokeMethod(
        receiver_, [handler, id] { handler(id); }, Qt::QueuedConnection);
}

void QueuedNotifyTarget::PostCall(std::function<void()> call) {
    QMetaObject::invokeMethod(receiver_, std::move(call), Qt::QueuedConnection);
}

} // namespace gui
