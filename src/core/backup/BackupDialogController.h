#pragma once
// The logic of the backup window TUI_DataBackup "数据备份": the continue step at each showing, the
// choice of type, the calculation, the folder and its free space and the checks before a backup; the
// progress part is OperationDialogController's. The widget shows View() and forwards events.

#include "core/backup/OperationDialogController.h"

#include <cstdint>
#include <string>

namespace core {

class TIMRoot;
class TDataBackupMgr;

// The controls are "执行备份", "开始计算", "浏览" and the type choice.
struct BackupDialogView : OperationView {
    int type = 2; // the backup type chosen (C at start)
    std::string freeSpaceLine;
};

class BackupDialogController : public OperationDialogController {
public:
    // `target` is the window's queue for the manager's notifications.
    BackupDialogController(TIMRoot& root, NotifyTarget& target);
    ~BackupDialogController() override;

    // Each showing: a backup that did not finish (BakDone reads 0) is continued at once.
    void OnShow() override;
    // A, B or C chosen; A and B ask whether the complete backup is wanted instead.
    void ChooseType(int type);
    // Takes the type without the advice (imcfg, where the type is named on the command line).
    void SelectType(int type);
    // "开始计算".
    void Calculate();
    // The folder picked with "浏览" ("" when the picker was cancelled).
    void Browse(const std::string& folder) override;
    // "执行备份". True when a backup was started.
    bool Execute() override;

    const BackupDialogView& View() const { return view_; }
    TDataBackupMgr& Manager() const;

private:
    // The next backup needs a new calculation.
    void DropCalculation() override;

    BackupDialogView view_;
};

// The free bytes of the folder's file system as the windows show them.
std::string FreeSpaceLine(std::uint64_t bytes);

} // namespace core
