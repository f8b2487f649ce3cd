#include "core/backup/RestoreDialogController.h"

#include "core/app/TIMRoot.h"
#include "core/backup/BackupDescriptor.h"
#include "core/backup/BackupDialogController.h"
#include "core/backup/BackupHistory.h"
#include "core/backup/BackupPageTexts.h"
#include "core/config/ConfigStore.h"
#include "core/util/TextUtil.h"
#include "platform/Files.h"

namespace core {

namespace t = backup_page_texts;

RestoreDialogController::RestoreDialogController(TIMRoot& root, NotifyTarget& target)
    : now([] { return LocalTimeText("%Y-%m-%d %H:%M"); }), root_(root), target_(target) {
    view_.sizeLine = t::kSizeHint;
}

RestoreDialogController::~RestoreDialogController() {
    OnClose();
}

TDataRestoreMgr& RestoreDialogController::Manager() const {
    return root_.RestoreManager();
}

void RestoreDialogController::OnShow() {
    view_.path = ReadConfig(cfg::DBBackupPath);
    if (!ReadsAsZero(ReadConfig(cfg::ResDone)))
        return;
    if (!view_.path.empty() && platform::DirectoryExists(view_.path)) {
        Manager().SetChosenFolder(view_.path);
        Manager().SetNotifyTarget(&target_);
        if (Manager().ContinueRestore())
            Busy();
    } else {
        root_.GetPrompter().Error(t::kNoRestoreToContinue);
        WriteConfig(cfg::ResDone, "1");
    }
}

void RestoreDialogController::ChooseCopyType(int type) {
    if (type == 0 || type == 1)
        view_.copyType = type;
}

std::string RestoreDialogController::BrowseStart() const {
    std::string folder = ReadConfig(cfg::DBBackupPath);
    return !folder.empty() && platform::DirectoryExists(folder) ? folder : std::string();
}

void RestoreDialogController::Browse(const std::string& folder) {
    if (folder.empty())
        return;
    bool changed = !SameTextIgnoringCase(folder, view_.path);
    view_.path = folder;
    if (changed) {
        view_.sizeLine = t::kSizeHint;
        view_.sizeLineColoured = false;
        view_.progress = 0;
        Manager().ResetGrandTotal();
    }
}

bool RestoreDialogController::Calculate() {
    std::string path(TrimBlanks(view_.path));
    if (path.empty() || !platform::DirectoryExists(path)) {
        root_.GetPrompter().Error(t::kBadPath);
        return false;
    }
    if (!DescriptorExists(path)) {
        root_.GetPrompter().Error(t::kNoDescriptorInFolder);
        return false;
    }
    Manager().SetChosenFolder(path);
    Manager().SetCopyType(view_.copyType);
    Manager().SetNotifyTarget(&target_);
    Manager().StartCalculate();
    Busy();
    return true;
}

bool RestoreDialogController::Execute() {
    view_.status.clear();
    view_.progress = 0;
    std::string path(TrimBlanks(view_.path));
    if (path.empty() || !platform::DirectoryExists(path)) {
        root_.GetPrompter().Error(t::kBadPath);
        return false;
    }
    TDataRestoreMgr& manager = Manager();
    if (manager.GrandTotal() == 0) {
        root_.GetPrompter().Warning(t::kCalculateFirstRestore);
        return false;
    }
    int type = manager.BackupType();
    const char* question = type == 0 ? t::kDatabaseOnlyWarning : type == 1 ? t::kFilesOnlyWarning : nullptr;
    if (question &&
        !root_.GetPrompter().Ask(prompt_titles::kWarning, question, PromptButtons::YesNo, PromptAnswer::No))
        return false;
    manager.SetChosenFolder(path);
    manager.SetCopyType(view_.copyType);
    manager.SetRestoreTimeText(now());
    manager.SetNotifyTarget(&target_);
    if (!manager.StartRestore())
        return false;
    Busy();
    return true;
}

void RestoreDialogController::Busy() {
    // At once, not only when the worker's "started" arrives: a click queued before it must find the
    // controls disabled, or a calculation could replace the list of the restore that just started.
    view_.controlsEnabled = false;
}

bool RestoreDialogController::CanClose() {
    if (view_.controlsEnabled)
        return true;
    root_.GetPrompter().Warning(t::kBusy);
    return false;
}

void RestoreDialogController::OnClose() {
    Manager().ResetGrandTotal();
    Manager().SetNotifyTarget(nullptr);
}

void RestoreDialogController::HandleNotification(int id) {
    TDataRestoreMgr& m = Manager();
    switch (id) {
    case kRestoreMaximumChanged:
        view_.progressMaximum = m.ProgressMaximum();
        break;
    case kRestorePositionChanged:
        view_.progress = m.ProgressPosition();
        break;
    case kRestoreStatusChanged:
        view_.status = m.StatusText();
        break;
    case kRestoreSizeChanged:
        view_.sizeLine = m.SizeText();
        view_.sizeLineColoured = true;
        break;
    case kRestoreBusyOn:
        view_.busyPicture = true;
        break;
    case kRestoreBusyOff:
        view_.busyPicture = false;
        break;
    case kRestoreEnded:
        view_.controlsEnabled = true;
        break;
    case kRestoreStarted:
        view_.controlsEnabled = false;
        break;
    default:
        break;
    }
}

} // namespace core
