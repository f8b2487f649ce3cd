#pragma once
// What the backup and restore managers share: the values the page reads (guarded, since workers write
// them), the notifications, the history, the three lists and the copying of the list's entries, and
// the registration of their workers.

#include "core/app/Prompter.h"
#include "core/backup/BackupHistory.h"
#include "core/backup/NotifyTarget.h"
#include "core/backup/StagedThread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace core {

// The notification ids of one manager.
struct ProgressIds {
    int maximum;
    int position;
    int status;
    int size;
    int busyOn;
    int busyOff;
    int ended;
    int started;
};

class BackupManagerBase {
public:
    BackupManagerBase(Prompter& prompter, BackupHooks hooks, ProgressIds ids);
    virtual ~BackupManagerBase();
    BackupManagerBase(const BackupManagerBase&) = delete;
    BackupManagerBase& operator=(const BackupManagerBase&) = delete;

    // The page's window; nullptr detaches it (no later notification reaches it).
    void SetNotifyTarget(NotifyTarget* target);
    BackupHooks& Hooks() { return hooks_; }

    int ProgressPosition() const;
    int ProgressMaximum() const;
    std::string StatusText() const;
    std::string SizeText() const;
    bool Succeeded() const;
    std::vector<TDataLog> History() const;
    // The entries the last calculation listed (a copy).
    std::vector<std::string> FileList() const;

    // True while a worker of this manager has not finished its stages.
    bool Working() const;
    // Waits until every worker of this manager has finished (imcfg, tests, closing).
    void WaitForWorkers();

protected:
    // Negative values are ignored (no change, no notification).
    void SetMaximum(int value);
    void SetPosition(int value);
    void SetStatus(const std::string& text);
    void SetSizeText(const std::string& text);
    void SetSucceeded(bool on);
    void Post(int id);
    // Runs the call on the user-interface thread (queued through the page), or at once without a page.
    void RunOnUi(std::function<void()> call);
    void ErrorBox(const std::string& text);
    void WarningBox(const std::string& text);
    void OpenFolder(const std::string& folder);
    void OpenFile(const std::string& file);
    const ProgressIds& Ids() const { return ids_; }

    void LoadHistory(const std::string& path);
    // Appends the record and rewrites the history file.
    void AppendHistory(const TDataLog& record);

    void SetFileList(std::vector<std::string> entries);
    size_t FileListSize() const;

    // The worker side's lists (only the running worker touches them).
    std::vector<std::string> doneList_;
    std::vector<std::string> failedList_;

    // One copying phase over the file list, from `start`: per entry the status, the target (nothing:
    // the entry is skipped), the copy or folder creation, failure lines, the done list saved after
    // every 20th entry, and the progress at `base` + the entry's index.
    struct CopyPhase {
        std::string doneListPath;
        std::function<std::optional<std::string>(const std::string&)> target;
        bool overwrite = true; // false: only absent targets are written, and a refusal is no failure
    };
    void CopyEntries(size_t start, int base, const CopyPhase& phase);
    // The first file-list entry equal (ASCII case ignored) to the done list's last line; 0 otherwise.
    size_t ResumeIndex() const;
    void AddFailure(const std::string& source, const std::string& target);
    // Loads a list file into the list when it exists.
    static void LoadListIfPresent(const std::string& path, std::vector<std::string>& list);
    // Saves the done list and the failed list (with the hint as its last line) when they have lines.
    void SaveLists(const std::string& donePath, const std::string& failedPath, const std::string& hint);

    // Registers and starts a worker in `slot`; a worker already there is asked to stop and kept apart
    // until it ends (its stages still run).
    void StartWorker(std::unique_ptr<TStagedThread>& slot, std::unique_ptr<TStagedThread> worker);

    Prompter& prompter_;
    std::string historyPath_;

private:
    mutable std::mutex mutex_;
    // Held while a notification is handed over, so that a page that detaches itself is never called
    // afterwards; the target may read the manager's values meanwhile.
    std::mutex targetMutex_;
    BackupHooks hooks_;
    ProgressIds ids_;
    NotifyTarget* target_ = nullptr;
    int position_ = 0;
    int maximum_ = 0;
    std::string status_;
    std::string sizeText_;
    bool succeeded_ = false;
    std::vector<TDataLog> history_;
    std::vector<std::string> fileList_;
    std::vector<std::unique_ptr<TStagedThread>> retired_;

protected:
    std::unique_ptr<TStagedThread> mainWorker_;
    std::unique_ptr<TStagedThread> calculationWorker_;
};

} // namespace core
