#pragma once
// The window "数据备份": calculation, backup type, target folder and the progress of a backup.

#include "core/backup/BackupDialogController.h"
#include "gui/backup/OperationWindow.h"

class QButtonGroup;
class QLabel;

namespace gui {

class TUI_DataBackup : public OperationWindow {
    Q_OBJECT
public:
    TUI_DataBackup(core::TIMRoot& root, QWidget* owner);

    core::BackupDialogController& Controller() { return controller_; }

    QButtonGroup* Types() const { return types_; }
    QLabel* FreeSpaceLabel() const { return free_; }

protected:
    core::OperationDialogController& Operation() override { return controller_; }
    void ShowOwnPart() override;

private:
    core::BackupDialogController controller_;
    QButtonGroup* types_;
    QLabel* free_;
};

} // namespace gui
