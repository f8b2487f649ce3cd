#pragma once
// The database settings dialog "数据库服务": address, port, account and password of the suite's MySQL.

#include "core/deploy/DbSettingsController.h"
#include "gui/deploy/DeployServices.h"

#include <QDialog>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class TIMRoot;
}

namespace gui {

class TUI_SaveDBConfig : public QDialog {
    Q_OBJECT
public:
    explicit TUI_SaveDBConfig(core::TIMRoot& root, QWidget* parent = nullptr);

    core::DbSettingsController& Controller() { return *controller_; }

private:
    void Save();
    QLineEdit* Field(const char* name, const char* label, QFormLayout* form);

    DeployServices services_;
    std::unique_ptr<core::DbSettingsController> controller_;
    QLineEdit* ip_;
    QLineEdit* port_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLabel* tip_;
    QPushButton* save_;
};

} // namespace gui
