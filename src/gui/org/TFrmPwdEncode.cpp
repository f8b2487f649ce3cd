/*
 * Shows the MD5 state of the users' passwords as the title and colour of a group box, with buttons
 * to reset, encrypt or decrypt. The buttons call the PasswordEncodeController, and its changed
 * callback brings the page up to date through ShowState. Each showing calls OnShow.
 */
#include "gui/org/TFrmPwdEncode.h"

#include <QColor>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

namespace t = core::pwdencode_texts;

TFrmPwdEncode::TFrmPwdEncode(core::TIMRoot& root, QWidget* parent) : QWidget(parent), controller_(root) {
    setObjectName("TFrmPwdEncode");
    setWindowTitle(QString::fromUtf8(t::kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QString::fromUtf8(t::kHeader), this);
    header->setObjectName("lblHeader");
    header->setWordWrap(true);
    layout->addWidget(header);

    group_ = new QGroupBox(this);
    group_->setObjectName("grpMD5");
    auto* inner = new QVBoxLayout(group_);
    auto* note = new QLabel(QString::fromUtf8(t::kNote), group_);
    note->setObjectName("lblNote");
    note->setWordWrap(true);
    inner->addWidget(note);
    auto* buttons = new QHBoxLayout();
    reset_ = new QPushButton(QString::fromUtf8(t::kResetButton), group_);
    reset_->setObjectName("btnResetPwd");
    encrypt_ = new QPushButton(QString::fromUtf8(t::kEncryptButton), group_);
    encrypt_->setObjectName("btnEncrypt");
    decrypt_ = new QPushButton(QString::fromUtf8(t::kDecryptButton), group_);
    decrypt_->setObjectName("btnDecrypt");
    buttons->addWidget(reset_);
    buttons->addWidget(encrypt_);
    buttons->addWidget(decrypt_);
    buttons->addStretch(1);
    inner->addLayout(buttons);
    layout->addWidget(group_);
    layout->addStretch(1);

    // While the group is disabled, pending events except user input are processed, so the new
    // state is painted before the long operation continues.
    controller_.changed = [this] {
        ShowState();
        // The page repaints before the passwords change.
        if (!controller_.GroupEnabled())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    connect(reset_, &QPushButton::clicked, this, [this] { controller_.ResetPasswords(); });
    connect(encrypt_, &QPushButton::clicked, this, [this] { controller_.Encrypt(); });
    connect(decrypt_, &QPushButton::clicked, this, [this] { controller_.Decrypt(); });
    // The state is shown once at construction, before anything has been loaded.
    ShowState();
}

// OnShow runs on every showing, not only the first one.
void TFrmPwdEncode::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    controller_.OnShow();
}

void TFrmPwdEncode::ShowState() {
    group_->setTitle(QString::fromStdString(controller_.StateCaption()));
    // The state colour is read as a QRgb and written as a colour name (#rrggbb) into the title's
    // style sheet.
    group_->setStyleSheet(QStringLiteral("QGroupBox::title { color: %1; }")
                              .arg(QColor(QRgb(controller_.StateColour())).name()));
    group_->setEnabled(controller_.GroupEnabled());
    reset_->setEnabled(controller_.ResetEnabled());
    encrypt_->setEnabled(controller_.EncryptEnabled());
    decrypt_->setEnabled(controller_.DecryptEnabled());
}

} // namespace gui
