/*
 * Backs SystemClock with a single static RealClock that reads the system clock and puts the
 * calling thread to sleep.
 */
#include "platform/Clock.h"

#include <thread>

namespace platform {
namespace {

class RealClock final : public Clock {
public:
    std::chrono::system_clock::time_point Now() const override { return std::chrono::system_clock::now(); }
    void Sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

} // namespace

Clock& SystemClock() {
    static RealClock clock;
    return clock;
}

} // namespace platform
