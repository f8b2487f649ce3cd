#pragma once
// The video conference wizard "视频会议室配置": server, interface and account, then the summary.

#include "core/integrations/V2OperController.h"
#include "gui/deploy/DeployServices.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace core {
class TIMRoot;
}

namespace gui {

class TUI_V2Oper : public QDialog {
    Q_OBJECT
public:
    explicit TUI_V2Oper(core::TIMRoot& root, QWidget* parent = nullptr);

    // The tool window: created over the main window, which takes no input until it closes; released
    // when it closes.
    static TUI_V2Oper* Open(core::TIMRoot& root, QWidget* owner);

    core::V2OperController& Controller() { return controller_; }
    QLineEdit* Field(const char* name) const;
    QPushButton* PreviousButton() const { return previous_; }
    QPushButton* NextButton() const { return next_; }
    QPushButton* CloseButton() const { return close_; }
    QLabel* MessageLine() const { return message_; }
    int Step() const;

    // While the interface check or the save runs (buttons disabled) the wizard cannot be closed
    // (closing the window comes here as well).
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowView();
    core::TV2ConfigInfo Fields() const;
    QLineEdit* AddField(QWidget* page, const char* name, bool masked = false);

    DeployServices services_;
    core::V2OperController controller_;
    QStackedWidget* steps_;
    QLineEdit* serverIp_;
    QLineEdit* serverPort_;
    QLineEdit* apiIp_;
    QLineEdit* apiPort_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLabel* summaryServer_;
    QLabel* summaryInterface_;
    QLabel* summaryUser_;
    QLabel* message_;
    QPushButton* previous_;
    QPushButton* next_;
    QPushButton* close_;
    bool showing_ = false;
};

} // namespace gui
