#pragma once
// Opening a web address, a folder or a file with the desktop's own handler (xdg-open).

#include <string>

namespace platform {

// Hands the target to xdg-open as its only argument, detached (no shell). A relative file or folder
// is made absolute. False for an empty target, one that starts with '-', or when xdg-open cannot be
// started.
bool OpenWithDesktop(const std::string& target);

} // namespace platform
