#pragma once
// The endpoint TUI_FrameCopyData: receives the IM client's copy-data records on a per-user local socket
// and passes those of a checked sender to the IPC caller on the user-interface thread.

#include <QLocalServer>
#include <QObject>
#include <cstdint>

class QLocalSocket;

namespace gui {

class TUI_FrameCopyData : public QObject {
    Q_OBJECT
public:
    explicit TUI_FrameCopyData(QObject* parent = nullptr);

    bool Listening() const { return server_.isListening(); }
    // This window's handle for the peers: the console's process id.
    std::int64_t Handle() const;
    // Records refused because the sender was not the connected process.
    int Refused() const { return refused_; }

    // Makes the IPC caller create this endpoint (once per process, owned by the application).
    static void Install();

private:
    void Read(QLocalSocket* socket);

    QLocalServer server_;
    int refused_ = 0;
};

} // namespace gui
