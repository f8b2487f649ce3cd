#pragma once
// The logic of the service status page TUI_Status: its rows, how a row's state is worked out and shown,
// the refresh and its timer, the start/stop/repair button of a row and the resume prompts. The widget
// shows Rows() and forwards its events and timer ticks.

#include "core/app/Prompter.h"
#include "core/deploy/ServiceGroups.h"
#include "core/deploy/TKV_IPAddrChangeMgr.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace core {

namespace status_texts {
inline constexpr const char* kRefreshCaption = "刷新服务状态";
inline constexpr const char* kRefreshHint = "每天早上6点自动刷新一次状态";
inline constexpr const char* kConfigureCaption = "配置";
inline constexpr const char* kStartCaption = "启动服务";
inline constexpr const char* kStopCaption = "停止服务";
inline constexpr const char* kRepairCaption = "修复";
inline constexpr const char* kDatabaseNotLocal = "您的数据库不是装在本机，无法启停或修复服务";
inline constexpr const char* kStartFailed = "启动服务失败，请点击修复按钮修复！";
inline constexpr const char* kStopFailed = "服务无法停止!";
inline constexpr const char* kResumeBackup = "系统检测到上次备份未完成，是否要继续执行上次的备份？";
inline constexpr const char* kResumeRestore = "系统检测到上次还原未完成，是否要继续执行上次的还原？";
inline constexpr const char* kAutoRefreshTime = "06:00";
} // namespace status_texts

// Status-label keys.
inline constexpr int kLabelWaiting = -100;
inline constexpr int kLabelChecking = -99;

struct StatusLabelStyle {
    const char* text;
    unsigned rgb; // 0xRRGGBB
};
// The text and colour of a label key (-100, -99, 1, 2, 4); the waiting style for any other key.
StatusLabelStyle StatusLabel(int key);

// A row's fixed captions and names; service rows have a start/stop button and a status label.
struct StatusRowInfo {
    const char* title;
    const char* description;
    const char* button; // "" for the file path and public address rows
    const char* label;
    const char* configButton;
    unsigned mask;
};
// The eight rows in display order: six service rows, then the file path and public address rows.
extern const std::array<StatusRowInfo, 8> kStatusRows;
inline constexpr size_t kServiceRowCount = 6;

// What the page shows of a service row.
struct StatusRow {
    const StatusRowInfo* info = nullptr;
    int state = 0; // 0 not evaluated, 1 stopped, 2 running, 4 abnormal
    std::string caption = status_texts::kStartCaption;
    bool buttonVisible = true;
    bool buttonEnabled = true;
    int labelKey = kLabelWaiting;
};

// What the board asks of the console around it.
struct StatusBoardHooks {
    // A row or a button changed: the page shows it and lets the interface repaint.
    std::function<void()> changed;
    std::function<void(bool)> setBusy;
    // The repair of a row (the repair dialog in the console).
    std::function<void(const std::string& button)> repair;
    std::function<void()> showBackupWindow;
    std::function<void()> showRestoreWindow;
    // The page is shown again: files re-applied (config.php, public address flag, SMS and
    // video-conference settings).
    std::function<void()> reapplyConfiguration;
    // Runs [MySqlConn] SqlStr6 when the page closes.
    std::function<void(const std::string& sql)> runStatement;
    std::function<std::vector<std::string>()> localIPs;
};

// What the page re-applies when shown: the web application's config.php, the public address flag
// (through the callback), the SMS service's and the video-conference settings.
void ReapplyStatusPageConfiguration(const std::function<void()>& refreshPublicAddressFlag);

class StatusBoard {
public:
    static constexpr int kFirstRefreshMs = 500;
    static constexpr int kRefreshIntervalMs = 60000;
    static constexpr int kLoadDelayMs = 200;
    static constexpr int kResumeDelayMs = 2000;

    StatusBoard(ServiceGroups& groups, Prompter& prompter, TKV_IPAddrChangeMgr& watcher,
                StatusBoardHooks hooks);

    // The page is shown: rows rebuilt with the initial states of [buttonstatus], labels waiting, the
    // first refresh pending (the refresh timer at 500 ms).
    void Build();
    // Then: configuration re-applied, the push-message service started when it is installed and stopped.
    void ReapplyOnShow();
    // Evaluates every service row (does nothing while a refresh runs).
    void RefreshAll();
    // The refresh timer ticked at local time `hhmm` ("HH:mm").
    void Tick(const std::string& hhmm);
    // The start/stop/repair button of a service row.
    void PressRowButton(const std::string& button);
    // Two seconds after showing: the resume questions for an unfinished backup and restore.
    void ResumePrompts();
    // The page closes: SqlStr6 when set, then the uninstall script.
    void Close();

    // One row's state from the real condition of its services.
    int EvaluateRow(const StatusRow& row);
    // Shows state 1, 2 or 4 on a row and stores its button state.
    void ApplyState(StatusRow& row, int state);

    const std::vector<StatusRow>& Rows() const { return rows_; }
    StatusRow* FindRow(const std::string& button);
    bool RefreshEnabled() const { return refreshEnabled_; }
    bool AddressChanged() const { return addressChanged_; }
    bool FirstRefreshPending() const { return firstRefreshPending_; }
    // The refresh timer as the page should run it.
    bool RefreshTimerActive() const { return refreshTimerActive_; }
    int RefreshIntervalMs() const { return refreshIntervalMs_; }

private:
    void Changed();

    ServiceGroups& groups_;
    Prompter& prompter_;
    TKV_IPAddrChangeMgr& watcher_;
    StatusBoardHooks hooks_;
    std::vector<StatusRow> rows_;
    bool refreshEnabled_ = true;
    bool addressChanged_ = false;
    bool firstRefreshPending_ = false;
    bool refreshTimerActive_ = false;
    int refreshIntervalMs_ = kFirstRefreshMs;
};

} // namespace core
