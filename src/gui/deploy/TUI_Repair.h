#pragma once
// The repair dialog "立即修复": the wait text while the worker repairs the row, then the outcome.

#include "core/deploy/RepairController.h"

#include <QDialog>
#include <QTimer>

class QLabel;

namespace core {
class TIMRoot;
}

namespace gui {

class TUI_Repair : public QDialog {
    Q_OBJECT
public:
    // Nothing is created for an unknown row (Valid() is false).
    TUI_Repair(core::TIMRoot& root, const std::string& button, QWidget* parent = nullptr);
    ~TUI_Repair() override;

    bool Valid() const { return controller_ != nullptr; }
    core::RepairController& Controller() { return *controller_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowView();

    std::unique_ptr<core::RepairController> controller_;
    QLabel* label1_;
    QLabel* label2_;
    QTimer timer1_;
    QTimer timeout_;
};

} // namespace gui
