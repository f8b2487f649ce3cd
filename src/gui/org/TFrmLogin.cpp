/*
 * Signs the user in through a LoginDialogController. Submit passes the login name and password to
 * the controller, shows its message in green for progress and red otherwise, accepts the dialog on
 * success, and on failure moves focus to the field the controller names.
 */
#include "gui/org/TFrmLogin.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

TFrmLogin::TFrmLogin(core::TIMRoot& root, QWidget* parent) : QDialog(parent), controller_(root) {
    setObjectName("TFrmLogin");
    setWindowTitle(QStringLiteral("用户登录"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    loginName_ = new QLineEdit(this);
    loginName_->setObjectName("loginName");
    password_ = new QLineEdit(this);
    password_->setObjectName("password");
    // The password accepts at most 16 characters.
    password_->setMaxLength(16);
    password_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("登录名："), loginName_);
    form->addRow(QStringLiteral("登录密码："), password_);
    layout->addLayout(form);
    message_ = new QLabel(this);
    message_->setObjectName("message");
    layout->addWidget(message_);
    auto* buttons = new QHBoxLayout();
    login_ = new QPushButton(QStringLiteral("登录"), this);
    login_->setObjectName("login");
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    // With auto-default turned off, Enter in a field does not also click a button. Enter is
    // already connected to moving focus or to Submit.
    login_->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(login_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The dialog is fixed at its natural size, but at least 320 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));

    connect(loginName_, &QLineEdit::returnPressed, password_, qOverload<>(&QWidget::setFocus));
    connect(password_, &QLineEdit::returnPressed, this, &TFrmLogin::Submit);
    connect(login_, &QPushButton::clicked, this, &TFrmLogin::Submit);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Editing either field clears the last message.
    connect(loginName_, &QLineEdit::textChanged, message_, &QLabel::clear);
    connect(password_, &QLineEdit::textChanged, message_, &QLabel::clear);
}

void TFrmLogin::ShowMessage() {
    // Only MessageColour::Progress is shown in green; every other colour is shown in red.
    const char* colour = controller_.colour == core::MessageColour::Progress ? "green" : "red";
    message_->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    message_->setText(QString::fromStdString(controller_.message));
}

void TFrmLogin::Submit() {
    std::string name = loginName_->text().toStdString();
    std::string pass = password_->text().toStdString();
    // When CheckFilled accepts the input, its progress message is painted before Submit runs. User
    // input events are excluded from that processing.
    if (controller_.CheckFilled(name, pass)) {
        ShowMessage();
        message_->repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (controller_.Submit(name, pass)) {
        message_->clear();
        accept();
        return;
    }
    ShowMessage();
    if (controller_.focus == core::LoginField::LoginName)
        loginName_->setFocus();
    else if (controller_.focus == core::LoginField::Password)
        password_->setFocus();
}

} // namespace gui
