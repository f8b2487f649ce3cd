#pragma once
// The password page "密码加密": the MD5 state of the users' passwords and the buttons that change it.

#include "core/org/PasswordEncodeController.h"

#include <QWidget>

class QGroupBox;
class QPushButton;

namespace gui {

class TFrmPwdEncode : public QWidget {
    Q_OBJECT
public:
    explicit TFrmPwdEncode(core::TIMRoot& root, QWidget* parent = nullptr);

    core::PasswordEncodeController& Controller() { return controller_; }
    QGroupBox* Md5Group() const { return group_; }
    QPushButton* ResetButton() const { return reset_; }
    QPushButton* EncryptButton() const { return encrypt_; }
    QPushButton* DecryptButton() const { return decrypt_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowState();

    core::PasswordEncodeController controller_;
    QGroupBox* group_;
    QPushButton* reset_;
    QPushButton* encrypt_;
    QPushButton* decrypt_;
};

} // namespace gui
