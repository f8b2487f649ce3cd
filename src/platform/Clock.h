#pragma once
// Time as the service waits see it: the current time and sleeping, replaceable in tests.

#include <chrono>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point Now() const = 0;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

// The real clock of the machine.
Clock& SystemClock();

} // namespace platform
