/*
 * Keeps the repair dialog's state in RepairView. OnShow arms both timers, OnTimer1 hands the Work
 * to a TExcuteProcThread worker, and the worker posts the outcome through Post back to Apply on
 * the dialog's thread. alive_ is a token: a weak copy travels with each posted outcome and lets
 * the outcome be dropped once the controller has closed or been destroyed.
 */
#include "core/deploy/RepairController.h"

namespace core {

RepairController::RepairController(std::string button, std::string waitText, std::string initialLabel2,
                                   Work work, Post post)
    : button_(std::move(button)), work_(std::move(work)), post_(std::move(post)),
      alive_(std::make_shared<int>(0)) {
    view_.label1 = std::move(waitText);
    view_.label1Visible = true;
    view_.label2 = std::move(initialLabel2);
}

RepairController::~RepairController() {
    // Cleared first so the OnClose below does not call back into the dialog.
    closeDialog = nullptr; // the dialog is going away already
    OnClose();
}

void RepairController::OnShow() {
    view_.label2Visible = false;
    view_.label1Visible = true;
    view_.timer1Enabled = true;
    view_.timeoutEnabled = true;
}

void RepairController::OnTimer1() {
    view_.timer1Enabled = false;
    if (view_.closed)
        return;
    if (!worker_)
        worker_ = std::make_unique<TExcuteProcThread>();
    std::weak_ptr<int> alive = alive_;
    // The worker's routine captures its own copies of the work and post functions rather than
    // reading the members.
    Work work = work_;
    Post post = post_;
    worker_->SetRoutine([alive, work, post, this] {
        RepairOutcome outcome = work();
        // Apply runs only while the token lives, so an outcome arriving after close or destruction
        // does nothing.
        post([alive, outcome, this] {
            if (!alive.expired())
                Apply(outcome);
        });
    });
    worker_->Signal();
}

void RepairController::OnTimeout() {
    view_.timeoutEnabled = false;
    view_.label2 = RepairTimeoutText(button_);
}

void RepairController::OnCancel() {
    view_.timer1Enabled = false;
    view_.label2Visible = false;
    OnClose();
}

void RepairController::OnClose() {
    if (view_.closed)
        return;
    view_.closed = true;
    view_.timer1Enabled = false;
    view_.timeoutEnabled = false;
    // Expiring the token makes any outcome still in flight skip Apply.
    alive_.reset();
    worker_.reset(); // an idle worker is joined, a busy one let go
    if (closeDialog)
        closeDialog();
}

void RepairController::Apply(const RepairOutcome& outcome) {
    if (view_.closed)
        return;
    view_.label1Visible = false;
    // ShowHeld keeps whatever Label2 already holds, the initial or the timeout text, and only
    // makes it visible.
    if (outcome.kind != RepairOutcome::Kind::ShowHeld)
        view_.label2 = outcome.text;
    view_.label2Visible = true;
    if (outcome.kind == RepairOutcome::Kind::Success)
        OnClose();
}

} // namespace core
