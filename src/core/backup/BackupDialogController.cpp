#include "core/backup/BackupDialogController.h"

#include "core/app/TIMRoot.h"
#include "core/backup/BackupHistory.h"
#include "core/backup/BackupPageTexts.h"
#include "core/backup/SizeText.h"
#include "core/backup/SuiteFolders.h"
#include "core/config/ConfigStore.h"
#include "core/util/TextUtil.h"
#include "platform/Files.h"

namespace core {

namespace t = backup_page_texts;

bool ReadsAsZero(const std::string& text) {
    std::string_view trimmed = TrimBlanks(text);
    return !trimmed.empty() && trimmed.find_first_not_of('0') == std::string_view::npos;
}

std::string FreeSpaceLine(std::uint64_t bytes) {
    return FormatText(t::kFreeSpaceLine, {core::SizeText(bytes)});
}

BackupDialogController::BackupDialogController(TIMRoot& root, NotifyTarget& target)
    : now([] { return LocalTimeText("%Y-%m-%d %H:%M"); }), root_(root), target_(target) {
    view_.sizeLine = t::kSizeHint;
}

BackupDialogController::~BackupDialogController() {
    OnClose();
}

TDataBackupMgr& BackupDialogController::Manager() const {
    return root_.BackupManager();
}

void BackupDialogController::OnShow() {
    if (!ReadsAsZero(ReadConfig(cfg::BakDone)))
        return;
    std::string folder = ReadConfig(cfg::DBBackupPath);
    if (!folder.empty() && platform::DirectoryExists(folder)) {
        Manager().SetBackupRoot(folder);
        Manager().SetNotifyTarget(&target_);
        if (Manager().ContinueBackup())
            Busy();
    } else {
        root_.GetPrompter().Error(t::kNoBackupToContinue);
        WriteConfig(cfg::BakDone, "1");
    }
}

void BackupDialogController::ChooseType(int type) {
    if (type < 0 || type > 2)
        return;
    view_.type = type;
    if (type != 2 && root_.GetPrompter().Ask(prompt_titles::kWarning, t::kFullBackupAdvice,
                                             PromptButtons::YesNo, PromptAnswer::Yes))
        view_.type = 2;
}

void BackupDialogController::SelectType(int type) {
    if (type >= 0 && type <= 2)
        view_.type = type;
}

void BackupDialogController::Calculate() {
    Manager().SetNotifyTarget(&target_);
    Manager().StartCalculate();
    Busy();
}

std::string BackupDialogController::BrowseStart() const {
    std::string folder = ReadConfig(cfg::DBBackupPath);
    return !folder.empty() && platform::DirectoryExists(folder) ? folder : std::string();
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
    std::string path(TrimBlanks(view_.path));
    if (path.empty() || !platform::DirectoryExists(path)) {
        root_.GetPrompter().Error(t::kBadPath);
        return false;
    }
    TDataBackupMgr& manager = Manager();
    if (manager.TotalSize() == 0) {
        root_.GetPrompter().Warning(t::kCalculateFirstBackup);
        return false;
    }
    std::uint64_t free = FreeSpaceOfFolder(path);
    view_.freeSpaceLine = FreeSpaceLine(free);
    std::uint64_t size = view_.type == 0   ? manager.DatabaseSize()
                         : view_.type == 1 ? manager.FileSize()
                                           : manager.TotalSize();
    if (static_cast<double>(free) < 1.1 * static_cast<double>(size)) {
        root_.GetPrompter().Error(t::kNoSpaceForBackup);
        return false;
    }
    manager.SetBackupRoot(path);
    manager.SetBackupType(view_.type);
    manager.SetBackupTimeText(now());
    manager.SetNotifyTarget(&target_);
    if (!manager.StartBackup())
        return false;
    Busy();
    return true;
}

void BackupDialogController::Busy() {
    // At once, not only when the worker's "started" arrives: a second click queued before it must find
    // the controls disabled, or it would start a second worker beside the running one.
    view_.controlsEnabled = false;
}

bool BackupDialogController::CanClose() {
    if (view_.controlsEnabled)
        return true;
    root_.GetPrompter().Warning(t::kBusy);
    return false;
}

void BackupDialogController::OnClose() {
    Manager().ResetTotalSize();
    Manager().SetNotifyTarget(nullptr);
}

void BackupDialogController::HandleNotification(int id) {
    TDataBackupMgr& m = Manager();
    switch (id) {
    case kBackupMaximumChanged:
        view_.progressMaximum = m.ProgressMaximum();
        break;
    case kBackupPositionChanged:
        view_.progress = m.ProgressPosition();
        break;
    case kBackupStatusChanged:
        view_.status = m.StatusText();
        break;
    case kBackupSizeChanged:
        view_.sizeLine = m.SizeText();
        view_.sizeLineColoured = true;
        break;
    case kBackupBusyOn:
        view_.busyPicture = true;
        break;
    case kBackupBusyOff:
        view_.busyPicture = false;
        break;
    case kBackupEnded:
        view_.controlsEnabled = true;
        break;
    case kBackupStarted:
        view_.controlsEnabled = false;
        break;
    default:
        break;
    }
}

} // namespace core
