#pragma once
// The console's run after the single-instance check: root, launch decision, main window, loop.

class QApplication;

namespace gui {

// Prepares the root, runs the launch decision and, when allowed, the main window until it closes.
int RunConsole(QApplication& app);

} // namespace gui
