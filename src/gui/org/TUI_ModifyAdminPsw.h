/*
 * Declares the change-password dialog; its widgets are exposed through accessors, and
 * PasswordDialogController makes the checks and chooses the message.
 */
#pragma once
// The password dialog "修改密码": three masked fields that take letters and digits only.

#include "core/org/PasswordDialogController.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gui {

class TUI_ModifyAdminPsw : public QDialog {
    Q_OBJECT
public:
    explicit TUI_ModifyAdminPsw(core::TIMRoot& root, QWidget* parent = nullptr);

    QLineEdit* OldField() const { return old_; }
    QLineEdit* NewField() const { return new_; }
    QLineEdit* ConfirmField() const { return confirm_; }
    QLabel* Message() const { return message_; }
    QPushButton* OkButton() const { return ok_; }

protected:
    // Filters each of the three fields and refuses key presses and middle-button pastes they must
    // not get.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Submit();
    // Makes one masked field of at most 16 characters and installs the filter on it.
    QLineEdit* MakeField(const QString& name);

    core::PasswordDialogController controller_;
    QLineEdit* old_;
    QLineEdit* new_;
    QLineEdit* confirm_;
    QLabel* message_;
    QPushButton* ok_;
};

} // namespace gui
