/*
 * Copies both managers' histories at each reload, in reverse so that the newest record comes
 * first, and rebuilds the count line from the two list sizes.
 */
#include "core/backup/BackupLogPage.h"

#include "core/app/TIMRoot.h"
#include "core/backup/BackupPageTexts.h"

namespace core {
namespace {

std::vector<BackupLogRow> NewestFirst(const std::vector<TDataLog>& history) {
    std::vector<BackupLogRow> rows;
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        rows.push_back({it->backtime, it->backtype, it->backsize});
    return rows;
}

} // namespace

void BackupLogPage::Reload() {
    backupRows_ = NewestFirst(root_.BackupManager().History());
    restoreRows_ = NewestFirst(root_.RestoreManager().History());
    countLine_ = backup_page_texts::kCountLine;
    // Each pass replaces the first "%d" still present, so the backup count fills the first slot
    // and the restore count the second: counts 3 and 1 put 3 first and 1 second.
    for (size_t count : {backupRows_.size(), restoreRows_.size()})
        countLine_.replace(countLine_.find("%d"), 2, std::to_string(count));
}

void BackupLogPage::OpenBackupWindow() {
    root_.ShowToolWindow(ToolWindowId::Backup);
}

void BackupLogPage::OpenRestoreWindow() {
    root_.ShowToolWindow(ToolWindowId::Restore);
}

} // namespace core
