#pragma once
// The logic of the repair dialog TUI_Repair: its labels and timers, the worker that runs the repair
// routine, and how an outcome reaches the dialog. The widget shows View() and forwards its events.

#include "core/deploy/RepairRoutine.h"
#include "core/deploy/TExcuteProcThread.h"

#include <functional>
#include <memory>
#include <string>

namespace core {

struct RepairView {
    std::string label1; // the wait text
    bool label1Visible = false;
    std::string label2; // the outcome
    bool label2Visible = false;
    bool timer1Enabled = false;  // 500 ms, starts the work
    bool timeoutEnabled = false; // 30000 ms
    bool closed = false;
};

class RepairController {
public:
    // Hands a function to the dialog's thread (the GUI queues it; tests may run it later or at once).
    using Post = std::function<void(std::function<void()>)>;
    // Runs on the worker thread; must own everything it uses, since the dialog may close before it ends.
    using Work = std::function<RepairOutcome()>;

    static constexpr int kTimer1Ms = 500;
    static constexpr int kTimeoutMs = 30000;

    RepairController(std::string button, std::string waitText, std::string initialLabel2, Work work,
                     Post post);
    ~RepairController();

    // The dialog is shown: Label2 hidden, the wait text in Label1, both timers on.
    void OnShow();
    // Timer1 fired: it turns itself off and the worker runs the repair.
    void OnTimer1();
    // Tmr_Timeout fired: Label2 gets the timeout text without being shown.
    void OnTimeout();
    // "取消": Timer1 off, Label2 hidden, the dialog closes.
    void OnCancel();
    // The dialog closes in any way: the repair is abandoned, no later outcome is shown.
    void OnClose();

    const RepairView& View() const { return view_; }
    const std::string& Button() const { return button_; }
    // Called when the controller wants the dialog closed (after a success).
    std::function<void()> closeDialog;

private:
    void Apply(const RepairOutcome& outcome);

    std::string button_;
    Work work_;
    Post post_;
    RepairView view_;
    std::shared_ptr<int> alive_; // expires with the controller or at close
    std::unique_ptr<TExcuteProcThread> worker_;
};

} // namespace core
