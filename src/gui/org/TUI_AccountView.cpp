/*
 * Shows the account notice as a stay-on-top dialog that deletes itself when closed and keeps its
 * owner disabled while it is open. Both ways out, closing the window and accepting through the
 * button, pass through Finish. Finish runs once: it hands the desktop folder to CloseAccountNotice
 * and enables the owner again.
 */
#include "gui/org/TUI_AccountView.h"

#include "core/org/AccountNotice.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace gui {

TUI_AccountView::TUI_AccountView(core::TIMRoot& root, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint), root_(root), owner_(owner) {
    setObjectName("TUI_AccountView");
    setWindowTitle(QStringLiteral("提示"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    bool first = true;
    for (const auto& line : core::AccountNoticeLines()) {
        auto* label = new QLabel(QString::fromStdString(line), this);
        // The first notice line is the heading: bold and three points larger than the others.
        if (first) {
            QFont f = label->font();
            f.setBold(true);
            f.setPointSize(f.pointSize() + 3);
            label->setFont(f);
            first = false;
        }
        layout->addWidget(label);
    }
    auto* ok = new QPushButton(QStringLiteral("我知道了"), this);
    ok->setObjectName("ok");
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    if (owner_)
        owner_->setEnabled(false);
    setEnabled(true);
}

QString TUI_AccountView::DesktopFolder() {
    QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        return QString();
    // Adds the '/' only when it is missing, e.g. "/x/Desktop" becomes "/x/Desktop/".
    return desktop.endsWith('/') ? desktop : desktop + '/';
}

void TUI_AccountView::Finish() {
    // finished_ keeps the notice from being saved twice when both done and closeEvent run for one
    // close.
    if (finished_)
        return;
    finished_ = true;
    core::CloseAccountNotice(root_, DesktopFolder().toStdString());
    if (owner_)
        owner_->setEnabled(true);
}

void TUI_AccountView::closeEvent(QCloseEvent* event) {
    Finish();
    QDialog::closeEvent(event);
}

void TUI_AccountView::done(int result) {
    Finish();
    QDialog::done(result);
}

} // namespace gui
