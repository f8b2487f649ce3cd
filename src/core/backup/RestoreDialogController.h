#pragma once
// The logic of the restore window TUI_DataRestore "数据还原": the continue step at each showing, the
// copy type, the folder, the calculation, the checks and questions before a restore, and what each
// notification of the restore manager changes. The widget shows View() and forwards events.

#include "core/backup/NotifyTarget.h"

#include <functional>
#include <string>

namespace core {

class TIMRoot;
class TDataRestoreMgr;

struct RestoreDialogView {
    std::string sizeLine;
    bool sizeLineColoured = false;
    int copyType = 1; // B at start
    std::string path;
    std::string status;
    int progressMaximum = 100;
    int progress = 0;
    bool busyPicture = false;
    bool controlsEnabled = true; // "执行还原", "开始计算", "浏览" and the copy type choice
};

class RestoreDialogController {
public:
    RestoreDialogController(TIMRoot& root, NotifyTarget& target);
    ~RestoreDialogController();

    // Each showing: the path field gets DBBackupPath; a restore that did not finish (ResDone reads 0)
    // is continued at once.
    void OnShow();
    void ChooseCopyType(int type);
    // Where the folder picker starts: DBBackupPath when it exists, else "".
    std::string BrowseStart() const;
    // The folder picked with "浏览" ("" when cancelled). Another folder needs a new calculation.
    void Browse(const std::string& folder);
    // "开始计算". True when the calculation was started.
    bool Calculate();
    // "执行还原". True when a restore was started.
    bool Execute();
    bool CanClose();
    void OnClose();
    void HandleNotification(int id);

    const RestoreDialogView& View() const { return view_; }
    TDataRestoreMgr& Manager() const;
    std::function<std::string()> now;

private:
    // An operation was started: the controls are disabled until the manager says it ended.
    void Busy();

    TIMRoot& root_;
    NotifyTarget& target_;
    RestoreDialogView view_;
};

} // namespace core
