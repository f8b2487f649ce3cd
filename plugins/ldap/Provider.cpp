// The provider object behind CreateIntf: one synchronisation thread per instance, the schedule kept in
// ldapsync.ini beside the plug-in.

#include "DirectoryReader.h"
#include "OrgWriter.h"
#include "ProviderFiles.h"
#include "core/integrations/IKV_LDAPCfgProviderIntf.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <thread>

namespace ldapprovider {
namespace {

// Copies into a caller buffer of size bytes, truncating and always terminating: "hello" with size
// 4 gives "hel". A null buffer or size 0 writes nothing.
void CopyText(const std::string& text, char* out, std::size_t size) {
    if (!out || size == 0)
        return;
    std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// Serialises every read-modify-write of ldapsync.ini among the threads of this process: the
// scheduler and the provider calls.
std::mutex& ScheduleLock() {
    static std::mutex lock;
    return lock;
}

// Held from reading ldapsynced.lst to writing it back, so that the runs of one process do not lose
// each other's logins.
std::mutex& SyncedLock() {
    static std::mutex lock;
    return lock;
}

// Writes the directory's content and, once the transaction committed, the logins now synchronised.
bool WriteAndRemember(const std::string& folder, const DatabaseSettings& database,
                      const DirectorySettings& directory, const DirectoryContent& content,
                      const std::string& account, SyncReport& report) {
    // The lock is taken before reading, so the list read, the database changes and the list
    // written back belong to one run.
    std::lock_guard guard(SyncedLock());
    SyncedLogins synced = ReadSyncedLogins(folder);
    // On success WriteOrganisation fills report.account and report.synced.
    if (!WriteOrganisation(database, directory, content, account, synced, report))
        return false;
    // The list is rewritten only when this enterprise's logins changed. A write failure becomes a
    // warning, not a failure, because the database is already committed.
    if (synced[report.account] != report.synced) {
        synced[report.account] = report.synced;
        if (!WriteSyncedLogins(folder, synced))
            report.message = "ldapsynced.lst cannot be written: the users synchronised now are not removed "
                             "when they leave the directory";
    }
    return true;
}

// One synchronisation from the settings beside the plug-in; the report tells the outcome.
bool SynchroniseOnce(const std::string& folder, const std::string& account, SyncReport& report) {
    DirectorySettings directory;
    DatabaseSettings database;
    DirectoryContent content;
    std::string error;
    bool ok = false;
    // Both settings files are read before the directory is contacted, and the database is opened
    // only after the directory was read in full.
    if (account.empty())
        error = "no administrator account was given";
    else if (ReadDirectorySettings(folder, directory, error) &&
             ReadDatabaseSettings(folder, database, error) && ReadDirectory(directory, content, error))
        ok = WriteAndRemember(folder, database, directory, content, account, report);
    // A message set by WriteOrganisation wins over error.
    if (!ok && report.message.empty())
        report.message = error;
    if (ok) {
        // A warning left by WriteAndRemember follows the summary, e.g. "synchronised 3 departments
        // and 10 users, 0 removed; " and then the warning.
        std::string warning = report.message;
        report.message = "synchronised " + std::to_string(report.departments) + " departments and " +
                         std::to_string(report.users) + " users, " + std::to_string(report.removed) +
                         " removed";
        if (!warning.empty())
            report.message += "; " + warning;
        // The automatic synchronisation runs on behalf of the last administrator who succeeded.
        WriteSyncAccount(folder, account);
    }
    return ok;
}

// SynchroniseOnce on one of the plug-in's own threads: whatever it raises ends as a failed
// synchronisation, never as the end of the console's process.
bool RunSynchronisation(const std::string& folder, const std::string& account, SyncReport& report) {
    try {
        return SynchroniseOnce(folder, account, report);
    } catch (const std::exception& e) {
        report.message = std::string("synchronisation failed: ") + e.what();
    } catch (...) {
        report.message = "synchronisation failed";
    }
    return false;
}

// The automatic synchronisation: while the plug-in is loaded, once a day at the scheduled hour. The
// schedule is looked at every `check` seconds (30 unless ldapsync.ini says otherwise), the first time
// after one such wait, so that a short-lived process never runs one.
class Scheduler {
public:
    // A function-local static: one scheduler per process, shared by every Provider and destroyed
    // at process exit.
    static Scheduler& Instance() {
        static Scheduler scheduler;
        return scheduler;
    }
    void Start(const std::string& folder) {
        std::lock_guard guard(lock_);
        // Only the first call starts the thread; the folders of later calls are ignored.
        if (thread_.joinable())
            return;
        folder_ = folder;
        thread_ = std::thread([this] { Loop(); });
    }
    ~Scheduler() {
        {
            std::lock_guard guard(lock_);
            // stop_ is set under lock_ so the waiting Loop cannot miss it. A synchronisation
            // already under way is waited for by the join.
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

private:
    int CheckSeconds() {
        std::lock_guard guard(ScheduleLock());
        // The interval is re-read each time, so a changed check interval applies from the next
        // wait.
        return ReadScheduleState(folder_).checkSeconds;
    }
    void Loop() {
        std::unique_lock guard(lock_);
        // wait_for returns true only when stop_ is set; a timeout gives false and triggers one
        // check. lock_ is released during RunIfDue so the destructor can set stop_ meanwhile.
        while (!wake_.wait_for(guard, std::chrono::seconds(CheckSeconds()), [this] { return stop_; })) {
            guard.unlock();
            RunIfDue();
            guard.lock();
        }
    }
    void RunIfDue() {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        // The hour and the day are local time, and day has the form "YYYY-MM-DD".
        localtime_r(&now, &local);
        char day[16];
        std::strftime(day, sizeof day, "%Y-%m-%d", &local);
        {
            std::lock_guard guard(ScheduleLock());
            ScheduleState state = ReadScheduleState(folder_);
            // A run happens only with auto on, within the scheduled hour, and not yet today, so at
            // most once per day for this folder.
            if (!state.autoSync || state.hour != local.tm_hour || state.lastRun == day)
                return;
            // The day is recorded before running, so a failing or long run is not repeated at the
            // next check. If the day cannot be recorded, the run is skipped rather than attempted
            // at every check.
            state.lastRun = day;
            if (!WriteScheduleState(folder_, state))
                return;
        }
        SyncReport report;
        // Runs for the last administrator who succeeded. With none recorded the account is empty
        // and the run fails. The report is discarded.
        RunSynchronisation(folder_, ReadSyncAccount(folder_), report);
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::thread thread_;
    std::string folder_;
    bool stop_ = false;
};

class Provider final : public IKV_LDAPCfgProviderIntf {
public:
    // Every instance makes sure the shared scheduler is running.
    Provider() : folder_(ProviderFolder()) { Scheduler::Instance().Start(folder_); }

    long QueryInterface(const InterfaceId& id, void** out) override {
        if (!out)
            return kNoInterface;
        // Only the provider interface id is answered. The reference is added before the pointer is
        // handed out, since the caller will release it.
        if (std::memcmp(&id, &kProviderIntfId, sizeof id) != 0) {
            *out = nullptr;
            return kNoInterface;
        }
        AddRef();
        *out = static_cast<IKV_LDAPCfgProviderIntf*>(this);
        return kOk;
    }
    unsigned long AddRef() override { return ++references_; }
    unsigned long Release() override {
        // The instance deletes itself when the last reference goes. The destructor is private, so
        // this is the only way it is destroyed.
        unsigned long left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    void StartSync(const char* adminAccount) override {
        std::lock_guard guard(lock_);
        // A call during a run is ignored. A finished earlier worker is joined first, which returns
        // quickly because it has already cleared running_.
        if (running_)
            return;
        if (worker_.joinable())
            worker_.join();
        running_ = true;
        // The account is copied, so the caller's string need not outlive the call. Null becomes
        // empty, which SynchroniseOnce reports as a failure.
        std::string account = adminAccount ? adminAccount : "";
        worker_ = std::thread([this, account] { Synchronise(account); });
    }
    bool IsSyncRunning() override {
        std::lock_guard guard(lock_);
        return running_;
    }
    void SetSyncCallback(SyncCallback callback, void* context) override {
        std::lock_guard guard(lock_);
        // The callback applies to the next synchronisation that finishes.
        callback_ = callback;
        context_ = context;
    }
    bool GetAutoSync() override {
        std::lock_guard guard(ScheduleLock());
        return ReadScheduleState(folder_).autoSync;
    }
    void SetAutoSync(bool on) override {
        std::lock_guard guard(ScheduleLock());
        ScheduleState state = ReadScheduleState(folder_);
        state.autoSync = on;
        WriteScheduleState(folder_, state);
    }
    void SetSchedule(const Schedule& schedule) override {
        std::lock_guard guard(ScheduleLock());
        ScheduleState state = ReadScheduleState(folder_);
        // An hour outside 0..23 is stored as 0. period is read up to the array's size, so it needs
        // no terminator, and an empty period becomes "Day".
        state.hour = schedule.hour >= 0 && schedule.hour <= 23 ? schedule.hour : 0;
        std::string period(schedule.period, strnlen(schedule.period, sizeof schedule.period));
        state.period = period.empty() ? std::string("Day") : period;
        WriteScheduleState(folder_, state);
    }
    void GetSchedule(Schedule& schedule) override {
        std::lock_guard guard(ScheduleLock());
        ScheduleState state = ReadScheduleState(folder_);
        schedule.hour = state.hour;
        CopyText(state.period, schedule.period, sizeof schedule.period);
    }
    // Reads ldap.ini anew and binds. The message is the error or "bound to <server>", truncated to
    // size.
    bool TestConnection(char* message, std::size_t size) override {
        DirectorySettings settings;
        std::string error;
        bool ok = ReadDirectorySettings(folder_, settings, error) && TestDirectory(settings, error);
        CopyText(ok ? std::string("bound to ") + settings.server : error, message, size);
        return ok;
    }
    void GetLastSyncReport(char* message, std::size_t size, int& departments, int& users) override {
        std::lock_guard guard(lock_);
        CopyText(report_.message, message, size);
        departments = report_.departments;
        users = report_.users;
    }
    void WaitForSync() override {
        std::thread worker;
        {
            std::lock_guard guard(lock_);
            // A call from the worker thread itself, e.g. inside the callback, would join itself,
            // so it returns; it also returns when there is no worker to wait for.
            if (!worker_.joinable() || worker_.get_id() == std::this_thread::get_id())
                return;
            // The thread is moved out and joined without lock_, because Synchronise needs that
            // lock to finish.
            worker = std::move(worker_);
        }
        worker.join();
    }

private:
    ~Provider() {
        // The last Release may come from the worker thread inside the callback. A thread cannot
        // join itself, so it is detached then; Synchronise touches nothing after the callback.
        if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id())
            worker_.join();
        else if (worker_.joinable())
            worker_.detach();
    }

    void Synchronise(const std::string& account) {
        SyncReport report;
        // The work runs without lock_, so status and report calls still answer meanwhile.
        bool ok = RunSynchronisation(folder_, account, report);
        SyncCallback callback;
        void* context;
        {
            std::lock_guard guard(lock_);
            // The report, the running state and the callback are handled under one lock. The
            // callback is called outside it, so it may call back into the provider.
            report_ = report;
            running_ = false;
            callback = callback_;
            context = context_;
        }
        if (callback)
            callback(context, ok);
    }

    // The creator holds the first reference.
    std::atomic<unsigned long> references_{1};
    std::string folder_;
    std::mutex lock_;
    std::thread worker_;
    bool running_ = false;
    SyncCallback callback_ = nullptr;
    void* context_ = nullptr;
    SyncReport report_;
};

} // namespace
} // namespace ldapprovider

// Any exception from construction, such as a thread that cannot start, yields false and a null
// pointer.
extern "C" __attribute__((visibility("default"))) bool
CreateIntf(ldapprovider::IKV_LDAPCfgProviderIntf** out) {
    if (!out)
        return false;
    try {
        *out = new ldapprovider::Provider();
        return true;
    } catch (...) {
        *out = nullptr;
        return false;
    }
}
