/*
 * A worker thread that waits on a condition variable and runs the current routine once per signal.
 * The mutex-guarded Shared block is owned by both the object and the thread body through a
 * shared_ptr, so a detached body keeps its state after the object is gone.
 */
#include "core/deploy/TExcuteProcThread.h"

namespace core {

TExcuteProcThread::TExcuteProcThread() : shared_(std::make_shared<Shared>()) {
    thread_ = std::thread(&TExcuteProcThread::Body, shared_);
}

TExcuteProcThread::~TExcuteProcThread() {
    bool busy;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->ending = true;
        busy = shared_->running;
    }
    shared_->wake.notify_all();
    // Joining during a routine would block the owner until the routine returns. Detached, the body
    // sees ending on its next wait and exits.
    if (busy)
        thread_.detach(); // the body holds its own reference to the shared state
    else
        thread_.join();
}

void TExcuteProcThread::SetRoutine(Routine routine) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->routine = std::move(routine);
}

void TExcuteProcThread::Signal() {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->signalled = true;
    }
    shared_->wake.notify_all();
}

void TExcuteProcThread::Body(std::shared_ptr<Shared> shared) {
    std::unique_lock<std::mutex> lock(shared->mutex);
    for (;;) {
        shared->wake.wait(lock, [&] { return shared->signalled || shared->ending; });
        if (shared->ending)
            return;
        // Signals that arrive during a run set the flag again, so at most one more run follows,
        // however many arrived.
        shared->signalled = false; // automatic reset
        // The routine is copied under the lock, so SetRoutine may replace it during a run; the
        // replacement runs at the next signal.
        Routine routine = shared->routine;
        shared->running = true;
        lock.unlock();
        try {
            if (routine)
                routine();
        } catch (...) {
        }
        lock.lock();
        shared->running = false;
    }
}

} // namespace core
