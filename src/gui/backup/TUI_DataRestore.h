#pragma once
// The window "数据还原": copy type, backup folder, calculation and the progress of a restore.

#include "core/backup/RestoreDialogController.h"
#include "gui/backup/OperationWindow.h"

class QButtonGroup;

namespace gui {

class TUI_DataRestore : public OperationWindow {
    Q_OBJECT
public:
    TUI_DataRestore(core::TIMRoot& root, QWidget* owner);

    core::RestoreDialogController& Controller() { return controller_; }

    QButtonGroup* CopyTypes() const { return copyTypes_; }

protected:
    core::OperationDialogController& Operation() override { return controller_; }
    void ShowOwnPart() override;

private:
    core::RestoreDialogController controller_;
    QButtonGroup* copyTypes_;
};

} // namespace gui
