/*
 * Builds the address-change notice once in the constructor: two read-only fields for the previous
 * and current address, a bold red warning, three advice lines and an acknowledge button.
 * SetAddresses fills the two fields afterwards and may be called again while the dialog is open.
 */
#include "gui/deploy/TdlgIPAddrChangeNotify.h"

#include "core/deploy/TKV_IPAddrChangeMgr.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

namespace t = core::address_notice_texts;

TdlgIPAddrChangeNotify::TdlgIPAddrChangeNotify(QWidget* owner) : QDialog(owner) {
    setObjectName("TdlgIPAddrChangeNotify");
    // Closing deletes the dialog, so a holder keeps a QPointer, as TUI_Status does with notice_,
    // which turns null once the dialog is gone.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(QString::fromUtf8(t::kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    lastIp_ = new QLineEdit(this);
    lastIp_->setObjectName("ed_LastIP");
    lastIp_->setReadOnly(true);
    newIp_ = new QLineEdit(this);
    newIp_->setObjectName("ed_NewIP");
    newIp_->setReadOnly(true);
    form->addRow(QString::fromUtf8(t::kLastIpLabel), lastIp_);
    form->addRow(QString::fromUtf8(t::kNewIpLabel), newIp_);
    layout->addLayout(form);
    auto* warning = new QLabel(QString::fromUtf8(t::kWarning), this);
    warning->setStyleSheet("color: #FF0000; font-weight: bold;");
    layout->addWidget(warning);
    // The three advice texts each get their own label, in the order listed here.
    for (const char* line : {t::kAdvice, t::kAdviceChangeConfig, t::kAdviceRestoreIp})
        layout->addWidget(new QLabel(QString::fromUtf8(line), this));
    auto* ok = new QPushButton(QString::fromUtf8(t::kAcknowledge), this);
    ok->setObjectName("btnOk");
    layout->addWidget(ok, 0, Qt::AlignRight);
    // Acknowledging only closes the dialog, and the delete-on-close attribute then frees it.
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
}

void TdlgIPAddrChangeNotify::SetAddresses(const QString& lastIp, const QString& newIp) {
    lastIp_->setText(lastIp);
    newIp_->setText(newIp);
}

} // namespace gui
