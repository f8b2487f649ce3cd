/*
 * Implements per-user local-socket endpoints that let a second start find a running console and
 * pass message numbers to it. A sender connects, writes the number as one decimal line and waits
 * for it to be written; an Endpoint listens, reads incoming data line by line and queues each
 * valid number to its callback on the event loop.
 */
#include "gui/app/SingleInstance.h"

#include <QLocalSocket>
#include <unistd.h>

namespace gui {

QString EndpointName(const QString& windowClass) {
    // For example class "TFrmNimbraCfgMain" for user id 1000 gives "TFrmNimbraCfgMain-1000", so
    // each user has separate endpoints.
    return QStringLiteral("%1-%2").arg(windowClass).arg(::getuid());
}

bool SendToEndpoint(const QString& windowClass, int message) {
    QLocalSocket socket;
    socket.connectToServer(EndpointName(windowClass));
    // One second to connect; with no listener, or one too slow to accept, nothing is sent and the
    // result is false.
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(QByteArray::number(message) + "\n");
    socket.flush();
    // Loops while bytes remain and each wait succeeds; a timeout or error ends it with bytes left,
    // which reports the message as not delivered.
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(1000)) {
    }
    bool delivered = socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    return delivered;
}

namespace {

// Only tests whether something accepts a connection; abort drops it at once without sending
// anything.
bool Answers(const QString& windowClass) {
    QLocalSocket socket;
    socket.connectToServer(EndpointName(windowClass));
    bool ok = socket.waitForConnected(1000);
    socket.abort();
    return ok;
}

} // namespace

// The order decides the answer: a restore or wizard window is only detected and never sent
// anything, and the main window is tried only when neither answers. The 2037 message doubles as
// the probe, so a delivered message means a main window was found.
RunningInstance FindRunningInstance() {
    if (Answers(kRestoreEndpoint))
        return RunningInstance::Restoring;
    if (Answers(kWizardEndpoint))
        return RunningInstance::InWizard;
    if (SendToEndpoint(kMainWindowEndpoint, 2037))
        return RunningInstance::MainWindow;
    return RunningInstance::None;
}

Endpoint::Endpoint(const QString& windowClass, std::function<void(int)> onMessage, QObject* parent)
    : QObject(parent), onMessage_(std::move(onMessage)) {
    QString name = EndpointName(windowClass);
    // UserAccessOption limits the socket to the current user.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name)) {
        // A socket file left by a console that ended abruptly: nobody answers on it any more.
        QLocalServer::removeServer(name);
        // If this second listen also fails, the endpoint stays silent; listening() reports that.
        server_.listen(name);
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            // Each accepted socket is freed once its sender disconnects.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // The messages are handled from the event loop, never inside this handler: a message
                // may open windows and run events, during which the socket can go away.
                while (socket->canReadLine()) {
                    bool ok = false;
                    // A line that does not parse as a number is dropped; "2037\n" yields 2037.
                    int message = socket->readLine().trimmed().toInt(&ok);
                    if (ok)
                        QMetaObject::invokeMethod(
                            this,
                            [this, message] {
                                if (onMessage_)
                                    onMessage_(message);
                            },
                            Qt::QueuedConnection);
                }
            });
        }
    });
}

} // namespace gui
