/*
 * Handles the restore window's choices on top of the shared controller, working on the root's
 * restore manager. A restore needs a calculation first: Calculate checks the folder and its
 * descriptor and starts one, and Execute refuses while GrandTotal is 0. Choosing another folder or
 * closing resets that total. Before it starts, Execute hands the folder, copy type and time text
 * to the manager and may ask for confirmation.
 */
#include "core/backup/RestoreDialogController.h"

#include "core/app/TIMRoot.h"
#include "core/backup/BackupDescriptor.h"
#include "core/backup/BackupPageTexts.h"
#include "core/config/ConfigStore.h"
#include "core/util/TextUtil.h"

namespace core {

namespace t = backup_page_texts;

namespace {

// Aggregate initialization is positional, so the ids must follow the order of ProgressIds' fields.
constexpr ProgressIds kRestoreNotifications{
    kRestoreMaximumChanged, kRestorePositionChanged, kRestoreStatusChanged, kRestoreSizeChanged,
    kRestoreBusyOn,         kRestoreBusyOff,         kRestoreEnded,         kRestoreStarted};

} // namespace

RestoreDialogController::RestoreDialogController(TIMRoot& root, NotifyTarget& target)
    : OperationDialogController(root, target, root.RestoreManager(), kRestoreNotifications, view_) {
    view_.sizeLine = t::kSizeHint;
}

RestoreDialogController::~RestoreDialogController() {
    // Detaching here keeps the manager from posting to a window that no longer exists.
    OnClose();
}

TDataRestoreMgr& RestoreDialogController::Manager() const {
    return root_.RestoreManager();
}

void RestoreDialogController::DropCalculation() {
    Manager().ResetGrandTotal();
}

void RestoreDialogController::OnShow() {
    view_.path = ReadConfig(cfg::DBBackupPath);
    // The path field is filled first, so it shows the folder that a continued restore uses.
    ContinueUnfinished(
        cfg::ResDone, t::kNoRestoreToContinue,
        [this](const std::string& folder) { Manager().SetChosenFolder(folder); },
        [this] { return Manager().ContinueRestore(); });
}

void RestoreDialogController::ChooseCopyType(int type) {
    // Any other value is ignored and the current type stays.
    if (type == 0 || type == 1)
        view_.copyType = type;
}

void RestoreDialogController::Browse(const std::string& folder) {
    if (folder.empty())
        return;
    // The comparison ignores case, so "/Backup" after "/backup" keeps the calculation.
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
    std::string path = ExistingPath();
    if (path.empty())
        return false;
    if (!DescriptorExists(path)) {
        root_.GetPrompter().Error(t::kNoDescriptorInFolder);
        return false;
    }
    Manager().SetChosenFolder(path);
    Manager().SetCopyType(view_.copyType);
    // The calculation start itself reports nothing, so the lambda always returns true and the
    // controls are disabled.
    return StartOperation([this] {
        Manager().StartCalculate();
        return true;
    });
}

bool RestoreDialogController::Execute() {
    view_.status.clear();
    view_.progress = 0;
    std::string path = ExistingPath();
    if (path.empty())
        return false;
    TDataRestoreMgr& manager = Manager();
    // A total of 0 means no calculation since the last folder change or close.
    if (manager.GrandTotal() == 0) {
        root_.GetPrompter().Warning(t::kCalculateFirstRestore);
        return false;
    }
    int type = manager.BackupType();
    // Types 0 and 1 need a Yes to go on, with No as the default answer; any other type restores
    // without asking.
    const char* question = type == 0 ? t::kDatabaseOnlyWarning : type == 1 ? t::kFilesOnlyWarning : nullptr;
    if (question &&
        !root_.GetPrompter().Ask(prompt_titles::kWarning, question, PromptButtons::YesNo, PromptAnswer::No))
        return false;
    manager.SetChosenFolder(path);
    manager.SetCopyType(view_.copyType);
    manager.SetRestoreTimeText(now());
    // `manager` refers to the root's manager, which lives on after this call.
    return StartOperation([&manager] { return manager.StartRestore(); });
}

} // namespace core
