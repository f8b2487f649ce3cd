#pragma once
// The hook through which long waits let the user interface paint, and the "application is closing" flag.

#include <functional>

namespace platform {

// Installs the function that processes the pending user-interface events. It is called only on the
// thread that installed it; calls from other threads do nothing. An empty function removes it.
void SetMessagePump(std::function<void()> pump);

// Runs the installed pump when called on its thread.
void ProcessPendingMessages();

// Set once the application has begun to close: script waits stop waiting.
void SetApplicationClosing(bool closing);
bool ApplicationClosing();

} // namespace platform
