/*
 * Edits one server address through an AddressChangeController that runs on the dialog's own
 * service objects. The title, field label and starting address are set once from the controller's
 * view. After that, ShowView only refreshes the tip and the button states, and clears the field
 * when the view's address is empty. The button and the Enter key share one save handler. The
 * dialog is accepted when the controller reports it closed, or at once after the public address is
 * cleared.
 */
#include "gui/deploy/TUI_Config.h"

#include "core/app/TIMRoot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

namespace t = core::address_texts;

TUI_Config::TUI_Config(core::TIMRoot& root, const core::AddressButton& button, QWidget* parent)
    : QDialog(parent) {
    setObjectName("TUI_Config");
    EnsureMessagePump();
    // services_ is declared before controller_, so the service control passed here already exists.
    controller_ = std::make_unique<core::AddressChangeController>(
        button, root.GetPrompter(), services_.control, root.Db(), core::DefaultAddressProbes(),
        [&root] { root.RefreshPublicAddressFlag(); });
    controller_->changed = [this] {
        ShowView();
        // Lets the dialog repaint while a save is still running; clicks and keys wait until the
        // save returns.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    auto* layout = new QVBoxLayout(this);
    tip_ = new QLabel(this);
    tip_->setObjectName("lblTip");
    layout->addWidget(tip_);
    auto* line = new QHBoxLayout();
    fieldLabel_ = new QLabel(this);
    field_ = new QLineEdit(this);
    field_->setObjectName("IpEdt");
    field_->setMaxLength(core::AddressChangeController::kMaxLength);
    line->addWidget(fieldLabel_);
    line->addWidget(field_, 1);
    layout->addLayout(line);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    clear_ = new QPushButton(QString::fromUtf8(t::kClearCaption), this);
    clear_->setObjectName("btnClear");
    save_ = new QPushButton(QString::fromUtf8(t::kSaveCaption), this);
    save_->setObjectName("btnSave");
    // Without auto-default, Enter in the field only fires returnPressed and does not also click a
    // button.
    save_->setAutoDefault(false);
    clear_->setAutoDefault(false);
    buttons->addWidget(clear_);
    buttons->addWidget(save_);
    layout->addLayout(buttons);

    const core::AddressDialogView& v = controller_->View();
    setWindowTitle(QString::fromStdString(v.caption));
    fieldLabel_->setText(QString::fromStdString(v.fieldLabel));
    field_->setText(QString::fromStdString(v.address));
    ShowView();

    auto save = [this] {
        // returnPressed bypasses the disabled button, so the save state is checked here too.
        if (!save_->isEnabled())
            return;
        controller_->Save(field_->text().toStdString());
        ShowView();
        if (controller_->View().closed)
            accept();
        else if (controller_->View().address.empty())
            field_->setFocus();
    };
    connect(save_, &QPushButton::clicked, this, save);
    connect(field_, &QLineEdit::returnPressed, this, save);
    connect(clear_, &QPushButton::clicked, this, [this] {
        controller_->ClearPublicAddress();
        accept();
    });
}

void TUI_Config::ShowView() {
    const core::AddressDialogView& v = controller_->View();
    tip_->setText(QString::fromStdString(v.tip));
    if (v.address.empty())
        field_->clear();
    save_->setEnabled(v.saveEnabled);
    clear_->setVisible(v.clearVisible);
}

} // namespace gui
