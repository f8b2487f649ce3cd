#pragma once
// An event-driven worker thread: each time it is signalled it runs the routine it was handed, once.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace core {

class TExcuteProcThread {
public:
    using Routine = std::function<void()>;

    // The thread starts at once and waits for its event.
    TExcuteProcThread();
    // Tells the thread to end. A thread that is idle is joined; one still inside its routine is let go
    // (it ends by itself when the routine returns), so that the owner never waits for it.
    ~TExcuteProcThread();
    TExcuteProcThread(const TExcuteProcThread&) = delete;
    TExcuteProcThread& operator=(const TExcuteProcThread&) = delete;

    // Hands over the routine (with whatever argument it has bound) to run at the next signal.
    void SetRoutine(Routine routine);
    // Sets the automatic-reset event: the routine runs once.
    void Signal();

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        bool signalled = false; // the event
        bool ending = false;
        bool running = false;
        Routine routine;
    };
    static void Body(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

} // namespace core
