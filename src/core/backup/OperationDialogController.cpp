/*
 * Drives the parts of the backup and restore windows that both share, working on the derived
 * controller's view through a stored reference. An operation starts through StartOperation, which
 * attaches the window to the manager and disables the controls at once. After that, the manager's
 * notifications arrive in HandleNotification and copy its progress, status and size into the view
 * until "ended" enables the controls again. OnClose detaches the window and drops the calculation.
 */
#include "core/backup/OperationDialogController.h"

#include "core/app/TIMRoot.h"
#include "core/backup/BackupHistory.h"
#include "core/backup/BackupPageTexts.h"
#include "core/config/ConfigStore.h"
#include "core/util/TextUtil.h"
#include "platform/Files.h"

namespace core {

namespace t = backup_page_texts;

// "  00 " reads as zero; "", "0x" and "1" do not, so a missing setting never counts as unfinished.
bool ReadsAsZero(const std::string& text) {
    std::string_view trimmed = TrimBlanks(text);
    return !trimmed.empty() && trimmed.find_first_not_of('0') == std::string_view::npos;
}

// Only the reference to `shared` is kept here, because the derived view is not yet constructed
// when this constructor runs.
OperationDialogController::OperationDialogController(TIMRoot& root, NotifyTarget& target,
                                                     BackupManagerBase& manager, const ProgressIds& ids,
                                                     OperationView& shared)
    : now([] { return LocalTimeText("%Y-%m-%d %H:%M"); }), root_(root), target_(target), manager_(manager),
      ids_(ids), shared_(shared) {}

std::string OperationDialogController::BrowseStart() const {
    std::string folder = ReadConfig(cfg::DBBackupPath);
    return !folder.empty() && platform::DirectoryExists(folder) ? folder : std::string();
}

void OperationDialogController::ContinueUnfinished(const cfg::ConfigKey& done, const char* goneText,
                                                   const std::function<void(const std::string&)>& setFolder,
                                                   const std::function<bool()>& resume) {
    // Nothing is continued unless the setting reads as zero.
    if (!ReadsAsZero(ReadConfig(done)))
        return;
    std::string folder = ReadConfig(cfg::DBBackupPath);
    if (!folder.empty() && platform::DirectoryExists(folder)) {
        setFolder(folder);
        StartOperation(resume);
    } else {
        // Setting `done` to 1 marks the operation as finished, so later showings do not report the
        // missing folder again.
        root_.GetPrompter().Error(goneText);
        WriteConfig(done, "1");
    }
}

bool OperationDialogController::StartOperation(const std::function<bool()>& start) {
    // The target is attached before the start, so the worker's first notifications already reach
    // this window.
    manager_.SetNotifyTarget(&target_);
    if (!start())
        return false;
    // At once, not only when the worker's "started" arrives: a click queued before it must find the
    // controls disabled, or it would start a second worker beside the running one (or a calculation
    // would replace the list of the restore that just started).
    shared_.controlsEnabled = false;
    return true;
}

std::string OperationDialogController::ExistingPath() {
    std::string path(TrimBlanks(shared_.path));
    // A path made only of blanks is refused the same way as a folder that does not exist.
    if (path.empty() || !platform::DirectoryExists(path)) {
        root_.GetPrompter().Error(t::kBadPath);
        return std::string();
    }
    return path;
}

bool OperationDialogController::CanClose() {
    // The controls are disabled exactly while an operation runs, so their state decides whether
    // the window may close.
    if (shared_.controlsEnabled)
        return true;
    root_.GetPrompter().Warning(t::kBusy);
    return false;
}

void OperationDialogController::OnClose() {
    DropCalculation();
    // With no target, later notifications of the manager no longer reach a closed window.
    manager_.SetNotifyTarget(nullptr);
}

void OperationDialogController::HandleNotification(int id) {
    OperationView& v = shared_;
    // Each id is compared with the manager's own set; an id of another manager or an unknown one
    // changes nothing.
    if (id == ids_.maximum) {
        v.progressMaximum = manager_.ProgressMaximum();
    } else if (id == ids_.position) {
        v.progress = manager_.ProgressPosition();
    } else if (id == ids_.status) {
        v.status = manager_.StatusText();
    } else if (id == ids_.size) {
        v.sizeLine = manager_.SizeText();
        v.sizeLineColoured = true;
    } else if (id == ids_.busyOn) {
        v.busyPicture = true;
    } else if (id == ids_.busyOff) {
        v.busyPicture = false;
    } else if (id == ids_.ended) {
        v.controlsEnabled = true;
    } else if (id == ids_.started) {
        v.controlsEnabled = false;
    }
}

} // namespace core
