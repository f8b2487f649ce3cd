#pragma once
// The storage folder dialog "配置文件路径" of the file-cabinet and offline-file servers.

#include "core/deploy/FilePathController.h"
#include "gui/deploy/DeployServices.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace core {
class TIMRoot;
}

namespace gui {

class TUI_SetFilePath : public QDialog {
    Q_OBJECT
public:
    explicit TUI_SetFilePath(core::TIMRoot& root, QWidget* parent = nullptr);

    core::FilePathController& Controller() { return controller_; }
    QLineEdit* FolderField() const { return field_; }

private:
    void ShowView();

    DeployServices services_;
    core::FilePathController controller_;
    QLineEdit* field_;
    QLabel* tip_;
};

} // namespace gui
