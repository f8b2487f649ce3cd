#pragma once
// The logic of the log page TUI_DataBackMgr "数据备份/还原": the two histories newest first, the count
// line, and the buttons that open the backup and restore windows.

#include <string>
#include <vector>

namespace core {

class TIMRoot;

struct BackupLogRow {
    std::string time;
    std::string type;
    std::string size;
};

class BackupLogPage {
public:
    explicit BackupLogPage(TIMRoot& root) : root_(root) {}

    // Shown, or told by 0x7F5 that an operation ended: both lists and the count line again.
    void Reload();
    // "一键备份数据" and "快速还原数据".
    void OpenBackupWindow();
    void OpenRestoreWindow();

    const std::vector<BackupLogRow>& BackupRows() const { return backupRows_; }
    const std::vector<BackupLogRow>& RestoreRows() const { return restoreRows_; }
    const std::string& CountLine() const { return countLine_; }

private:
    TIMRoot& root_;
    std::vector<BackupLogRow> backupRows_;
    std::vector<BackupLogRow> restoreRows_;
    std::string countLine_;
};

} // namespace core
