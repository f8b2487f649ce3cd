#pragma once
// The single-instance endpoints: one local socket per window class, per user. A second start
// looks for them in order; other programs send message numbers to the main window's endpoint.

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

namespace gui {

inline constexpr const char* kRestoreEndpoint = "TUI_RestoreAndUpdate";
inline constexpr const char* kWizardEndpoint = "TUI_IMConfigMain";
inline constexpr const char* kMainWindowEndpoint = "TFrmNimbraCfgMain";

// The socket name of an endpoint for the current user.
QString EndpointName(const QString& windowClass);

enum class RunningInstance { None, Restoring, InWizard, MainWindow };

// Looks for a running console in the order restore window, wizard, main window. When the main window
// answers it is sent message 2037 before this returns.
RunningInstance FindRunningInstance();

// Sends one message number to the endpoint of a window class. True when it was delivered.
bool SendToEndpoint(const QString& windowClass, int message);

// Listens on an endpoint for as long as it lives; each message number received is handed on.
class Endpoint : public QObject {
    Q_OBJECT
public:
    Endpoint(const QString& windowClass, std::function<void(int)> onMessage, QObject* parent = nullptr);
    bool listening() const { return server_.isListening(); }

private:
    QLocalServer server_;
    std::function<void(int)> onMessage_;
};

} // namespace gui
