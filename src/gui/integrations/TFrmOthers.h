/*
 * Declares the page; its getters expose the three controls so callers can read them or click the
 * switch.
 */
#pragma once
// The page "信息管理": the switch of the IM server's conversation recording.

#include "core/integrations/MessageMonitorController.h"
#include "gui/deploy/DeployServices.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace core {
class TIMRoot;
}

namespace gui {

class TFrmOthers : public QWidget {
    Q_OBJECT
public:
    explicit TFrmOthers(core::TIMRoot& root, QWidget* parent = nullptr);

    QPushButton* SwitchButton() const { return button_; }
    QLabel* StatusLabel() const { return status_; }
    QLabel* DescriptionLabel() const { return description_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowView();

    // Declared before controller_, so it is constructed first; the controller's constructor
    // receives services_.groups.
    DeployServices services_;
    core::MessageMonitorController controller_;
    QLabel* description_;
    QLabel* status_;
    QPushButton* button_;
};

} // namespace gui
