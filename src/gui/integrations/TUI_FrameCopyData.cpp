/*
 * Accepts connections on a named local socket restricted to the current user and splits each
 * connection's bytes into copy-data records. An incomplete tail is kept in the socket's "pending"
 * property until more bytes arrive. A record reaches TKV_IPCCaller only when the kernel-reported
 * peer runs as the same user and its pid equals the record's sender. Every record, applied or
 * refused, gets one encoded result written back; a refused record is answered with 0.
 */
#include "gui/integrations/TUI_FrameCopyData.h"

#include "core/integrations/TKV_IPCCaller.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QVariant>
#include <sys/socket.h>
#include <unistd.h>

namespace gui {
namespace {

// The connected process, as the kernel reports it; false when it is another user's.
bool PeerProcess(QLocalSocket* socket, pid_t& pid) {
    ucred cred{};
    socklen_t len = sizeof cred;
    // SO_PEERCRED gives the uid and pid of the process at the other end of a Unix-domain socket;
    // the pid is set even when the uid differs.
    if (::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    pid = cred.pid;
    return cred.uid == ::getuid();
}

} // namespace

TUI_FrameCopyData::TUI_FrameCopyData(QObject* parent) : QObject(parent) {
    setObjectName(QString::fromUtf8(core::kCopyDataEndpoint));
    QString name = QString::fromStdString(core::CopyDataEndpointName());
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name)) {
        // A socket file left by a console that ended abruptly.
        QLocalServer::removeServer(name);
        server_.listen(name);
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        }
    });
}

std::int64_t TUI_FrameCopyData::Handle() const {
    // Install's factory hands this value to the IPC caller.
    return static_cast<std::int64_t>(::getpid());
}

void TUI_FrameCopyData::Read(QLocalSocket* socket) {
    QByteArray incoming = socket->readAll();
    std::string buffer = socket->property("pending").toByteArray().toStdString();
    buffer.append(incoming.constData(), static_cast<size_t>(incoming.size()));
    pid_t peer = 0;
    bool sameUser = PeerProcess(socket, peer);
    for (;;) {
        bool valid = true;
        auto record = core::TakeCopyDataRecord(buffer, valid);
        // A malformed stream drops the connection without saving the pending bytes.
        if (!valid) {
            socket->abort();
            return;
        }
        // No complete record is left, so the remainder is stored back as pending below.
        if (!record)
            break;
        std::int32_t result = 0;
        // The sender handle is the sending process: a record naming another one is not applied.
        if (sameUser && record->sender == static_cast<std::int64_t>(peer))
            result = core::TKV_IPCCaller::Instance().Receive(record->sender, record->code, record->payload);
        else
            ++refused_;
        std::string answer = core::EncodeCopyDataResult(result);
        socket->write(answer.data(), static_cast<qint64>(answer.size()));
        socket->flush();
    }
    socket->setProperty("pending", QByteArray::fromStdString(buffer));
}

void TUI_FrameCopyData::Install() {
    core::TKV_IPCCaller::SetWindowFactory([]() -> std::int64_t {
        auto* window = new TUI_FrameCopyData(QCoreApplication::instance());
        return window->Handle();
    });
}

} // namespace gui
