/*
 * Declares the sign-in dialog, whose accessors expose its fields, message label and login button.
 */
#pragma once
// The sign-in dialog "用户登录".

#include "core/org/LoginDialogController.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gui {

class TFrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TFrmLogin(core::TIMRoot& root, QWidget* parent = nullptr);

    QLineEdit* LoginName() const { return loginName_; }
    QLineEdit* Password() const { return password_; }
    QLabel* Message() const { return message_; }
    QPushButton* LoginButton() const { return login_; }

private:
    void Submit();
    void ShowMessage();

    // Holds the dialog's message, message colour and focus field, which ShowMessage and Submit
    // read.
    core::LoginDialogController controller_;
    QLineEdit* loginName_;
    QLineEdit* password_;
    QLabel* message_;
    QPushButton* login_;
};

} // namespace gui
