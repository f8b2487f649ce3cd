#pragma once
// The address dialog "配置IP" of one configure button of the status page: the address field, the tip
// line, "保存并连接" and, for the public address, "取消配置".

#include "core/deploy/AddressChangeController.h"
#include "gui/deploy/DeployServices.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class TIMRoot;
}

namespace gui {

class TUI_Config : public QDialog {
    Q_OBJECT
public:
    TUI_Config(core::TIMRoot& root, const core::AddressButton& button, QWidget* parent = nullptr);

    core::AddressChangeController& Controller() { return *controller_; }
    QLineEdit* AddressField() const { return field_; }

private:
    void ShowView();

    DeployServices services_;
    std::unique_ptr<core::AddressChangeController> controller_;
    QLabel* fieldLabel_;
    QLineEdit* field_;
    QLabel* tip_;
    QPushButton* save_;
    QPushButton* clear_;
};

} // namespace gui
