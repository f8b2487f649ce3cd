/*
 * Holds the state both managers share, guarded by mutex_ because worker threads write it while the
 * user-interface thread reads it. Each setter stores its value under the lock and releases the
 * lock. Only then does it post its id under targetMutex_, so the target can read values back
 * without waiting on mutex_. CopyEntries walks the file list, records each handled entry in the
 * done list and saves that list from time to time; ResumeIndex later finds from it where to
 * continue.
 */
#include "core/backup/BackupManagerBase.h"

#include "core/backup/BackupTexts.h"
#include "core/backup/FileCopy.h"
#include "core/backup/ListFile.h"
#include "core/util/TextUtil.h"
#include "platform/Desktop.h"
#include "platform/Files.h"

#include <filesystem>

namespace core {
namespace {

// The done list is saved after this many handled entries.
constexpr int kSaveEvery = 20;

// The error code keeps a failing check from throwing; the path then simply reads as not a folder.
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

} // namespace

BackupManagerBase::BackupManagerBase(Prompter& prompter, BackupHooks hooks, ProgressIds ids)
    : prompter_(prompter), hooks_(std::move(hooks)), ids_(ids) {}

BackupManagerBase::~BackupManagerBase() {
    WaitForWorkers();
}

void BackupManagerBase::SetNotifyTarget(NotifyTarget* target) {
    std::lock_guard lock(targetMutex_);
    target_ = target;
}

int BackupManagerBase::ProgressPosition() const {
    std::lock_guard lock(mutex_);
    return position_;
}

int BackupManagerBase::ProgressMaximum() const {
    std::lock_guard lock(mutex_);
    return maximum_;
}

std::string BackupManagerBase::StatusText() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::string BackupManagerBase::SizeText() const {
    std::lock_guard lock(mutex_);
    return sizeText_;
}

bool BackupManagerBase::Succeeded() const {
    std::lock_guard lock(mutex_);
    return succeeded_;
}

std::vector<TDataLog> BackupManagerBase::History() const {
    std::lock_guard lock(mutex_);
    return history_;
}

std::vector<std::string> BackupManagerBase::FileList() const {
    std::lock_guard lock(mutex_);
    return fileList_;
}

bool BackupManagerBase::Working() const {
    std::lock_guard lock(mutex_);
    // Both slots and every retired worker are checked, since a replaced worker can still be
    // running.
    for (const auto* w : {mainWorker_.get(), calculationWorker_.get()})
        if (w && !w->Finished())
            return true;
    for (const auto& w : retired_)
        if (!w->Finished())
            return true;
    return false;
}

void BackupManagerBase::WaitForWorkers() {
    // Pointers are collected under the lock but joined outside it, because a worker that calls a
    // setter needs mutex_ in order to finish.
    std::vector<TStagedThread*> workers;
    {
        std::lock_guard lock(mutex_);
        for (auto* w : {mainWorker_.get(), calculationWorker_.get()})
            if (w)
                workers.push_back(w);
        for (const auto& w : retired_)
            workers.push_back(w.get());
    }
    for (TStagedThread* w : workers)
        w->Join();
}

void BackupManagerBase::SetMaximum(int value) {
    if (value < 0)
        return;
    {
        std::lock_guard lock(mutex_);
        maximum_ = value;
    }
    Post(ids_.maximum);
}

void BackupManagerBase::SetPosition(int value) {
    if (value < 0)
        return;
    {
        std::lock_guard lock(mutex_);
        position_ = value;
    }
    Post(ids_.position);
}

void BackupManagerBase::SetStatus(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        status_ = text;
    }
    Post(ids_.status);
}

void BackupManagerBase::SetSizeText(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        sizeText_ = text;
    }
    Post(ids_.size);
}

void BackupManagerBase::SetSucceeded(bool on) {
    std::lock_guard lock(mutex_);
    succeeded_ = on;
}

void BackupManagerBase::Post(int id) {
    std::lock_guard lock(targetMutex_);
    if (target_)
        target_->Post(id);
}

// Without a target, the call runs at once on the caller's thread, which may be a worker thread.
void BackupManagerBase::RunOnUi(std::function<void()> call) {
    if (!call)
        return;
    {
        std::lock_guard lock(targetMutex_);
        if (target_) {
            target_->PostCall(std::move(call));
            return;
        }
    }
    // Runs after targetMutex_ is released, so the call can itself post notifications or detach the
    // target.
    call();
}

void BackupManagerBase::ErrorBox(const std::string& text) {
    prompter_.Error(text);
}

void BackupManagerBase::WarningBox(const std::string& text) {
    prompter_.Warning(text);
}

void BackupManagerBase::OpenFolder(const std::string& folder) {
    if (hooks_.openFolder)
        hooks_.openFolder(folder);
    else
        platform::OpenWithDesktop(folder);
}

void BackupManagerBase::OpenFile(const std::string& file) {
    if (hooks_.openFile)
        hooks_.openFile(file);
    else
        platform::OpenWithDesktop(file);
}

void BackupManagerBase::LoadHistory(const std::string& path) {
    std::vector<TDataLog> records;
    // The file is read before mutex_ is taken; when the file is missing, the old history stays,
    // but the path is still kept for later saves.
    bool loaded = LoadHistoryLog(path, records);
    std::lock_guard lock(mutex_);
    historyPath_ = path;
    if (loaded)
        history_ = std::move(records);
}

void BackupManagerBase::AppendHistory(const TDataLog& record) {
    std::vector<TDataLog> records;
    std::string path;
    {
        std::lock_guard lock(mutex_);
        history_.push_back(record);
        // A copy is saved outside the lock, so the disk write does not block readers; with no path
        // set, the record stays in memory only.
        records = history_;
        path = historyPath_;
    }
    if (!path.empty())
        SaveHistoryLog(path, records);
}

void BackupManagerBase::SetFileList(std::vector<std::string> entries) {
    std::lock_guard lock(mutex_);
    fileList_ = std::move(entries);
}

size_t BackupManagerBase::FileListSize() const {
    std::lock_guard lock(mutex_);
    return fileList_.size();
}

void BackupManagerBase::AddFailure(const std::string& source, const std::string& target) {
    failedList_.push_back(std::string(backup_texts::kCopyFailedPrefix) + source +
                          backup_texts::kCopyFailedTarget + target);
}

void BackupManagerBase::CopyEntries(size_t start, int base, const CopyPhase& phase) {
    // Works on a copy, so a list replaced during the phase does not change this pass.
    std::vector<std::string> entries = FileList();
    int handled = 0;
    for (size_t index = start; index < entries.size(); ++index) {
        const std::string& entry = entries[index];
        SetStatus(backup_texts::kCopying + entry);
        std::optional<std::string> target = phase.target(entry);
        // A skipped entry is not added to the done list and does not move the progress.
        if (!target)
            continue;
        if (platform::FileExists(entry)) {
            std::string parent = platform::ParentDirectory(*target);
            // Missing parent folders are created first, so a target deep inside a new tree can be
            // written.
            if (!parent.empty() && !platform::DirectoryExists(parent))
                platform::CreateDirectories(parent);
            if (phase.overwrite) {
                if (!CopyFileReplacing(entry, *target))
                    AddFailure(entry, *target);
            } else {
                // The result is ignored: an existing target is left untouched and does not count
                // as a failure.
                CopyFileIfAbsent(entry, *target);
            }
        } else if (IsFolder(entry)) {
            if (!platform::CreateDirectories(*target))
                AddFailure(entry, *target);
        } else {
            // A path that is neither a file nor a folder, for example one removed after the
            // calculation, counts as a failure but is still recorded as done.
            AddFailure(entry, *target);
        }
        doneList_.push_back(entry);
        // With kSaveEvery at 20, the done list is saved after the 20th, 40th and later handled
        // entries, so up to 19 handled entries may not yet be on disk.
        if (++handled % kSaveEvery == 0)
            SaveListFile(phase.doneListPath, doneList_);
        // The position is the base plus the list index, not the handled count: base 100 and index
        // 5 give 105, even when the pass resumed at index 5.
        SetPosition(base + static_cast<int>(index));
    }
}

size_t BackupManagerBase::ResumeIndex() const {
    if (doneList_.empty())
        return 0;
    const std::string& last = doneList_.back();
    std::vector<std::string> entries = FileList();
    // Returns the index of the last done entry itself, so that entry is handled once more on
    // resume; when nothing matches, work restarts at 0.
    for (size_t i = 0; i < entries.size(); ++i)
        if (SameTextIgnoringCase(entries[i], last))
            return i;
    return 0;
}

void BackupManagerBase::LoadListIfPresent(const std::string& path, std::vector<std::string>& list) {
    if (auto lines = LoadListFile(path))
        list = std::move(*lines);
}

void BackupManagerBase::SaveLists(const std::string& donePath, const std::string& failedPath,
                                  const std::string& hint) {
    if (!doneList_.empty())
        SaveListFile(donePath, doneList_);
    if (!failedList_.empty()) {
        // The hint is pushed into failedList_ itself, so it is also the list's last line in
        // memory.
        failedList_.push_back(hint);
        SaveListFile(failedPath, failedList_);
    }
}

void BackupManagerBase::StartWorker(std::unique_ptr<TStagedThread>& slot,
                                    std::unique_ptr<TStagedThread> worker) {
    TStagedThread* started = worker.get();
    {
        std::lock_guard lock(mutex_);
        // Workers that ended are released; a running one is kept apart until it ends.
        std::erase_if(retired_, [](const std::unique_ptr<TStagedThread>& w) { return w->Finished(); });
        if (slot) {
            // The old worker is only asked to stop and is not joined here; WaitForWorkers, which
            // the destructor calls, joins it.
            slot->RequestStop();
            retired_.push_back(std::move(slot));
        }
        slot = std::move(worker);
    }
    // Started after the lock is released, so the new worker can call the setters straight away.
    started->Start();
}

} // namespace core
