#pragma once
// The workers of the backup and restore managers: a thread that runs three stages (begin, work, end)
// with 5 ms pauses between them, each stage's failure caught without stopping the later ones.

#include <atomic>
#include <functional>
#include <thread>

namespace core {

class TStagedThread {
public:
    using Stage = std::function<void()>;

    // Created idle (suspended) with its stages; Start runs them.
    TStagedThread(Stage begin, Stage work, Stage end);
    virtual ~TStagedThread();
    TStagedThread(const TStagedThread&) = delete;
    TStagedThread& operator=(const TStagedThread&) = delete;

    void Start();
    // Marks the stop request; the stages do not look at it and run to their end.
    void RequestStop() { stopRequested_ = true; }
    bool StopRequested() const { return stopRequested_; }
    // True once the last stage has returned (or when never started).
    bool Finished() const { return finished_; }
    // Waits for the stages to end.
    void Join();

private:
    void Run();

    Stage begin_;
    Stage work_;
    Stage end_;
    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> finished_{true};
};

// The backup worker, the calculation worker (backup and restore side) and the restore worker.
class TDataBackupThread final : public TStagedThread {
    using TStagedThread::TStagedThread;
};
class TCalculateThread final : public TStagedThread {
    using TStagedThread::TStagedThread;
};
class TDataRestoreThread final : public TStagedThread {
    using TStagedThread::TStagedThread;
};

} // namespace core
