/*
 * Holds one installed pump, together with the thread that installed it, under a mutex, plus an
 * atomic closing flag that any thread may set or read.
 */
#include "platform/MessagePump.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace platform {
namespace {

std::mutex pumpMutex;
std::function<void()> pumpFunction;
std::thread::id pumpThread;
std::atomic<bool> closing{false};

} // namespace

void SetMessagePump(std::function<void()> pump) {
    std::lock_guard<std::mutex> lock(pumpMutex);
    pumpFunction = std::move(pump);
    pumpThread = std::this_thread::get_id();
}

void ProcessPendingMessages() {
    std::function<void()> pump;
    {
        std::lock_guard<std::mutex> lock(pumpMutex);
        if (!pumpFunction || pumpThread != std::this_thread::get_id())
            return;
        // The pump is copied under the lock and called outside it, so a pump that itself calls
        // SetMessagePump cannot deadlock on the non-recursive mutex.
        pump = pumpFunction;
    }
    pump();
}

void SetApplicationClosing(bool value) {
    closing = value;
}

bool ApplicationClosing() {
    return closing;
}

} // namespace platform
