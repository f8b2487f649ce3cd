#pragma once
// The console's run after the single-instance check: root, launch decision, main window, loop.

#include "gui/app/PageRegistry.h"

#include <memory>

class QApplication;

namespace core {
class TIMRoot;
}

namespace gui {

class GuiRootUi;
class TFrmNimbraCfgMain;

// The console once the launch was allowed: the main window and its page host over the root. When the
// main window has closed, the pages and tool windows are released first (the backup and restore
// windows still reach the root's managers while they go), then the root.
class ConsoleSession {
public:
    ConsoleSession(std::unique_ptr<core::TIMRoot> root, PageRegistry registry);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    TFrmNimbraCfgMain& Window() { return *window_; }
    // Both empty once the main window has closed.
    core::TIMRoot* Root() const { return root_.get(); }
    GuiRootUi* Ui() const { return ui_.get(); }

private:
    void Release();

    std::unique_ptr<core::TIMRoot> root_;
    std::unique_ptr<TFrmNimbraCfgMain> window_;
    std::unique_ptr<GuiRootUi> ui_;
};

// Prepares the root, runs the launch decision and, when allowed, the main window until it closes.
int RunConsole(QApplication& app);

} // namespace gui
