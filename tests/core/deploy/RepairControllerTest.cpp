/*
 * Tests for the repair dialog controller and its worker thread. PostQueue acts as the dialog's
 * thread: the controller's worker posts its outcome through the Post callback, and the test
 * applies it with RunNext. That lets each view change be checked before and after the outcome
 * arrives. The calls follow OnShow, then OnTimer1 to start the repair, optionally OnTimeout or
 * OnCancel, then the posted outcome.
 */
#include "core/deploy/RepairController.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <gtest/gtest.h>
#include <mutex>

using Kind = core::RepairOutcome::Kind;

namespace {

// The dialog's thread: what the worker posts waits here until the test runs it.
class PostQueue {
public:
    // The callback captures this, so the queue must outlive every controller using it. Posting
    // only stores the function and wakes a waiting RunNext.
    core::RepairController::Post Post() {
        return [this](std::function<void()> f) {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(f));
            posted_.notify_all();
        };
    }
    // Runs the next posted function, waiting for it.
    void RunNext() {
        std::unique_lock<std::mutex> lock(mutex_);
        posted_.wait(lock, [&] { return !queue_.empty(); });
        auto f = std::move(queue_.front());
        queue_.pop_front();
        // The lock is released before f runs, so f may post again without deadlocking on the same
        // mutex.
        lock.unlock();
        f();
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};

// Work that returns a fixed outcome at once, for tests that need no control over timing.
core::RepairController::Work Returning(core::RepairOutcome outcome) {
    return [outcome] { return outcome; };
}

} // namespace

TEST(RepairController, ShowingHidesTheOutcomeAndStartsBothTimers) {
    PostQueue posts;
    core::RepairController c("Btn_web", "WEB应用服务正在修复中，请稍候......", "initial", Returning({}),
                             posts.Post());
    c.OnShow();
    EXPECT_TRUE(c.View().label1Visible);
    EXPECT_EQ(c.View().label1, "WEB应用服务正在修复中，请稍候......");
    EXPECT_FALSE(c.View().label2Visible);
    EXPECT_EQ(c.View().label2, "initial");
    EXPECT_TRUE(c.View().timer1Enabled);
    EXPECT_TRUE(c.View().timeoutEnabled);
}

TEST(RepairController, SuccessShowsItsTextAndClosesTheDialog) {
    PostQueue posts;
    core::RepairController c("Btn_web", "wait", "initial",
                             Returning({Kind::Success, "服务修复成功了！您现在可以正常使用了"}),
                             posts.Post());
    int closed = 0;
    c.closeDialog = [&] { ++closed; };
    c.OnShow();
    c.OnTimer1();
    // OnTimer1 disables its timer, so the repair starts only once, before any outcome is posted.
    EXPECT_FALSE(c.View().timer1Enabled);
    posts.RunNext();
    EXPECT_FALSE(c.View().label1Visible);
    EXPECT_TRUE(c.View().label2Visible);
    EXPECT_EQ(c.View().label2, "服务修复成功了！您现在可以正常使用了");
    EXPECT_TRUE(c.View().closed);
    EXPECT_EQ(closed, 1);
}

TEST(RepairController, FailureStaysOpen) {
    PostQueue posts;
    core::RepairController c("Btn_web", "wait", "initial", Returning({Kind::Failure, "修复失败！"}),
                             posts.Post());
    c.OnShow();
    c.OnTimer1();
    posts.RunNext();
    EXPECT_EQ(c.View().label2, "修复失败！");
    EXPECT_TRUE(c.View().label2Visible);
    EXPECT_FALSE(c.View().closed);
}

TEST(RepairController, TheTimeoutTextAppearsWhenALaterOutcomeShowsTheHeldText) {
    PostQueue posts;
    core::RepairController c("Btn_wjg", "wait", "initial", Returning({Kind::ShowHeld, ""}), posts.Post());
    c.OnShow();
    c.OnTimer1();
    // The timeout stores its text without showing it; only the later ShowHeld outcome makes the
    // label visible.
    c.OnTimeout();
    EXPECT_FALSE(c.View().timeoutEnabled);
    EXPECT_FALSE(c.View().label2Visible); // set, not shown
    posts.RunNext();
    EXPECT_TRUE(c.View().label2Visible);
    EXPECT_EQ(c.View().label2, "连接超时，服务修复失败！请检测此服务的配置是否正常，数据库是否已经启动？");
}

TEST(RepairController, ClosingAbandonsTheRepairWithoutWaitingForTheWorker) {
    PostQueue posts;
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> finished{false};
    // started proves the worker has entered the routine. It then blocks on released until the test
    // lets it go, so the controller is destroyed while the routine is still busy.
    auto c = std::make_unique<core::RepairController>(
        "Btn_sys", "wait", "initial",
        [&started, released, &finished] {
            started.set_value();
            released.wait(); // a repair still busy when the dialog closes
            finished = true;
            return core::RepairOutcome{Kind::Success, "done"};
        },
        posts.Post());
    c->OnShow();
    c->OnTimer1();
    started.get_future().wait();
    c->OnCancel();
    EXPECT_TRUE(c->View().closed);
    EXPECT_FALSE(c->View().label2Visible);
    // Destruction must not join the busy worker; reset would otherwise block forever, because
    // release is only set afterwards.
    c.reset(); // returns although the worker is still inside the routine
    EXPECT_FALSE(finished);
    release.set_value();
    // The outcome is still posted once the routine finishes, and running it must not touch the
    // destroyed controller.
    posts.RunNext(); // the late outcome reaches no dialog
    EXPECT_TRUE(finished);
}

TEST(TExcuteProcThread, RunsTheRoutineOncePerSignal) {
    std::mutex m;
    std::condition_variable cv;
    int runs = 0;
    {
        core::TExcuteProcThread worker;
        worker.SetRoutine([&] {
            std::lock_guard<std::mutex> lock(m);
            ++runs;
            cv.notify_all();
        });
        // Each round waits for runs to reach i before signalling again, so every signal is counted
        // separately and never merged with the next. Leaving the block destroys the worker, which
        // must then stop its thread.
        for (int i = 1; i <= 3; ++i) {
            worker.Signal();
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return runs == i; });
        }
    }
    EXPECT_EQ(runs, 3);
}
