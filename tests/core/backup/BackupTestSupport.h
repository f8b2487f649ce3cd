#pragma once
// Fixtures of the backup and restore tests: a notification target that records what reaches the page,
// hooks that record the desktop requests, and helpers for files.

#include "core/backup/BackupManagerBase.h"
#include "core/backup/NotifyTarget.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace backuptest {

// Records every notification; queued calls run at once (on the worker). Like a page, it may read the
// manager's values while a notification is handed to it.
class RecordingTarget : public core::NotifyTarget {
public:
    void Post(int id) override {
        if (reads) {
            (void)reads->StatusText();
            (void)reads->ProgressPosition();
        }
        std::lock_guard lock(mutex_);
        ids_.push_back(id);
    }
    const core::BackupManagerBase* reads = nullptr;
    void PostCall(std::function<void()> call) override {
        {
            std::lock_guard lock(mutex_);
            ++calls_;
        }
        call();
    }
    std::vector<int> Ids() const {
        std::lock_guard lock(mutex_);
        return ids_;
    }
    int Count(int id) const {
        auto ids = Ids();
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
    int Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<int> ids_;
    int calls_ = 0;
};

// The desktop and page requests of a manager.
struct RecordedHooks {
    std::mutex mutex;
    std::vector<std::string> opened;
    int logPageNotices = 0;
    int statusRefreshes = 0;
    int organisationRefreshes = 0;

    core::BackupHooks Hooks() {
        core::BackupHooks h;
        h.openFolder = [this](const std::string& p) { Add("folder " + p); };
        h.openFile = [this](const std::string& p) { Add("file " + p); };
        h.notifyLogPage = [this] {
            std::lock_guard lock(mutex);
            ++logPageNotices;
        };
        h.refreshStatusPage = [this] {
            std::lock_guard lock(mutex);
            ++statusRefreshes;
        };
        h.refreshOrganisation = [this] {
            std::lock_guard lock(mutex);
            ++organisationRefreshes;
        };
        return h;
    }
    void Add(const std::string& what) {
        std::lock_guard lock(mutex);
        opened.push_back(what);
    }
};

inline void MakeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    testsupport::WriteFile(path, bytes);
}

inline bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// The only IMBAK_ folder below `root`, with its trailing '/'; "" when there is none or several.
inline std::string OnlyBackupFolder(const std::string& root) {
    std::string found;
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(root))
        if (e.path().filename().string().rfind("IMBAK_", 0) == 0) {
            found = e.path().string() + "/";
            ++count;
        }
    return count == 1 ? found : std::string();
}

} // namespace backuptest
