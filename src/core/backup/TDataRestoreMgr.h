#pragma once
// The restore manager: measures a backup folder against the free space, stops the suite's services,
// restores the database and the backed-up folders on worker threads, starts the services again,
// continues an interrupted restore, and keeps the history.

#include "core/backup/BackupManagerBase.h"

#include <cstdint>
#include <string>

namespace core {

class ServiceGroups;

// Copy types (BakConf.ini CopyType).
inline constexpr int kKeepExistingFiles = 0; // A
inline constexpr int kOverwriteFiles = 1;    // B

// The history text of a copy type ("" for another number).
std::string CopyTypeText(int type);

class TDataRestoreMgr : public BackupManagerBase {
public:
    explicit TDataRestoreMgr(Prompter& prompter, BackupHooks hooks = {});
    ~TDataRestoreMgr() override;

    // History log path Log/restorelog.txt; the history is read from it when it exists.
    void LoadResLog();
    // Starts the measurement of the chosen folder.
    void StartCalculate();
    // Starts the restore of the chosen folder. False when the folder does not exist.
    bool StartRestore();
    // Continues the restore of the chosen folder. False when nothing was started.
    bool ContinueRestore();

    // Set by the page before an operation.
    void SetChosenFolder(const std::string& folder);
    void SetCopyType(int type);
    void SetRestoreTimeText(const std::string& text);
    // The folder changed or the page closed: the next restore needs a new calculation.
    void ResetGrandTotal();
    // The services the restore stops and starts; nullptr (the default) uses the installation's own.
    void SetServiceGroups(ServiceGroups* groups) { groups_ = groups; }

    int BackupType() const;
    int CopyType() const;
    std::string ChosenFolder() const;
    std::uint64_t GrandTotal() const;
    std::uint64_t DatabaseSize() const;
    std::uint64_t FileSize() const;
    std::uint64_t FileCabinetPart() const;
    std::uint64_t OtherFilesPart() const;

    // The phases, run on the restore worker (public for the tests of their rules).
    bool RestoreDatabase();
    bool RestoreFiles();
    bool ContinueRestoreFiles();

private:
    void CalculationBegin();
    void CalculationWork();
    void CalculationEnd();
    void RestoreBegin();
    void FreshWork();
    void ContinuedWork();
    void RestoreEnd();
    bool RestoreAll(bool continued);
    bool RunFilePhase(bool continued);
    void SetMaximumForType(int type);
    void Services(bool start);
    std::optional<std::string> TargetOf(const std::string& entry) const;
    std::string SourceFolder() const;
    std::string ListPath(const char* name) const;
    std::vector<std::string> BuildFileList(const std::string& source) const;

    mutable std::mutex valuesMutex_;
    ServiceGroups* groups_ = nullptr;
    std::string sourceFolder_;
    std::string listFolder_;
    std::string fileCabinet_; // without its trailing '/'
    std::string suiteRoot_;
    int backupType_ = -1;
    std::string chosenFolder_;
    int copyType_ = 0;
    std::uint64_t databaseSize_ = 0;
    std::uint64_t fileSize_ = 0;
    std::uint64_t cabinetPart_ = 0;
    std::uint64_t otherPart_ = 0;
    std::uint64_t grandTotal_ = 0;
    std::uint64_t freeInstall_ = 0;
    std::uint64_t freeCabinet_ = 0;
    std::string restoreTimeText_;
    std::string grandTotalText_;
    // Read from the descriptor when continuing.
    long long bakDone_ = -1;
    long long resDone_ = -1;
    long long resDatabaseFinished_ = -1;
    long long resFilesFinished_ = -1;
};

} // namespace core
