#pragma once
// The logic of the restore window TUI_DataRestore "数据还原": the continue step at each showing, the
// copy type, the folder, the calculation and the checks and questions before a restore; the progress
// part is OperationDialogController's. The widget shows View() and forwards events.

#include "core/backup/OperationDialogController.h"

#include <string>

namespace core {

class TIMRoot;
class TDataRestoreMgr;

// The controls are "执行还原", "开始计算", "浏览" and the copy type choice.
struct RestoreDialogView : OperationView {
    int copyType = 1; // B at start
};

class RestoreDialogController : public OperationDialogController {
public:
    RestoreDialogController(TIMRoot& root, NotifyTarget& target);
    ~RestoreDialogController() override;

    // Each showing: the path field gets DBBackupPath; a restore that did not finish (ResDone reads 0)
    // is continued at once.
    void OnShow() override;
    void ChooseCopyType(int type);
    // The folder picked with "浏览" ("" when cancelled). Another folder needs a new calculation.
    void Browse(const std::string& folder) override;
    // "开始计算". True when the calculation was started.
    bool Calculate();
    // "执行还原". True when a restore was started.
    bool Execute() override;

    const RestoreDialogView& View() const { return view_; }
    TDataRestoreMgr& Manager() const;

private:
    // The next restore needs a new calculation.
    void DropCalculation() override;

    RestoreDialogView view_;
};

} // namespace core
