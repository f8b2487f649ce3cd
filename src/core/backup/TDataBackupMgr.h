#pragma once
// The backup manager: measures a backup, copies the databases' dump and the suite's folders into a new
// dated backup folder on worker threads, continues an interrupted backup, and keeps the history.

#include "core/backup/BackupManagerBase.h"

#include <cstdint>
#include <string>

namespace core {

// Backup types (BakConf.ini BackupType).
inline constexpr int kBackupDatabase = 0; // A
inline constexpr int kBackupFiles = 1;    // B
inline constexpr int kBackupAll = 2;      // C

// The history text of a backup type ("" for another number).
std::string BackupTypeText(int type);

class TDataBackupMgr : public BackupManagerBase {
public:
    explicit TDataBackupMgr(Prompter& prompter, BackupHooks hooks = {});
    ~TDataBackupMgr() override;

    // History log path Log/backlog.txt; the history is read from it when it exists.
    void LoadBackLog();
    // Starts the size calculation (the page has set its notification target).
    void StartCalculate();
    // Starts a backup of the set type into a new folder below the set root. False when nothing was
    // started (missing root, DBBackupPath not written).
    bool StartBackup();
    // Continues the backup recorded in the folder set as root. False when it was refused.
    bool ContinueBackup();

    // Set by the page before an operation.
    void SetBackupRoot(const std::string& folder);
    void SetBackupType(int type);
    void SetBackupTimeText(const std::string& text);
    // The page closes: the next backup needs a new calculation.
    void ResetTotalSize();

    std::uint64_t DatabaseSize() const;
    std::uint64_t FileSize() const;
    std::uint64_t TotalSize() const;
    int BackupType() const;
    // The folder of the running or last backup, with its trailing '/'.
    std::string BackupFolder() const;

    // The phases, run on the backup worker (public for the tests of their rules).
    bool BackupDatabase();
    bool BackupFiles();
    bool ContinueBackupFiles();

private:
    void CalculationBegin();
    void CalculationWork();
    void CalculationEnd();
    void BackupBegin();
    void FreshWork();
    void ContinuedWork();
    void BackupEnd();
    bool BackupAll(bool continued);
    bool RunFilePhase(bool continued);
    void SetMaximumForType(int type);
    std::optional<std::string> TargetOf(const std::string& entry) const;
    std::string ListPath(const char* name) const;
    std::vector<std::string> BuildFileList() const;

    mutable std::mutex valuesMutex_;
    std::string backupFolder_;
    std::string listFolder_;
    std::string backupRoot_;
    int backupType_ = -1;
    std::uint64_t databaseSize_ = 0;
    std::uint64_t fileSize_ = 0;
    std::uint64_t totalSize_ = 0;
    std::string databaseSizeText_;
    std::string fileSizeText_;
    std::string totalSizeText_;
    std::string backupTimeText_;
    std::string historyFolder_;
    // Read from the descriptor when continuing.
    long long doneFlag_ = -1;
    long long databaseFinished_ = -1;
    long long filesFinished_ = -1;
    // Set for the running phase.
    std::string suiteRoot_;
    std::string fileCabinet_;
};

} // namespace core
