#pragma once
// The SMS binding dialog "短信配置": the provider account the SMS sending service signs in with.

#include "core/integrations/SmsSetupController.h"
#include "gui/deploy/DeployServices.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class TIMRoot;
}

namespace gui {

class TUI_SMSSetup : public QDialog {
    Q_OBJECT
public:
    explicit TUI_SMSSetup(core::TIMRoot& root, QWidget* parent = nullptr);

    // The tool window: created over the main window, which takes no input until it closes; released
    // when it closes.
    static TUI_SMSSetup* Open(core::TIMRoot& root, QWidget* owner);

    core::SmsSetupController& Controller() { return controller_; }
    QLineEdit* UserField() const { return user_; }
    QLineEdit* PasswordField() const { return password_; }
    QLabel* MessageLine() const { return message_; }
    QPushButton* BindButton() const { return bind_; }
    QPushButton* UnbindButton() const { return unbind_; }

    // While an account is checked, saved or the SMS service restarted ("绑定" disabled) the dialog
    // cannot be closed (closing the window comes here as well).
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowView();
    QLabel* Link(const char* text, const char* name);

    DeployServices services_;
    core::TSMSMgr sms_;
    core::SmsSetupController controller_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLabel* message_;
    QPushButton* bind_;
    QPushButton* unbind_;
    bool showing_ = false;
};

} // namespace gui
