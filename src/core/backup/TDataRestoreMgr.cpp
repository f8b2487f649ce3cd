/*
 * Measures and runs restores of a chosen backup folder into the installation. StartCalculate reads
 * the folder's descriptor, lists the backup's files, splits their sizes into cabinet and other
 * parts and compares them with free space. StartRestore or ContinueRestore then start a worker
 * whose RestoreBegin stops the services, whose FreshWork or ContinuedWork restores, and whose
 * RestoreEnd records the outcome, restarts the services and writes the history. Page values and
 * measured sizes are shared under valuesMutex_. The descriptor keys ResDone, ResDBFinish,
 * ResFileFinish and CopyType and the restore list files let an interrupted restore resume.
 */
#include "core/backup/TDataRestoreMgr.h"

#include "core/backup/ArchiveFile.h"
#include "core/backup/BackupDescriptor.h"
#include "core/backup/BackupTexts.h"
#include "core/backup/DatabaseScripts.h"
#include "core/backup/ListFile.h"
#include "core/backup/SizeText.h"
#include "core/backup/SuiteFolders.h"
#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/deploy/ComponentWriters.h"
#include "core/deploy/SchemaUpgrade.h"
#include "core/deploy/ServiceControl.h"
#include "core/deploy/ServiceGroups.h"
#include "core/util/TextUtil.h"
#include "platform/Files.h"

#include <charconv>
#include <filesystem>

namespace core {

namespace t = backup_texts;

namespace {

// The message ids this manager posts for its progress, status, size and busy changes, handed to
// the base class.
constexpr ProgressIds kRestoreIds{kRestoreMaximumChanged, kRestorePositionChanged, kRestoreStatusChanged,
                                  kRestoreSizeChanged,    kRestoreBusyOn,          kRestoreBusyOff,
                                  kRestoreEnded,          kRestoreStarted};

// The upload folders as they lie in a backup folder, relative to it.
constexpr const char* kUploadFolders[] = {
    "NimbraAppServer/xampp/htdocs/xms/www/headpicture", "NimbraAppServer/xampp/htdocs/xms/www/roompicture",
    "NimbraAppServer/xampp/htdocs/xms/www/uploads", "NimbraAppServer/xampp/htdocs/notice/www/upload",
    "NimbraAppServer/xampp/htdocs/uc/www/upload"};

// The console's own settings files in the installation folder.
constexpr const char* kConsoleFiles[] = {"sysver.db", "ClientConfig.db", "DBConfig.db"};

// Accepts only a whole unsigned decimal number: "1024" gives 1024, while "", "-1", " 12", "12kB"
// and values above 2^64-1 give nothing.
std::optional<std::uint64_t> ParseSize(const std::string& text) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

// The history text of a copy type; any other number gives the empty text.
std::string CopyTypeText(int type) {
    if (type == kKeepExistingFiles)
        return t::kCopyA;
    if (type == kOverwriteFiles)
        return t::kCopyB;
    return std::string();
}

TDataRestoreMgr::TDataRestoreMgr(Prompter& prompter, BackupHooks hooks)
    : BackupManagerBase(prompter, std::move(hooks), kRestoreIds) {}

TDataRestoreMgr::~TDataRestoreMgr() {
    // Waits for the workers before the members go, because every stage lambda captures this.
    WaitForWorkers();
}

void TDataRestoreMgr::LoadResLog() {
    LoadHistory(InstallPath(t::kRestoreHistoryLog));
}

void TDataRestoreMgr::SetChosenFolder(const std::string& folder) {
    std::lock_guard lock(valuesMutex_);
    chosenFolder_ = folder;
}

void TDataRestoreMgr::SetCopyType(int type) {
    std::lock_guard lock(valuesMutex_);
    copyType_ = type;
}

void TDataRestoreMgr::SetRestoreTimeText(const std::string& text) {
    std::lock_guard lock(valuesMutex_);
    restoreTimeText_ = text;
}

void TDataRestoreMgr::ResetGrandTotal() {
    std::lock_guard lock(valuesMutex_);
    grandTotal_ = 0;
}

int TDataRestoreMgr::BackupType() const {
    std::lock_guard lock(valuesMutex_);
    return backupType_;
}

int TDataRestoreMgr::CopyType() const {
    std::lock_guard lock(valuesMutex_);
    return copyType_;
}

std::string TDataRestoreMgr::ChosenFolder() const {
    std::lock_guard lock(valuesMutex_);
    return chosenFolder_;
}

std::uint64_t TDataRestoreMgr::GrandTotal() const {
    std::lock_guard lock(valuesMutex_);
    return grandTotal_;
}

std::uint64_t TDataRestoreMgr::DatabaseSize() const {
    std::lock_guard lock(valuesMutex_);
    return databaseSize_;
}

std::uint64_t TDataRestoreMgr::FileSize() const {
    std::lock_guard lock(valuesMutex_);
    return fileSize_;
}

std::uint64_t TDataRestoreMgr::FileCabinetPart() const {
    std::lock_guard lock(valuesMutex_);
    return cabinetPart_;
}

std::uint64_t TDataRestoreMgr::OtherFilesPart() const {
    std::lock_guard lock(valuesMutex_);
    return otherPart_;
}

std::string TDataRestoreMgr::SourceFolder() const {
    std::lock_guard lock(valuesMutex_);
    return sourceFolder_;
}

std::string TDataRestoreMgr::ListPath(const char* name) const {
    std::lock_guard lock(valuesMutex_);
    return listFolder_ + name;
}

// ---- size calculation ----

void TDataRestoreMgr::StartCalculate() {
    StartWorker(calculationWorker_, std::make_unique<TCalculateThread>([this] { CalculationBegin(); },
                                                                       [this] { CalculationWork(); },
                                                                       [this] { CalculationEnd(); }));
}

void TDataRestoreMgr::CalculationBegin() {
    Post(Ids().started);
    SetFileList({});
    std::lock_guard lock(valuesMutex_);
    // The lock is held to the end of the function, so the source folder and the cleared total
    // change together.
    sourceFolder_ = WithTrailingSlash(chosenFolder_);
    // The list is gone, so is the measure of an earlier calculation: a calculation that ends early
    // must leave nothing the page could start a restore with.
    grandTotal_ = 0;
}

// Unlike the backup's list it names no installation folder or console files; each listed folder
// comes before its contents, and the cabinet copy comes last.
std::vector<std::string> TDataRestoreMgr::BuildFileList(const std::string& source) const {
    std::vector<std::string> entries;
    entries.push_back(source + "NimbraIMServer/");
    for (const char* folder : kUploadFolders) {
        entries.push_back(source + folder);
        ListFolderRecursive(source + folder, entries);
    }
    entries.push_back(source + t::kFileArkCopy);
    ListFolderRecursive(source + t::kFileArkCopy, entries);
    return entries;
}

void TDataRestoreMgr::CalculationWork() {
    std::string source = SourceFolder();
    // Nothing is measured when no folder was chosen or it lacks a descriptor; the empty list and
    // zero total from CalculationBegin stay.
    if (ChosenFolder().empty() || !platform::DirectoryExists(source) || !DescriptorExists(source))
        return;
    // A missing BackupType reads as -1 and is reported as damaged below.
    int type = static_cast<int>(ReadDescriptorNumber(source, "BackupType", -1));
    {
        std::lock_guard lock(valuesMutex_);
        backupType_ = type;
    }
    if (type < 0 || type > 2) {
        ErrorBox(t::kDamagedBackup);
        return;
    }
    SetSizeText(t::kCalculating);
    // Parsed strictly with ParseSize, so a value such as "12kB" counts as damage rather than as
    // 12.
    std::optional<std::uint64_t> database = ParseSize(ReadDescriptorText(source, "DBSize", "0"));
    if (!database) {
        // A descriptor whose size is no number is as unreadable as one without a type.
        ErrorBox(t::kDamagedBackup);
        return;
    }
    std::vector<std::string> entries = BuildFileList(source);
    std::string cabinetCopy = source + t::kFileArkCopy;
    std::uint64_t files = 0, cabinet = 0, other = 0;
    for (const std::string& entry : entries) {
        std::uint64_t size = RegularFileSize(entry);
        files += size;
        (MapEntry(entry, cabinetCopy, cabinetCopy) ? cabinet : other) += size;
    }
    SetFileList(std::move(entries));
    std::string install = InstallFolder();
    std::string cabinetFolder = FileCabinetFolder();
    // A folder that does not exist yet, such as a cabinet not yet created, reads 0 free bytes.
    std::uint64_t freeInstall = FreeSpaceOfFolder(install);
    std::uint64_t freeCabinet = FreeSpaceOfFolder(cabinetFolder);
    std::uint64_t total = *database + files;
    {
        std::lock_guard lock(valuesMutex_);
        databaseSize_ = *database;
        fileSize_ = files;
        cabinetPart_ = cabinet;
        otherPart_ = other;
        grandTotal_ = total;
        freeInstall_ = freeInstall;
        freeCabinet_ = freeCabinet;
        grandTotalText_ = core::SizeText(total);
    }
    // On one file system the whole total, database included, is compared with the installation's
    // free space. Otherwise the cabinet part is checked against the cabinet's free space and the
    // other files against the installation's, the database shown but not added: database 2 GB,
    // other 1 GB, free 1.5 GB gives no warning.
    if (SameFileSystem(cabinetFolder, install)) {
        SetSizeText(FormatText(t::kRestoreSizeLine, {core::SizeText(*database), core::SizeText(files),
                                                     core::SizeText(freeInstall), core::SizeText(total)}));
        if (freeInstall < total)
            WarningBox(t::kNoSpaceSameDisk);
    } else {
        SetSizeText(
            FormatText(t::kRestoreSizeLineOther,
                       {core::SizeText(*database), core::SizeText(other), core::SizeText(freeInstall)}) +
            "\n" +
            FormatText(t::kRestoreSizeLineCabinet, {core::SizeText(cabinet), core::SizeText(freeCabinet)}));
        if (freeCabinet < cabinet)
            WarningBox(t::kNoSpaceCabinet);
        if (freeInstall < other)
            WarningBox(t::kNoSpaceOther);
    }
}

void TDataRestoreMgr::CalculationEnd() {
    Post(Ids().ended);
}

// ---- starting and continuing ----

void TDataRestoreMgr::SetMaximumForType(int type) {
    // The same step counts as the backup's: 100 for the database, one per entry after the first
    // for files, and entries + 99 for both.
    int entries = static_cast<int>(FileListSize());
    if (type == 0)
        SetMaximum(100);
    else if (type == 1 && entries > 0)
        SetMaximum(entries - 1);
    else if (type == 2 && entries > 0)
        SetMaximum(entries + 99);
}

bool TDataRestoreMgr::StartRestore() {
    // The type and the file list come from the last calculation; unlike ContinueRestore, no
    // descriptor is read here.
    std::string chosen = ChosenFolder();
    if (chosen.empty() || !platform::DirectoryExists(chosen))
        return false;
    SetSucceeded(false);
    std::string cabinet = FileCabinetFolder();
    // The cabinet is created before the worker starts, so the file phase has its target folder.
    platform::CreateDirectories(cabinet);
    std::string source = WithTrailingSlash(chosen);
    platform::CreateDirectories(source + t::kRestoreListFolder);
    {
        std::lock_guard lock(valuesMutex_);
        sourceFolder_ = source;
        listFolder_ = source + t::kRestoreListFolder + "/";
    }
    SetMaximumForType(BackupType());
    StartWorker(mainWorker_,
                std::make_unique<TDataRestoreThread>([this] { RestoreBegin(); }, [this] { FreshWork(); },
                                                     [this] { RestoreEnd(); }));
    return true;
}

bool TDataRestoreMgr::ContinueRestore() {
    std::string chosen = ChosenFolder();
    if (chosen.empty() || !platform::DirectoryExists(chosen))
        return false;
    SetSucceeded(false);
    platform::CreateDirectories(FileCabinetFolder());
    std::string source = WithTrailingSlash(chosen);
    std::string lists = source + t::kRestoreListFolder + "/";
    platform::CreateDirectories(lists);
    {
        std::lock_guard lock(valuesMutex_);
        sourceFolder_ = source;
        listFolder_ = lists;
    }
    // Every refusal shows its text, sets the configuration's ResDone to "1" and returns false.
    auto refuse = [this](const char* text) {
        ErrorBox(text);
        WriteConfig(cfg::ResDone, "1");
        return false;
    };
    if (!DescriptorExists(source))
        return refuse(t::kNoRestoreDescriptor);
    // Missing keys read as -1; a restore is accepted only when the backup finished (BakDone 1) and
    // this folder's restore did not (ResDone not 1).
    int type = static_cast<int>(ReadDescriptorNumber(source, "BackupType", -1));
    long long bakDone = ReadDescriptorNumber(source, "BakDone", -1);
    long long resDone = ReadDescriptorNumber(source, "ResDone", -1);
    {
        std::lock_guard lock(valuesMutex_);
        backupType_ = type;
        bakDone_ = bakDone;
        resDone_ = resDone;
        resDatabaseFinished_ = ReadDescriptorNumber(source, "ResDBFinish", -1);
        resFilesFinished_ = ReadDescriptorNumber(source, "ResFileFinish", -1);
        // The copy type FreshWork stored, 0 when the key is absent.
        copyType_ = static_cast<int>(ReadDescriptorNumber(source, "CopyType", 0));
    }
    // A type that is none of A, B, C cannot be continued either: nothing would be restored.
    if (bakDone != 1 || resDone == 1 || type < 0 || type > 2)
        return refuse(t::kNotLastRestore);
    auto list = LoadListFile(lists + t::kRestoreFileList);
    if (!list)
        return refuse(t::kNoRestoreList);
    SetFileList(std::move(*list));
    SetMaximumForType(type);
    StartWorker(mainWorker_,
                std::make_unique<TDataRestoreThread>([this] { RestoreBegin(); }, [this] { ContinuedWork(); },
                                                     [this] { RestoreEnd(); }));
    return true;
}

// ---- the restore worker ----

void TDataRestoreMgr::Services(bool start) {
    // A set groups_ is used as it is; otherwise a service manager, its control and groups are
    // built for this call only.
    auto run = [start](ServiceGroups& groups) {
        start ? groups.StartAllServices() : groups.StopAllServices();
    };
    if (groups_) {
        run(*groups_);
        return;
    }
    auto manager = MakeServiceManager();
    ServiceControl control(*manager, platform::SystemClock());
    ServiceGroups groups(control, DefaultHealthProbes());
    run(groups);
}

void TDataRestoreMgr::RestoreBegin() {
    {
        std::lock_guard lock(valuesMutex_);
        // The source folder is taken again from the chosen folder when the worker starts.
        sourceFolder_ = WithTrailingSlash(chosenFolder_);
    }
    failedList_.clear();
    doneList_.clear();
    Post(Ids().started);
    SetPosition(0);
    Post(Ids().busyOn);
    SetStatus(t::kStoppingServices);
    // The services are stopped before any database or file is touched, with a status telling so.
    Services(false);
}

void TDataRestoreMgr::FreshWork() {
    std::string source = SourceFolder();
    std::vector<std::string> entries = FileList();
    if (!entries.empty())
        SaveListFile(ListPath(t::kRestoreFileList), entries);
    // The lists of an earlier restore of this folder are no part of this one: continuing it must
    // resume from what this restore handled and report only its own failures.
    platform::RemoveFile(ListPath(t::kRestoreDoneList));
    platform::RemoveFile(ListPath(t::kRestoreFailedList));
    // ResDone "0" marks a restore in progress; the descriptor keeps the copy type so a continued
    // restore copies the same way.
    WriteConfig(cfg::ResDone, "0");
    WriteDescriptorNumber(source, "CopyType", CopyType());
    for (const char* key : {"ResDone", "ResDBFinish", "ResFileFinish"})
        WriteDescriptorNumber(source, key, 0);
    int type = BackupType();
    bool ok = false;
    if (type == 0) {
        ok = RestoreDatabase();
        // The position reaches 100 once the database step returns.
        SetPosition(100);
    } else if (type == 1) {
        ok = RestoreFiles();
    } else if (type == 2) {
        ok = RestoreAll(false);
    }
    // A zero total after a success means another restore needs a new calculation.
    if (ok)
        ResetGrandTotal();
    SetSucceeded(ok);
}

void TDataRestoreMgr::ContinuedWork() {
    int type = BackupType();
    bool ok = false;
    if (type == 0) {
        ok = RestoreDatabase();
        SetPosition(100);
    } else if (type == 1) {
        ok = ContinueRestoreFiles();
    } else if (type == 2) {
        ok = RestoreAll(true);
    }
    if (ok)
        ResetGrandTotal();
    SetSucceeded(ok);
}

bool TDataRestoreMgr::RestoreAll(bool continued) {
    long long databaseFinished;
    {
        std::lock_guard lock(valuesMutex_);
        databaseFinished = resDatabaseFinished_;
    }
    // A continued restore whose descriptor holds ResDBFinish 1 skips the database and goes
    // straight to the files; a fresh one, or one with any other value, restores the database first
    // and abandons everything if that fails.
    if ((!continued || databaseFinished != 1) && !RestoreDatabase()) {
        ErrorBox(t::kFullRestoreAbandoned);
        return false;
    }
    SetPosition(100);
    std::string source = SourceFolder();
    // After the database the descriptor records it as finished and the files as not, so a later
    // continuation skips it.
    WriteDescriptorNumber(source, "ResDone", 0);
    WriteDescriptorNumber(source, "ResDBFinish", 1);
    WriteDescriptorNumber(source, "ResFileFinish", 0);
    if (!(continued ? ContinueRestoreFiles() : RestoreFiles()))
        return false;
    SetStatus(t::kFullRestoreDone);
    return true;
}

bool TDataRestoreMgr::RestoreDatabase() {
    std::string temporary;
    try {
        std::string source = SourceFolder();
        SetStatus(t::kCheckingArchive);
        std::string archive = source + t::kDatabaseArchive;
        if (!platform::FileExists(archive)) {
            ErrorBox(t::kNoArchive);
            return false;
        }
        temporary = source + t::kTempArchivePrefix + t::kDatabaseArchive;
        // A leftover file from an earlier run is removed first, so it cannot pass the existence
        // check below.
        platform::RemoveFile(temporary);
        ExtractArchiveToFile(archive, temporary);
        if (!platform::FileExists(temporary)) {
            // Cleared so the exception handler removes nothing.
            temporary.clear();
            ErrorBox(t::kArchiveUnpackFailed);
            return false;
        }
        bool ok = false;
        // The restore script reaches the unpacked dump through DBRestorePathName, so that value is
        // written before the script.
        if (!WriteConfig(cfg::DBRestorePathName, temporary)) {
            ErrorBox(t::kSaveConfigFailed);
        } else if (!WriteFromTemplate("mysql_restore.bat")) {
            ErrorBox(t::kRestoreScriptFailed);
        } else {
            SetStatus(t::kRestoringDatabase);
            std::optional<int> exitCode = RunDatabaseScript("mysql_restore.bat");
            // A load the client reports as failed is no restore.
            if (!exitCode || *exitCode != 0) {
                SetStatus(t::kDatabaseRestoreFailed);
            } else {
                // The schema upgrade runs only after a load that exited with 0.
                RunSchemaUpgradeScript();
                SetStatus(t::kDatabaseRestoreDone);
                ok = true;
            }
        }
        // The unpacked dump never stays behind, whatever the outcome.
        platform::RemoveFile(temporary);
        return ok;
    } catch (...) {
        if (!temporary.empty())
            platform::RemoveFile(temporary);
        return false;
    }
}

std::optional<std::string> TDataRestoreMgr::TargetOf(const std::string& entry) const {
    std::string source = WithoutTrailingSlash(SourceFolder());
    // An entry below the backup's cabinet copy goes to the same relative place in the cabinet; any
    // other entry below the source goes to the same relative place below the suite root.
    std::optional<std::string> target = MapEntry(entry, source + "/" + t::kFileArkCopy, fileCabinet_);
    // Without a suite root there is nowhere to put the suite's folders.
    if (!target && !suiteRoot_.empty())
        target = MapEntry(entry, source, WithoutTrailingSlash(suiteRoot_));
    // The console's own settings are never given back, whatever a list file names.
    if (target) {
        // Both sides are normalised, so forms such as "a/./b" or "a//b" still match "a/b".
        std::filesystem::path path = std::filesystem::path(*target).lexically_normal();
        for (const char* own : kConsoleFiles)
            if (path == std::filesystem::path(InstallPath(own)).lexically_normal())
                return std::nullopt;
    }
    return target;
}

bool TDataRestoreMgr::RunFilePhase(bool continued) {
    try {
        if (!platform::DirectoryExists(SourceFolder()))
            return false;
        // Stripped once here, so TargetOf maps to it directly.
        fileCabinet_ = WithoutTrailingSlash(FileCabinetFolder());
        suiteRoot_ = SuiteRoot();
        size_t start = 0;
        if (continued) {
            LoadListIfPresent(ListPath(t::kRestoreDoneList), doneList_);
            LoadListIfPresent(ListPath(t::kRestoreFailedList), failedList_);
            // A failed list saved before ends with its hint; it is written again at the end.
            if (!failedList_.empty() && failedList_.back() == t::kRestoreFailedHint)
                failedList_.pop_back();
            start = ResumeIndex();
        }
        SetStatus(t::kRestoringFiles);
        // The position reached so far: 0 for type Files, 100 after the database phase of type All.
        int base = ProgressPosition();
        if (FileListSize() == 0)
            SetPosition(ProgressMaximum());
        CopyPhase phase{ListPath(t::kRestoreDoneList), [this](const std::string& e) { return TargetOf(e); },
                        CopyType() == kOverwriteFiles};
        CopyEntries(start, base, phase);
        doneList_.push_back(t::kFilesRestored);
        SaveListFile(ListPath(t::kRestoreDoneList), doneList_);
        SetStatus(t::kFilesRestoreDone);
        return true;
    } catch (...) {
        return false;
    }
}

bool TDataRestoreMgr::RestoreFiles() {
    return RunFilePhase(false);
}

bool TDataRestoreMgr::ContinueRestoreFiles() {
    return RunFilePhase(true);
}

void TDataRestoreMgr::RestoreEnd() {
    try {
        // The lists are saved first, whatever the outcome, so an unfinished restore can be
        // continued from them.
        SaveLists(ListPath(t::kRestoreDoneList), ListPath(t::kRestoreFailedList), t::kRestoreFailedHint);
        bool ok = Succeeded();
        int type = BackupType();
        std::string source = SourceFolder();
        if (ok) {
            AppendActivityLine(type == 0   ? t::kRestoreDoneA
                               : type == 1 ? t::kRestoreDoneB
                                           : t::kRestoreDoneC);
            WriteDescriptorNumber(source, "ResDone", 1);
            // The finish flags follow the type: type 1 never restored the database and type 0
            // restored no files.
            WriteDescriptorNumber(source, "ResDBFinish", type == 1 ? 0 : 1);
            WriteDescriptorNumber(source, "ResFileFinish", type == 0 ? 0 : 1);
            WriteConfig(cfg::ResDone, "1");
        }
    } catch (...) {
    }
    // The services come back whatever happened before.
    std::string kept = StatusText();
    SetStatus(t::kRestartingServices);
    try {
        Services(true);
    } catch (...) {
    }
    RunOnUi(Hooks().refreshStatusPage);
    SetStatus(kept);
    try {
        if (Succeeded()) {
            TDataLog record;
            {
                std::lock_guard lock(valuesMutex_);
                // The record takes the copy type's text where a backup record has its backup type.
                record = {restoreTimeText_, CopyTypeText(copyType_), grandTotalText_, chosenFolder_};
            }
            // A restore continued after a restart of the console has no measure of its own in memory:
            // its record takes the size of its descriptor and of the files it restored.
            if (record.backtime.empty())
                record.backtime = LocalTimeText("%Y-%m-%d %H:%M");
            if (record.backsize.empty()) {
                // The fallback size is the descriptor's database size plus the regular files now
                // in the restore's list.
                std::uint64_t total =
                    ParseSize(ReadDescriptorText(SourceFolder(), "DBSize", "0")).value_or(0);
                for (const std::string& entry : FileList())
                    total += RegularFileSize(entry);
                record.backsize = core::SizeText(total);
            }
            AppendHistory(record);
        }
        // Only a failure list opens anything; a clean restore opens no folder.
        if (!failedList_.empty()) {
            OpenFolder(ListPath(""));
            OpenFile(ListPath(t::kRestoreFailedList));
        }
    } catch (...) {
    }
    // The page hooks run last; refreshOrganisation is called directly and only when it is set.
    Post(Ids().busyOff);
    Post(Ids().ended);
    RunOnUi(Hooks().notifyLogPage);
    RunOnUi(Hooks().closeWebOrganisationPage);
    RunOnUi(Hooks().reloadWebAttributeGroup);
    if (Hooks().refreshOrganisation)
        Hooks().refreshOrganisation();
}

} // namespace core
