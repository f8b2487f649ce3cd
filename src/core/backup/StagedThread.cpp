/*
 * Runs a worker's begin, work and end stages one after another on a single std::thread, swallowing
 * each stage's exceptions. `finished_` turns true only after the end stage, and the destructor
 * joins, so destroying the object waits for the stages to return.
 */
#include "core/backup/StagedThread.h"

#include <chrono>

namespace core {
namespace {

void RunStage(const TStagedThread::Stage& stage) {
    try {
        if (stage)
            stage();
    } catch (...) {
        // A failing stage does not keep the later stages from running.
    }
    // The pause happens even for an empty stage.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace

TStagedThread::TStagedThread(Stage begin, Stage work, Stage end)
    : begin_(std::move(begin)), work_(std::move(work)), end_(std::move(end)) {}

TStagedThread::~TStagedThread() {
    Join();
}

void TStagedThread::Start() {
    // A thread that ended but was not joined still counts as joinable, so a new start needs Join
    // first.
    if (thread_.joinable())
        return;
    finished_ = false;
    thread_ = std::thread([this] { Run(); });
}

void TStagedThread::Join() {
    // A stage that calls Join on its own thread is not made to wait for itself, which would fail.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void TStagedThread::Run() {
    RunStage(begin_);
    RunStage(work_);
    RunStage(end_);
    finished_ = true;
}

} // namespace core
