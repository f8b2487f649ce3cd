#pragma once
// The logic of the backup window TUI_DataBackup "数据备份": the continue step at each showing, the
// choice of type, the calculation, the folder and its free space, the checks before a backup, and
// what each notification of the backup manager changes. The widget shows View() and forwards events.

#include "core/backup/NotifyTarget.h"

#include <cstdint>
#include <functional>
#include <string>

namespace core {

class TIMRoot;
class TDataBackupMgr;

struct BackupDialogView {
    std::string sizeLine;
    bool sizeLineColoured = false; // drawn in the manager's size colour
    int type = 2;                  // the backup type chosen (C at start)
    std::string freeSpaceLine;
    std::string path;
    std::string status;
    int progressMaximum = 100;
    int progress = 0;
    bool busyPicture = false;
    bool controlsEnabled = true; // "执行备份", "开始计算", "浏览" and the type choice
};

class BackupDialogController {
public:
    // `target` is the window's queue for the manager's notifications.
    BackupDialogController(TIMRoot& root, NotifyTarget& target);
    ~BackupDialogController();

    // Each showing: a backup that did not finish (BakDone reads 0) is continued at once.
    void OnShow();
    // A, B or C chosen; A and B ask whether the complete backup is wanted instead.
    void ChooseType(int type);
    // Takes the type without the advice (imcfg, where the type is named on the command line).
    void SelectType(int type);
    // "开始计算".
    void Calculate();
    // Where the folder picker starts: DBBackupPath when it exists, else "".
    std::string BrowseStart() const;
    // The folder picked with "浏览" ("" when the picker was cancelled).
    void Browse(const std::string& folder);
    // "执行备份". True when a backup was started.
    bool Execute();
    // The window asks to close: refused with a warning while an operation runs.
    bool CanClose();
    // The window closed: the next backup needs a new calculation, no notification reaches it.
    void OnClose();
    // A notification of the backup manager arrived.
    void HandleNotification(int id);

    const BackupDialogView& View() const { return view_; }
    TDataBackupMgr& Manager() const;
    // The time text of a backup started now ("yyyy-mm-dd hh:nn"); replaceable in tests.
    std::function<std::string()> now;

private:
    // An operation was started: the controls are disabled until the manager says it ended.
    void Busy();

    TIMRoot& root_;
    NotifyTarget& target_;
    BackupDialogView view_;
};

// True when a setting such as BakDone reads as the integer 0.
bool ReadsAsZero(const std::string& text);

// The free bytes of the folder's file system as the windows show them.
std::string FreeSpaceLine(std::uint64_t bytes);

} // namespace core
