#pragma once
// Helpers of the platform tests: a clock that runs faster than real time, waiting for a condition,
// the demo service program, free ports, loopback listeners.

#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace platformtest {

// Each Sleep advances the clock by the full duration but really sleeps only a slice of it, so that
// real processes make progress while a 30-second wait takes a few seconds.
class FastClock final : public platform::Clock {
public:
    explicit FastClock(std::chrono::milliseconds realSlice = std::chrono::milliseconds(50))
        : slice_(realSlice) {}
    std::chrono::system_clock::time_point Now() const override { return start_ + advanced_.load(); }
    void Sleep(std::chrono::milliseconds duration) override {
        advanced_ = advanced_.load() + duration;
        ++sleeps_;
        std::this_thread::sleep_for(slice_);
    }
    void Advance(std::chrono::milliseconds duration) { advanced_ = advanced_.load() + duration; }
    int Sleeps() const { return sleeps_; }

private:
    std::chrono::system_clock::time_point start_ = std::chrono::system_clock::now();
    std::atomic<std::chrono::milliseconds> advanced_{std::chrono::milliseconds(0)};
    std::atomic<int> sleeps_{0};
    std::chrono::milliseconds slice_;
};

// Polls the condition every 20 ms until it holds or a generous real-time bound has passed.
inline bool Eventually(const std::function<bool()>& condition,
                       std::chrono::seconds bound = std::chrono::seconds(60)) {
    auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

// The demo service program built with the project.
inline std::string DemoServiceProgram() {
    return std::string(IMCFG_BINARY_DIR) + "/tools/demo-service/imcfg-demo-service";
}

// A TCP port on 127.0.0.1 that nothing listens on right now (the kernel picks it).
int FreePort();

// A listening socket on 127.0.0.1 at a kernel-chosen port, closed at destruction.
class Listener {
public:
    Listener();
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace platformtest
