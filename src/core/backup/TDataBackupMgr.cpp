/*
 * Measures and runs backups of the suite. StartCalculate runs a calculation worker that measures
 * the database, lists the suite's files and stores the sizes and their texts. StartBackup or
 * ContinueBackup then start a backup worker that runs BackupBegin, then FreshWork or
 * ContinuedWork, then BackupEnd. Values the page sets and the workers read are guarded by
 * valuesMutex_, while the done and failed lists and the phase folders are used by the worker's
 * steps. The descriptor keys BakDone, BakDBFinish and BakFileFinish and the saved list files
 * record progress in the backup folder, so ContinueBackup can resume an unfinished backup.
 */
#include "core/backup/TDataBackupMgr.h"

#include "core/backup/ArchiveFile.h"
#include "core/backup/BackupDescriptor.h"
#include "core/backup/BackupTexts.h"
#include "core/backup/DatabaseScripts.h"
#include "core/backup/DatabaseSize.h"
#include "core/backup/ListFile.h"
#include "core/backup/SizeText.h"
#include "core/backup/SuiteFolders.h"
#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/deploy/ComponentWriters.h"
#include "core/util/TextUtil.h"
#include "platform/Files.h"

#include <ctime>

namespace core {

namespace t = backup_texts;

namespace {

// The message ids this manager posts for maximum, position, status, size, busy and start or end
// changes, handed to the base class.
constexpr ProgressIds kBackupIds{kBackupMaximumChanged, kBackupPositionChanged, kBackupStatusChanged,
                                 kBackupSizeChanged,    kBackupBusyOn,          kBackupBusyOff,
                                 kBackupEnded,          kBackupStarted};

// The suite's upload folders below the installation folder, in backup order.
constexpr const char* kUploadFolders[] = {"xampp/htdocs/xms/www/headpicture",
                                          "xampp/htdocs/xms/www/roompicture", "xampp/htdocs/xms/www/uploads",
                                          "xampp/htdocs/notice/www/upload", "xampp/htdocs/uc/www/upload"};

// The local time as 14 digits (YYYYMMDDHHMMSS).
std::string StampOf(std::time_t time) {
    // Zero-initialised so every field is defined; localtime_r fills this caller's struct, so calls
    // from different threads share no static buffer.
    std::tm local{};
    localtime_r(&time, &local);
    // 32 bytes hold the 14 digits and the terminating zero.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

} // namespace

// Maps the three backup types to their history texts; the -1 that backupType_ starts with, or any
// other number, gives the empty text.
std::string BackupTypeText(int type) {
    switch (type) {
    case kBackupDatabase:
        return t::kTypeA;
    case kBackupFiles:
        return t::kTypeB;
    case kBackupAll:
        return t::kTypeC;
    default:
        return std::string();
    }
}

TDataBackupMgr::TDataBackupMgr(Prompter& prompter, BackupHooks hooks)
    : BackupManagerBase(prompter, std::move(hooks), kBackupIds) {}

// Waits for the workers before the members go, because every stage lambda captures this.
TDataBackupMgr::~TDataBackupMgr() {
    WaitForWorkers();
}

void TDataBackupMgr::LoadBackLog() {
    LoadHistory(InstallPath(t::kBackupHistoryLog));
}

void TDataBackupMgr::SetBackupRoot(const std::string& folder) {
    std::lock_guard lock(valuesMutex_);
    backupRoot_ = folder;
}

void TDataBackupMgr::SetBackupType(int type) {
    std::lock_guard lock(valuesMutex_);
    backupType_ = type;
}

void TDataBackupMgr::SetBackupTimeText(const std::string& text) {
    std::lock_guard lock(valuesMutex_);
    backupTimeText_ = text;
}

void TDataBackupMgr::ResetTotalSize() {
    std::lock_guard lock(valuesMutex_);
    totalSize_ = 0;
}

std::uint64_t TDataBackupMgr::DatabaseSize() const {
    std::lock_guard lock(valuesMutex_);
    return databaseSize_;
}

std::uint64_t TDataBackupMgr::FileSize() const {
    std::lock_guard lock(valuesMutex_);
    return fileSize_;
}

std::uint64_t TDataBackupMgr::TotalSize() const {
    std::lock_guard lock(valuesMutex_);
    return totalSize_;
}

int TDataBackupMgr::BackupType() const {
    std::lock_guard lock(valuesMutex_);
    return backupType_;
}

std::string TDataBackupMgr::BackupFolder() const {
    std::lock_guard lock(valuesMutex_);
    return backupFolder_;
}

// listFolder_ is set by StartBackup or ContinueBackup; before either it is empty and the name is
// returned alone.
std::string TDataBackupMgr::ListPath(const char* name) const {
    std::lock_guard lock(valuesMutex_);
    return listFolder_ + name;
}

// ---- size calculation ----

void TDataBackupMgr::StartCalculate() {
    // The three stages go to TCalculateThread in the order begin, work, end.
    StartWorker(calculationWorker_, std::make_unique<TCalculateThread>([this] { CalculationBegin(); },
                                                                       [this] { CalculationWork(); },
                                                                       [this] { CalculationEnd(); }));
}

void TDataBackupMgr::CalculationBegin() {
    Post(Ids().started);
    // The old list is dropped first, so a backup started while this calculation runs finds an
    // empty list and SetMaximumForType sets no maximum for Files or All.
    SetFileList({});
    // An unreachable database only warns; the database size is still measured and the files are
    // still listed.
    if (!TestBackupDatabaseConnection())
        WarningBox(t::kNoDatabaseForSize);
    SetSizeText(t::kCalculating);
}

std::vector<std::string> TDataBackupMgr::BuildFileList() const {
    // The list holds the suite's NimbraIMServer folder, the installation folder, the three console
    // files, each upload folder followed by its contents, then the cabinet and its contents.
    // Folders are entries of their own and add 0 to the file sum.
    std::string install = InstallFolder();
    std::vector<std::string> entries;
    entries.push_back(SuiteRoot() + "NimbraIMServer/");
    entries.push_back(install);
    for (const char* file : {"sysver.db", "ClientConfig.db", "DBConfig.db"})
        entries.push_back(install + file);
    for (const char* folder : kUploadFolders) {
        entries.push_back(install + folder);
        ListFolderRecursive(install + folder, entries);
    }
    // FileCabinetFolder always ends with '/'; it is stripped so listed entries join with one '/',
    // and the folder entry has the form MapEntry expects.
    std::string cabinet = WithoutTrailingSlash(FileCabinetFolder());
    entries.push_back(cabinet);
    ListFolderRecursive(cabinet, entries);
    return entries;
}

void TDataBackupMgr::CalculationWork() {
    std::uint64_t database = MeasureDatabaseSize();
    std::vector<std::string> entries = BuildFileList();
    std::uint64_t files = 0;
    // RegularFileSize gives 0 for folders and anything else not a regular file, so only regular
    // files add to the sum.
    for (const std::string& entry : entries)
        files += RegularFileSize(entry);
    SetFileList(std::move(entries));
    std::string sizeLine;
    {
        // Sizes are measured outside the lock; it is held only to store them and their texts
        // together, so a reader never sees a total that disagrees with its parts.
        std::lock_guard lock(valuesMutex_);
        databaseSize_ = database;
        fileSize_ = files;
        totalSize_ = database + files;
        databaseSizeText_ = core::SizeText(databaseSize_);
        fileSizeText_ = core::SizeText(fileSize_);
        totalSizeText_ = core::SizeText(totalSize_);
        sizeLine = FormatText(t::kBackupSizeLine, {databaseSizeText_, fileSizeText_, totalSizeText_});
    }
    // Posted after the lock is released.
    SetSizeText(sizeLine);
}

void TDataBackupMgr::CalculationEnd() {
    Post(Ids().ended);
}

// ---- starting and continuing ----

void TDataBackupMgr::SetMaximumForType(int type) {
    // The maximum counts progress steps: 100 for the database phase and one per list entry after
    // the first for files. With 50 entries, Files gives 49 and All gives 149, room for positions
    // 100 through 149 after BackupAll sets 100. An empty list sets no maximum for Files or All.
    int entries = static_cast<int>(FileListSize());
    if (type == kBackupDatabase)
        SetMaximum(100);
    else if (type == kBackupFiles && entries > 0)
        SetMaximum(entries - 1);
    else if (type == kBackupAll && entries > 0)
        SetMaximum(entries + 99);
}

bool TDataBackupMgr::StartBackup() {
    std::string root;
    int type;
    {
        std::lock_guard lock(valuesMutex_);
        root = backupRoot_;
        type = backupType_;
    }
    // Nothing changes and no worker starts when the root is unset or absent.
    if (root.empty() || !platform::DirectoryExists(root))
        return false;
    // Cleared before the worker starts, so an earlier success is not read as this run's.
    SetSucceeded(false);
    // A backup never goes into the folder of another one: a second backup started within the same
    // second takes the next free second's name.
    std::time_t now = std::time(nullptr);
    std::string base = WithTrailingSlash(root) + t::kFolderPrefix;
    auto taken = [](const std::string& name) {
        return platform::DirectoryExists(name) || platform::FileExists(name);
    };
    std::string stamp = StampOf(now);
    // At most 3599 later seconds are tried; after that the last stamp tried is used as it stands.
    for (int later = 1; later < 3600 && taken(base + stamp); ++later)
        stamp = StampOf(now + later);
    std::string folder = base + stamp + "/";
    {
        // The three folders are set together under the lock; the worker reads them through
        // BackupFolder and ListPath.
        std::lock_guard lock(valuesMutex_);
        backupFolder_ = folder;
        historyFolder_ = folder;
        listFolder_ = folder + t::kBackupListFolder + "/";
    }
    // Creates the backup folder along with its list subfolder, where the worker saves its lists.
    platform::CreateDirectories(folder + t::kBackupListFolder);
    // The configuration is written before any worker starts; when it fails the folders just
    // created remain, but no backup runs.
    if (!WriteConfig(cfg::DBBackupPath, folder)) {
        ErrorBox(t::kSaveConfigFailed);
        return false;
    }
    // The maximum rests on the list left by the last calculation, so a calculation has to come
    // first.
    SetMaximumForType(type);
    // Written before the worker starts, so the folder's descriptor holds its type even if
    // FreshWork is never reached.
    WriteDescriptorNumber(folder, "BackupType", type);
    StartWorker(mainWorker_,
                std::make_unique<TDataBackupThread>([this] { BackupBegin(); }, [this] { FreshWork(); },
                                                    [this] { BackupEnd(); }));
    return true;
}

bool TDataBackupMgr::ContinueBackup() {
    std::string root;
    {
        std::lock_guard lock(valuesMutex_);
        root = backupRoot_;
    }
    // Every refusal shows its text, sets the configuration's BakDone to "1" and returns false.
    auto refuse = [this](const char* text) {
        ErrorBox(text);
        WriteConfig(cfg::BakDone, "1");
        return false;
    };
    if (root.empty() || !platform::DirectoryExists(root))
        return refuse(t::kNoBackupFolder);
    SetSucceeded(false);
    // The root here is the interrupted backup's own folder, not its parent: no dated folder is
    // made.
    std::string folder = WithTrailingSlash(root);
    std::string lists = folder + t::kBackupListFolder + "/";
    platform::CreateDirectories(lists);
    {
        std::lock_guard lock(valuesMutex_);
        backupFolder_ = folder;
        listFolder_ = lists;
    }
    if (!DescriptorExists(folder))
        return refuse(t::kNoBackupDescriptor);
    // Missing keys read as -1, so a descriptor without BackupType fails the range check below.
    int type = static_cast<int>(ReadDescriptorNumber(folder, "BackupType", -1));
    long long done = ReadDescriptorNumber(folder, "BakDone", -1);
    {
        std::lock_guard lock(valuesMutex_);
        backupType_ = type;
        doneFlag_ = done;
        databaseFinished_ = ReadDescriptorNumber(folder, "BakDBFinish", -1);
        filesFinished_ = ReadDescriptorNumber(folder, "BakFileFinish", -1);
    }
    // Refused when the descriptor says the backup finished (BakDone 1) or holds a type outside
    // Database through All.
    if (done == 1 || type < kBackupDatabase || type > kBackupAll)
        return refuse(t::kNotLastBackup);
    // The list FreshWork saved is the one continued; without it there is nothing to resume from.
    auto list = LoadListFile(lists + t::kBackupFileList);
    if (!list)
        return refuse(t::kNoBackupList);
    SetFileList(std::move(*list));
    SetMaximumForType(type);
    StartWorker(mainWorker_,
                std::make_unique<TDataBackupThread>([this] { BackupBegin(); }, [this] { ContinuedWork(); },
                                                    [this] { BackupEnd(); }));
    return true;
}

// ---- the backup worker ----

void TDataBackupMgr::BackupBegin() {
    SetPosition(0);
    Post(Ids().started);
    // Both lists start empty; a continued file phase reloads them from the list files.
    failedList_.clear();
    doneList_.clear();
    Post(Ids().busyOn);
}

void TDataBackupMgr::FreshWork() {
    std::string folder = BackupFolder();
    std::vector<std::string> entries = FileList();
    // An empty list writes no list file, and ContinueBackup refuses a folder without one.
    if (!entries.empty())
        SaveListFile(ListPath(t::kBackupFileList), entries);
    // The configuration's BakDone "0" marks a backup in progress until BackupEnd writes "1" on
    // success.
    WriteConfig(cfg::BakDone, "0");
    int type = BackupType();
    std::uint64_t database = DatabaseSize(), files = FileSize();
    // Each size counts only for the phases the type runs: Files writes DBSize 0, Database writes
    // FileSize 0, and TotalSize is their sum.
    std::uint64_t dbSize = type == kBackupFiles ? 0 : database;
    std::uint64_t fileSize = type == kBackupDatabase ? 0 : files;
    WriteDescriptorNumber(folder, "BackupType", type);
    WriteDescriptorSize(folder, "DBSize", dbSize);
    WriteDescriptorSize(folder, "FileSize", fileSize);
    WriteDescriptorSize(folder, "TotalSize", dbSize + fileSize);
    for (const char* key : {"BakDone", "BakDBFinish", "BakFileFinish"})
        WriteDescriptorNumber(folder, key, 0);
    bool ok = false;
    if (type == kBackupDatabase) {
        ok = BackupDatabase();
        // The database phase moves no position of its own, so a success jumps straight to the
        // maximum of 100.
        if (ok)
            SetPosition(ProgressMaximum());
    } else if (type == kBackupFiles) {
        ok = BackupFiles();
    } else if (type == kBackupAll) {
        ok = BackupAll(false);
    }
    SetSucceeded(ok);
}

void TDataBackupMgr::ContinuedWork() {
    int type = BackupType();
    bool ok = false;
    if (type == kBackupDatabase) {
        ok = BackupDatabase();
        if (ok)
            SetPosition(ProgressMaximum());
    } else if (type == kBackupFiles) {
        ok = ContinueBackupFiles();
    } else if (type == kBackupAll) {
        ok = BackupAll(true);
    }
    SetSucceeded(ok);
}

bool TDataBackupMgr::BackupAll(bool continued) {
    // A failed database phase abandons the whole backup before any file is copied; after a success
    // the descriptor records the database as finished and the files as not, and the file phase
    // starts from position 100.
    if (!BackupDatabase()) {
        ErrorBox(t::kFullBackupAbandoned);
        return false;
    }
    SetPosition(100);
    std::string folder = BackupFolder();
    WriteDescriptorNumber(folder, "BakDone", 0);
    WriteDescriptorNumber(folder, "BakDBFinish", 1);
    WriteDescriptorNumber(folder, "BakFileFinish", 0);
    if (!(continued ? ContinueBackupFiles() : BackupFiles()))
        return false;
    SetStatus(t::kFullBackupDone);
    return true;
}

bool TDataBackupMgr::BackupDatabase() {
    try {
        std::string folder = BackupFolder();
        {
            std::lock_guard lock(valuesMutex_);
            // The root is read under the lock because the page sets it from another thread.
            if (backupRoot_.empty() || !platform::DirectoryExists(backupRoot_))
                return false;
        }
        // The backup script is written from its template on every run before it is executed.
        if (!WriteFromTemplate("mysql_backup.bat")) {
            ErrorBox(t::kBackupScriptFailed);
            return false;
        }
        if (!TestBackupDatabaseConnection()) {
            WarningBox(t::kNoDatabaseForBackup);
            return false;
        }
        SetStatus(t::kBackingUpDatabase);
        auto failed = [this] {
            SetStatus(t::kDatabaseBackupFailed);
            failedList_.push_back(t::kDatabaseBackupFailedLine);
            return false;
        };
        std::optional<int> exitCode = RunDatabaseScript("mysql_backup.bat");
        // The dump file is found through the configuration's DBRestorePathName value.
        std::string dump = ReadConfig(cfg::DBRestorePathName);
        // A dump tool that reports a failure leaves a partial dump: it is never taken for a backup.
        if (!exitCode || *exitCode != 0) {
            if (!dump.empty())
                platform::RemoveFile(dump);
            return failed();
        }
        // A missing path or a zero-byte dump is also a failure; a zero-byte file is removed.
        if (dump.empty() || RegularFileSize(dump) == 0) {
            if (!dump.empty())
                platform::RemoveFile(dump);
            return failed();
        }
        std::string archive = folder + t::kDatabaseArchive;
        bool packed = CompressFileToArchive(dump, archive);
        // The dump is removed whether or not packing worked, so only the archive stays in the
        // backup folder.
        platform::RemoveFile(dump);
        if (!packed)
            return failed();
        // The archive's CRC-32 goes into the descriptor as dbcrc; when it cannot be read the phase
        // fails though the archive stays.
        std::optional<std::int32_t> crc = FileCrc32(archive);
        if (!crc)
            return failed();
        WriteDescriptorNumber(folder, "dbcrc", *crc);
        doneList_.push_back(t::kDatabaseBackedUp);
        SetStatus(t::kDatabaseBackupDone);
        return true;
    } catch (...) {
        // Any exception counts as a failed phase.
        return false;
    }
}

std::optional<std::string> TDataBackupMgr::TargetOf(const std::string& entry) const {
    // The cabinet is tried first, so a cabinet lying below the suite root goes to the backup's
    // cabinet copy, not to its place below the suite. Other entries keep their path below the
    // suite root: with root "/s/", "/s/NimbraIMServer/a" becomes the backup folder plus
    // "/NimbraIMServer/a". Without a suite root they get no target.
    std::string folder = WithoutTrailingSlash(BackupFolder());
    if (auto target = MapEntry(entry, WithoutTrailingSlash(fileCabinet_), folder + "/" + t::kFileArkCopy))
        return target;
    if (suiteRoot_.empty())
        return std::nullopt;
    return MapEntry(entry, WithoutTrailingSlash(suiteRoot_), folder);
}

bool TDataBackupMgr::RunFilePhase(bool continued) {
    try {
        {
            std::lock_guard lock(valuesMutex_);
            if (backupRoot_.empty() || !platform::DirectoryExists(backupRoot_))
                return false;
        }
        // Both folders are read afresh for each phase, as TargetOf uses them for every entry.
        suiteRoot_ = SuiteRoot();
        fileCabinet_ = FileCabinetFolder();
        size_t start = 0;
        if (continued) {
            // A continued phase reloads the lists saved so far, so the lists written at the end
            // keep earlier results.
            LoadListIfPresent(ListPath(t::kBackupDoneList), doneList_);
            LoadListIfPresent(ListPath(t::kBackupFailedList), failedList_);
            // A failed list saved before ends with its hint: it is written again at the end.
            if (!failedList_.empty() && failedList_.back() == t::kBackupFailedHint)
                failedList_.pop_back();
            // The list index where copying resumes; a fresh phase starts at 0.
            start = ResumeIndex();
        }
        SetStatus(t::kBackingUpFiles);
        // The position reached so far: 0 for type Files, 100 after the database phase of type All.
        int base = ProgressPosition();
        if (FileListSize() == 0)
            SetPosition(ProgressMaximum());
        // The last field is true, the value the restore passes only for kOverwriteFiles.
        CopyPhase phase{ListPath(t::kBackupDoneList), [this](const std::string& e) { return TargetOf(e); },
                        true};
        CopyEntries(start, base, phase);
        doneList_.push_back(t::kFilesBackedUp);
        SaveListFile(ListPath(t::kBackupDoneList), doneList_);
        SetStatus(t::kFilesBackupDone);
        return true;
    } catch (...) {
        return false;
    }
}

bool TDataBackupMgr::BackupFiles() {
    return RunFilePhase(false);
}

bool TDataBackupMgr::ContinueBackupFiles() {
    return RunFilePhase(true);
}

void TDataBackupMgr::BackupEnd() {
    try {
        // The lists are saved first, whatever the outcome, so an unfinished backup can be
        // continued from them.
        SaveLists(ListPath(t::kBackupDoneList), ListPath(t::kBackupFailedList), t::kBackupFailedHint);
        bool ok = Succeeded();
        int type = BackupType();
        std::string folder = BackupFolder();
        if (ok) {
            WriteConfig(cfg::LastBackupTime, LocalTimeText("%Y-%m-%d"));
            AppendActivityLine(type == kBackupDatabase ? t::kBackupDoneA
                               : type == kBackupFiles  ? t::kBackupDoneB
                                                       : t::kBackupDoneC);
            WriteConfig(cfg::BakDone, "1");
            WriteDescriptorNumber(folder, "BakDone", 1);
            // The finish flags follow the type: Files never ran the database phase and writes
            // BakDBFinish 0; Database writes BakFileFinish 0.
            WriteDescriptorNumber(folder, "BakDBFinish", type == kBackupFiles ? 0 : 1);
            WriteDescriptorNumber(folder, "BakFileFinish", type == kBackupDatabase ? 0 : 1);
            TDataLog record;
            {
                std::lock_guard lock(valuesMutex_);
                record.backtime = backupTimeText_;
                record.backsize = type == kBackupDatabase ? databaseSizeText_
                                  : type == kBackupFiles  ? fileSizeText_
                                                          : totalSizeText_;
                record.backdir = historyFolder_;
            }
            record.backtype = BackupTypeText(type);
            // A backup continued after a restart of the console has no values of its start in memory:
            // its record takes them from its descriptor and folder.
            if (record.backtime.empty())
                record.backtime = LocalTimeText("%Y-%m-%d %H:%M");
            if (record.backsize.empty())
                record.backsize = core::SizeText(
                    static_cast<std::uint64_t>(std::max(0LL, ReadDescriptorNumber(folder, "TotalSize", 0))));
            if (record.backdir.empty())
                record.backdir = folder;
            AppendHistory(record);
        } else {
            // An unfinished backup keeps BakDone 0 in the descriptor and the configuration, the
            // state ContinueBackup accepts.
            WriteDescriptorNumber(folder, "BakDone", 0);
            WriteConfig(cfg::BakDone, "0");
        }
        // A failure list opens the list folder and that file; otherwise the backup folder is
        // opened.
        if (!failedList_.empty()) {
            OpenFolder(ListPath(""));
            OpenFile(ListPath(t::kBackupFailedList));
        } else {
            OpenFolder(folder);
        }
    } catch (...) {
    }
    // Runs after the try block, so the reset and the ended and busy-off posts happen even when the
    // steps above throw.
    ResetTotalSize();
    Post(Ids().ended);
    Post(Ids().busyOff);
    RunOnUi(Hooks().notifyLogPage);
}

} // namespace core
