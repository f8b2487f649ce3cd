/*
 * Builds the change-password dialog and limits its three fields to typed letters and digits.
 * MakeField creates each field with this dialog as its event filter, and the filter drops
 * shortcuts, pasting and any character the controller rejects. Return moves from the old field to
 * the new one and then to the confirm field, where it submits, just as "确定" does. Submit passes
 * the three texts to the password controller. On success the dialog accepts; otherwise it shows
 * the controller's message in red and focuses the field the controller names, selecting its text
 * when asked.
 */
#include "gui/org/TUI_ModifyAdminPsw.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

TUI_ModifyAdminPsw::TUI_ModifyAdminPsw(core::TIMRoot& root, QWidget* parent)
    : QDialog(parent), controller_(root) {
    setObjectName("TUI_ModifyAdminPsw");
    setWindowTitle(QStringLiteral("修改密码"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("注：密码只能为字母或数字，区分大小写。"), this));
    auto* account = new QLabel(QString::fromStdString(controller_.AccountLine()), this);
    account->setObjectName("account");
    layout->addWidget(account);
    auto* form = new QFormLayout();
    old_ = MakeField("old");
    new_ = MakeField("new");
    confirm_ = MakeField("confirm");
    form->addRow(QStringLiteral("输入旧密码："), old_);
    form->addRow(QStringLiteral("输入新密码："), new_);
    form->addRow(QStringLiteral("确认新密码："), confirm_);
    layout->addLayout(form);
    message_ = new QLabel(this);
    message_->setObjectName("message");
    layout->addWidget(message_);
    auto* buttons = new QHBoxLayout();
    ok_ = new QPushButton(QStringLiteral("确定"), this);
    ok_->setObjectName("ok");
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    // With neither button auto-default, Return in a field goes to the returnPressed chain and
    // presses no button.
    ok_->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(old_, &QLineEdit::returnPressed, new_, qOverload<>(&QWidget::setFocus));
    connect(new_, &QLineEdit::returnPressed, confirm_, qOverload<>(&QWidget::setFocus));
    connect(confirm_, &QLineEdit::returnPressed, this, &TUI_ModifyAdminPsw::Submit);
    connect(ok_, &QPushButton::clicked, this, &TUI_ModifyAdminPsw::Submit);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* TUI_ModifyAdminPsw::MakeField(const QString& name) {
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    // Password fields have no context menu and take no drops, so text can reach them only through
    // the keys the filter lets through.
    field->setMaxLength(16);
    field->setEchoMode(QLineEdit::Password);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setAcceptDrops(false);
    field->installEventFilter(this);
    // Any change to a field clears the last error message.
    connect(field, &QLineEdit::textChanged, this, [this] { message_->clear(); });
    return field;
}

bool TUI_ModifyAdminPsw::eventFilter(QObject* watched, QEvent* event) {
    // A refused key is stopped both at the shortcut check and as a key press, so it neither
    // triggers a shortcut nor reaches the field.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool allowed;
        switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            allowed = true;
            break;
        case Qt::Key_Insert: // Shift+Insert pastes
            allowed = false;
            break;
        default:
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                allowed = false; // copy, cut, paste and the other shortcuts do nothing here
            else if (key->text().isEmpty())
                allowed = true; // moving the cursor
            else
                allowed = key->text().size() == 1 &&
                          core::PasswordDialogController::AcceptsCharacter(key->text().at(0).unicode());
        }
        if (!allowed) {
            // Accepting the event and returning true ends it here.
            event->accept();
            return true;
        }
    }
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
        return true; // the selection paste of X11
    return QDialog::eventFilter(watched, event);
}

void TUI_ModifyAdminPsw::Submit() {
    bool changed = controller_.Submit(old_->text().toStdString(), new_->text().toStdString(),
                                      confirm_->text().toStdString());
    if (changed) {
        accept();
        return;
    }
    message_->setStyleSheet(QStringLiteral("color: red;"));
    message_->setText(QString::fromStdString(controller_.message));
    // A focus value other than the three fields leaves the focus where it is.
    QLineEdit* field = controller_.focus == core::PasswordField::Old       ? old_
                       : controller_.focus == core::PasswordField::New     ? new_
                       : controller_.focus == core::PasswordField::Confirm ? confirm_
                                                                           : nullptr;
    if (field) {
        field->setFocus();
        if (controller_.selectAll)
            field->selectAll();
    }
}

} // namespace gui
