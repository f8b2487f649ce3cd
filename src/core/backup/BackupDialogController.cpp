/*
 * Drives the backup window by keeping the view the widget draws and asking the shared backup
 * manager for sizes, then starts the manager's work through the base class's StartOperation.
 * Calculate must run before Execute, because Execute refuses while the manager's total size is
 * zero. Execute then checks the target's free space against the size of the chosen type. Only
 * after that check does it hand the folder, type and time to the manager and start the backup. The
 * destructor calls OnClose.
 */
#include "core/backup/BackupDialogController.h"

#include "core/app/TIMRoot.h"
#include "core/backup/BackupHistory.h"
#include "core/backup/BackupPageTexts.h"
#include "core/backup/SizeText.h"
#include "core/backup/SuiteFolders.h"
#include "core/config/ConfigStore.h"
#include "core/util/TextUtil.h"

namespace core {

namespace t = backup_page_texts;

namespace {

// The eight backup notification ids, in the field order of ProgressIds: maximum, position, status,
// size, busy on, busy off, ended, started.
constexpr ProgressIds kBackupNotifications{
    kBackupMaximumChanged, kBackupPositionChanged, kBackupStatusChanged, kBackupSizeChanged,
    kBackupBusyOn,         kBackupBusyOff,         kBackupEnded,         kBackupStarted};

} // namespace

std::string FreeSpaceLine(std::uint64_t bytes) {
    return FormatText(t::kFreeSpaceLine, {core::SizeText(bytes)});
}

BackupDialogController::BackupDialogController(TIMRoot& root, NotifyTarget& target)
    : OperationDialogController(root, target, root.BackupManager(), kBackupNotifications, view_) {
    view_.sizeLine = t::kSizeHint;
}

BackupDialogController::~BackupDialogController() {
    OnClose();
}

TDataBackupMgr& BackupDialogController::Manager() const {
    return root_.BackupManager();
}

void BackupDialogController::DropCalculation() {
    Manager().ResetTotalSize();
}

void BackupDialogController::OnShow() {
    // Hands ContinueUnfinished the BakDone key, the text for a missing folder, a way to point the
    // manager at the unfinished folder, and a way to resume the backup.
    ContinueUnfinished(
        cfg::BakDone, t::kNoBackupToContinue,
        [this](const std::string& folder) { Manager().SetBackupRoot(folder); },
        [this] { return Manager().ContinueBackup(); });
}

void BackupDialogController::ChooseType(int type) {
    if (type < 0 || type > 2)
        return;
    view_.type = type;
    // Any type other than 2 (C) brings up the advice box; answering Yes replaces the choice with
    // C, and any other answer keeps A or B.
    if (type != 2 && root_.GetPrompter().Ask(prompt_titles::kWarning, t::kFullBackupAdvice,
                                             PromptButtons::YesNo, PromptAnswer::Yes))
        view_.type = 2;
}

void BackupDialogController::SelectType(int type) {
    if (type >= 0 && type <= 2)
        view_.type = type;
}

void BackupDialogController::Calculate() {
    StartOperation([this] {
        Manager().StartCalculate();
        return true;
    });
}

void BackupDialogController::Browse(const std::string& folder) {
    if (folder.empty())
        return;
    view_.path = folder;
    view_.freeSpaceLine = FreeSpaceLine(FreeSpaceOfFolder(folder));
}

bool BackupDialogController::Execute() {
    view_.status.clear();
    view_.progress = 0;
    std::string path = ExistingPath();
    if (path.empty())
        return false;
    TDataBackupMgr& manager = Manager();
    if (manager.TotalSize() == 0) {
        root_.GetPrompter().Warning(t::kCalculateFirstBackup);
        return false;
    }
    std::uint64_t free = FreeSpaceOfFolder(path);
    view_.freeSpaceLine = FreeSpaceLine(free);
    // Type 0 (A) is checked against the database size, 1 (B) against the file size, and 2 (C)
    // against the total.
    std::uint64_t size = view_.type == 0   ? manager.DatabaseSize()
                         : view_.type == 1 ? manager.FileSize()
                                           : manager.TotalSize();
    // Requires 10% headroom: with a size of 1,000 MB, 1,050 MB free is refused and 1,100 MB
    // passes; both values are compared as doubles.
    if (static_cast<double>(free) < 1.1 * static_cast<double>(size)) {
        root_.GetPrompter().Error(t::kNoSpaceForBackup);
        return false;
    }
    manager.SetBackupRoot(path);
    manager.SetBackupType(view_.type);
    manager.SetBackupTimeText(now());
    return StartOperation([&manager] { return manager.StartBackup(); });
}

} // namespace core
