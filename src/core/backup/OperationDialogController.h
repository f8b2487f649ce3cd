#pragma once
// What the controllers of the backup and restore windows share: the progress part of the view, the
// continue step of an unfinished operation, the start of an operation, the refusal to close while one
// runs, the detaching on close and what each notification of the manager changes. Each controller
// adds its own choices, checks and questions.

#include "core/backup/BackupManagerBase.h"
#include "core/backup/NotifyTarget.h"

#include <functional>
#include <string>

namespace core {

class TIMRoot;

namespace cfg {
struct ConfigKey;
}

// The part of a window's view that both windows show alike.
struct OperationView {
    std::string sizeLine;
    bool sizeLineColoured = false; // drawn in the manager's size colour
    std::string path;
    std::string status;
    int progressMaximum = 100;
    int progress = 0;
    bool busyPicture = false;
    bool controlsEnabled = true; // the window's buttons and its choice of type
};

class OperationDialogController {
public:
    virtual ~OperationDialogController() = default;
    OperationDialogController(const OperationDialogController&) = delete;
    OperationDialogController& operator=(const OperationDialogController&) = delete;

    // Each showing of the window.
    virtual void OnShow() = 0;
    // The folder picked with "浏览" ("" when the picker was cancelled).
    virtual void Browse(const std::string& folder) = 0;
    // The start button. True when the operation was started.
    virtual bool Execute() = 0;

    // Where the folder picker starts: DBBackupPath when it exists, else "".
    std::string BrowseStart() const;
    // The window asks to close: refused with a warning while an operation runs.
    bool CanClose();
    // The window closed: the next operation needs a new calculation, no notification reaches it.
    void OnClose();
    // A notification of the manager arrived.
    void HandleNotification(int id);

    const OperationView& SharedView() const { return shared_; }
    // The time text of an operation started now ("yyyy-mm-dd hh:nn"); replaceable in tests.
    std::function<std::string()> now;

protected:
    // `shared` is the derived controller's view; it is only kept here, not read, while that one is
    // being built. `ids` are the manager's notifications.
    OperationDialogController(TIMRoot& root, NotifyTarget& target, BackupManagerBase& manager,
                              const ProgressIds& ids, OperationView& shared);

    // Forgets the manager's last calculation.
    virtual void DropCalculation() = 0;

    // The operation that did not finish (`done` reads 0) is continued from DBBackupPath: `setFolder`
    // hands the folder to the manager, `resume` continues. When that folder is gone, `goneText` is
    // shown and `done` is set to 1.
    void ContinueUnfinished(const cfg::ConfigKey& done, const char* goneText,
                            const std::function<void(const std::string&)>& setFolder,
                            const std::function<bool()>& resume);
    // The window is attached to the manager and `start` called; when it started, the controls are
    // disabled until the manager says the operation ended. True when it started.
    bool StartOperation(const std::function<bool()>& start);
    // The path field, trimmed, when it names a folder; otherwise the error is shown and "" returned.
    std::string ExistingPath();

    TIMRoot& root_;

private:
    NotifyTarget& target_;
    BackupManagerBase& manager_;
    ProgressIds ids_;
    OperationView& shared_;
};

// True when a setting such as BakDone reads as the integer 0.
bool ReadsAsZero(const std::string& text);

} // namespace core
