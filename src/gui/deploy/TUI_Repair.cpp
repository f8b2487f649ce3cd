/*
 * Builds a dialog around a RepairController that repairs the row of one named button on a worker
 * and shows the controller's view in two labels. The worker's results come back through a queued
 * call on the application object; ShowView then copies the view's texts and visibility onto the
 * labels and starts or stops the two single-shot timers as the view asks. Showing the dialog
 * starts the repair through OnShow. The timers, the cancel button and closing feed the controller,
 * and each handler except closing repaints with ShowView. When the button has no wait text, no
 * controller exists and the dialog holds only its widgets.
 */
#include "gui/deploy/TUI_Repair.h"

#include "core/app/TIMRoot.h"
#include "core/config/ConfigStore.h"
#include "gui/deploy/DeployServices.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace gui {

TUI_Repair::TUI_Repair(core::TIMRoot& root, const std::string& button, QWidget* parent) : QDialog(parent) {
    setObjectName("TUI_Repair");
    setWindowTitle(QString::fromUtf8(core::repair_texts::kCaption));
    auto waitText = core::RepairWaitText(button);
    auto* layout = new QVBoxLayout(this);
    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    label2_ = new QLabel(this);
    label2_->setObjectName("Label2");
    label2_->setWordWrap(true);
    layout->addWidget(label1_);
    layout->addWidget(label2_);
    auto* cancel = new QPushButton(QString::fromUtf8(core::repair_texts::kCancel), this);
    cancel->setObjectName("btnCancel");
    layout->addWidget(cancel, 0, Qt::AlignRight);
    // The widgets are built before this return, so a dialog for an unknown row still has its
    // labels and cancel button. controller_ stays null, which Valid() reports and which showEvent
    // and the destructor check.
    if (!waitText)
        return;

    const std::string hotline = core::ReadConfig(core::cfg::VendorHotline);
    const std::string failure = core::RepairFailureText(hotline, &root.Branding());
    // The worker owns its service operations: the dialog may close before the repair ends.
    core::RepairController::Work work = [failure, button] {
        DeployServices services;
        return core::RepairRoutine(services.groups, failure).Run(button);
    };
    // The worker's results go to the application object: the dialog may be destroyed at any moment
    // while the worker runs, so only the interface thread asks whether it still exists.
    QPointer<TUI_Repair> self(this);
    // self is checked a second time after f() because f may close or destroy the dialog. ShowView
    // runs only when the dialog and its controller still exist.
    core::RepairController::Post post = [self](std::function<void()> f) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, f = std::move(f)] {
                if (!self)
                    return;
                f();
                if (self && self->controller_)
                    self->ShowView();
            },
            Qt::QueuedConnection);
    };
    controller_ = std::make_unique<core::RepairController>(button, *waitText,
                                                           core::RepairInitialText(hotline), work, post);
    // This captures the raw this pointer, and accept() runs only while the dialog is visible, so a
    // close request for a hidden dialog does nothing.
    controller_->closeDialog = [this] {
        if (isVisible())
            accept();
    };

    timer1_.setSingleShot(true);
    timer1_.setInterval(core::RepairController::kTimer1Ms);
    timeout_.setSingleShot(true);
    timeout_.setInterval(core::RepairController::kTimeoutMs);
    // The timers are only configured here; ShowView starts them when the controller's view enables
    // them.
    connect(&timer1_, &QTimer::timeout, this, [this] {
        controller_->OnTimer1();
        ShowView();
    });
    connect(&timeout_, &QTimer::timeout, this, [this] {
        controller_->OnTimeout();
        ShowView();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        controller_->OnCancel();
        reject();
    });
    // finished fires for accept and reject alike, so the cancel button leads to OnCancel followed
    // by OnClose.
    connect(this, &QDialog::finished, this, [this] { controller_->OnClose(); });
}

// The destructor calls OnClose again whenever a controller exists, including when the dialog is
// destroyed without being finished.
TUI_Repair::~TUI_Repair() {
    if (controller_)
        controller_->OnClose();
}

void TUI_Repair::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Coming back from the task bar is no new showing: the outcome stays and the repair is not run again.
    if (!controller_ || event->spontaneous())
        return;
    controller_->OnShow();
    ShowView();
}

void TUI_Repair::ShowView() {
    const core::RepairView& v = controller_->View();
    label1_->setText(QString::fromStdString(v.label1));
    label1_->setVisible(v.label1Visible);
    label2_->setText(QString::fromStdString(v.label2));
    label2_->setVisible(v.label2Visible);
    // A timer that is already running is not restarted, so repeated ShowView calls do not push its
    // firing back.
    if (v.timer1Enabled && !timer1_.isActive())
        timer1_.start();
    if (!v.timer1Enabled)
        timer1_.stop();
    if (v.timeoutEnabled && !timeout_.isActive())
        timeout_.start();
    if (!v.timeoutEnabled)
        timeout_.stop();
}

} // namespace gui
