#pragma once
// The service status page "服务状态": one row per service group with its status line, a start/stop/repair
// button and a configure button, the storage folder and public address rows, and the refresh button.

#include "core/deploy/StatusBoard.h"
#include "gui/deploy/DeployServices.h"
#include "gui/deploy/TdlgIPAddrChangeNotify.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>

class QLabel;
class QPushButton;
class QScrollArea;

namespace core {
class TIMRoot;
}

namespace gui {

class TUI_Status : public QWidget {
    Q_OBJECT
public:
    explicit TUI_Status(core::TIMRoot& root, QWidget* parent = nullptr);
    ~TUI_Status() override;

    core::StatusBoard& Board() { return *board_; }
    core::TKV_IPAddrChangeMgr& Watcher() { return watcher_; }
    QTimer& RefreshTimer() { return refreshTimer_; }
    TdlgIPAddrChangeNotify* Notice() const { return notice_; }

protected:
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void BuildOnShow();
    void ShowRows();
    void OnRefreshTick();
    void ShowNotice(const std::string& lastIp, const std::string& newIp);

    core::TIMRoot& root_;
    DeployServices services_;
    core::TKV_IPAddrChangeMgr watcher_;
    std::unique_ptr<core::StatusBoard> board_;
    QScrollArea* scroll_;
    QPushButton* refresh_;
    std::map<std::string, QPushButton*> buttons_;
    std::map<std::string, QLabel*> labels_;
    QTimer refreshTimer_;
    QTimer loadTimer_;
    QTimer resumeTimer_;
    QPointer<TdlgIPAddrChangeNotify> notice_;
};

} // namespace gui
