// imcfg commands of the backup and restore pages: backup calculate|start|resume|status|history and
// restore examine|start|resume|history. They run the console's managers to completion.

#include "cli/Cli.h"
#include "cli/CliPrompter.h"
#include "core/app/TIMRoot.h"
#include "core/backup/BackupDialogController.h"
#include "core/backup/BackupLogPage.h"
#include "core/backup/BackupTexts.h"
#include "core/backup/RestoreDialogController.h"
#include "core/config/ConfigStore.h"
#include "core/util/TextUtil.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace cli {
namespace {

// Prints what the page would show: status lines (not each copied entry) and size lines.
class ConsoleTarget : public core::NotifyTarget {
public:
    // The two ids pick which posted events are status and size changes; any other id is ignored.
    ConsoleTarget(const core::BackupManagerBase& manager, int statusId, int sizeId)
        : manager_(manager), statusId_(statusId), sizeId_(sizeId) {}
    void Post(int id) override {
        // The lock serialises concurrent Post calls and guards last_.
        std::lock_guard lock(mutex_);
        if (id == statusId_) {
            std::string status = manager_.StatusText();
            // A status is printed only when it is non-empty, differs from the previous one and is
            // not a copying line, so per-entry progress stays off the console.
            if (!status.empty() && status != last_ && !core::StartsWith(status, core::backup_texts::kCopying))
                Print(status);
            // last_ is updated even for unprinted copying lines, so a status that comes back after
            // them is printed again.
            last_ = status;
        } else if (id == sizeId_) {
            Print(manager_.SizeText());
        }
    }
    // Calls are run at once on the posting thread instead of being queued.
    void PostCall(std::function<void()> call) override { call(); }

private:
    const core::BackupManagerBase& manager_;
    int statusId_;
    int sizeId_;
    std::mutex mutex_;
    std::string last_;
};

// The desktop requests at the end of an operation become lines naming the paths.
void PrintInsteadOfOpening(core::BackupManagerBase& manager) {
    manager.Hooks().openFolder = [](const std::string& path) { Print("folder: " + path); };
    manager.Hooks().openFile = [](const std::string& path) { Print("failed list: " + path); };
}

std::string Absolute(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(folder, ec);
    // On failure the folder is returned as given; otherwise it is made absolute and normalised,
    // e.g. a/../b under /srv becomes /srv/b.
    return ec ? folder : path.lexically_normal().string();
}

// The index of a one-character word in letters, matched case-insensitively or by its digit: with
// "ABC", "b" and "1" both give 1, while "3" or "AB" give -1.
int TypeOf(const std::string& word, const char* letters) {
    for (int i = 0; letters[i]; ++i)
        if (word.size() == 1 && (std::toupper(static_cast<unsigned char>(word[0])) == letters[i] ||
                                 word[0] == static_cast<char>('0' + i)))
            return i;
    return -1;
}

// Row i is paired with the i-th history entry counted from the end, so the history must hold at
// least as many entries as there are rows.
int PrintHistory(const std::vector<core::BackupLogRow>& rows, const std::vector<core::TDataLog>& history) {
    for (size_t i = 0; i < rows.size(); ++i)
        Print(rows[i].time + "\t" + rows[i].type + "\t" + rows[i].size + "\t" +
              history[history.size() - 1 - i].backdir);
    return 0;
}

int RunBackup(const CommandGroup& self, const Args& a) {
    if (a.empty())
        return Usage(self, false);
    const std::string& word = a[0];
    // start takes TYPE and FOLDER; every other word takes nothing after it.
    bool known =
        (word == "start" && a.size() == 3) ||
        ((word == "calculate" || word == "resume" || word == "status" || word == "history") && a.size() == 1);
    if (!known)
        return Usage(self, false);
    int type = word == "start" ? TypeOf(a[1], "ABC") : -1;
    if (word == "start" && type < 0)
        return Fail("unknown backup type " + a[1] + " (A: database, B: files, C: database and files)");

    // The root, manager, target and page are built for every word, status and history included.
    CliPrompter prompter;
    core::TIMRoot root(prompter);
    core::TDataBackupMgr& manager = root.BackupManager();
    PrintInsteadOfOpening(manager);
    ConsoleTarget target(manager, core::kBackupStatusChanged, core::kBackupSizeChanged);
    core::BackupDialogController page(root, target);

    if (word == "status") {
        // A BakDone that reads as zero marks an unfinished backup, both here and in resume.
        Print("last backup: " + core::ReadConfig(core::cfg::LastBackupTime));
        Print("backup folder: " + core::ReadConfig(core::cfg::DBBackupPath));
        return Print(std::string("unfinished: ") +
                     (core::ReadsAsZero(core::ReadConfig(core::cfg::BakDone)) ? "yes" : "no"));
    }
    if (word == "history") {
        core::BackupLogPage log(root);
        log.Reload();
        return PrintHistory(log.BackupRows(), manager.History());
    }
    if (word == "calculate") {
        page.Calculate();
        // Calculation runs on workers; waiting first makes TotalSize final before it is tested.
        manager.WaitForWorkers();
        return manager.TotalSize() > 0 ? 0 : Fail("nothing to back up was found");
    }
    if (word == "resume") {
        if (!core::ReadsAsZero(core::ReadConfig(core::cfg::BakDone)))
            return Fail("there is no unfinished backup");
        page.OnShow();
        // A refusal was told by the window's own box; a continued backup that failed says so too.
        if (page.View().controlsEnabled)
            return 1;
        manager.WaitForWorkers();
        return manager.Succeeded() ? 0 : Fail(manager.StatusText());
    }
    // start TYPE FOLDER: the window's order — calculate, choose, check, back up.
    page.Calculate();
    manager.WaitForWorkers();
    // The index comes from TypeOf: 0 database, 1 files, 2 database and files.
    page.SelectType(type);
    // The page receives the folder resolved against the command's working directory.
    page.Browse(Absolute(a[2]));
    // A false Execute ends with exit code 1 and no message of its own here.
    if (!page.Execute())
        return 1;
    manager.WaitForWorkers();
    if (!manager.Succeeded())
        return Fail(manager.StatusText());
    return Print("backup folder: " + manager.BackupFolder());
}

int RunRestore(const CommandGroup& self, const Args& a) {
    Args words(a);
    // Every --yes is removed wherever it stands, and the prompter then answers yes to each
    // question.
    bool yes = std::erase(words, "--yes") > 0;
    // Without --copy, existing files are overwritten.
    int copyType = core::kOverwriteFiles;
    auto copy = std::find(words.begin(), words.end(), "--copy");
    bool copyGiven = copy != words.end();
    if (copyGiven) {
        // Only the first --copy is taken, together with the word after it: A or 0 keeps files, B
        // or 1 overwrites, and a missing or other word gives the usage. A second --copy stays in
        // the words and breaks the count, which also gives the usage.
        if (copy + 1 == words.end() || (copyType = TypeOf(*(copy + 1), "AB")) < 0)
            return Usage(self, false);
        words.erase(copy, copy + 2);
    }
    if (words.empty())
        return Usage(self, false);
    const std::string& word = words[0];
    bool known = ((word == "examine" || word == "start") && words.size() == 2) ||
                 ((word == "resume" || word == "history") && words.size() == 1 && !yes && !copyGiven);
    if (!known)
        return Usage(self, false);

    CliPrompter prompter(yes);
    core::TIMRoot root(prompter);
    core::TDataRestoreMgr& manager = root.RestoreManager();
    PrintInsteadOfOpening(manager);
    ConsoleTarget target(manager, core::kRestoreStatusChanged, core::kRestoreSizeChanged);
    core::RestoreDialogController page(root, target);

    if (word == "history") {
        core::BackupLogPage log(root);
        log.Reload();
        return PrintHistory(log.RestoreRows(), manager.History());
    }
    if (word == "resume") {
        if (!core::ReadsAsZero(core::ReadConfig(core::cfg::ResDone)))
            return Fail("there is no unfinished restore");
        page.OnShow();
        if (page.View().controlsEnabled)
            return 1;
        manager.WaitForWorkers();
        return manager.Succeeded() ? 0 : Fail(manager.StatusText());
    }
    // The folder and the copy type are set before Calculate, in the window's order.
    page.Browse(Absolute(words[1]));
    page.ChooseCopyType(copyType);
    if (!page.Calculate())
        return 1;
    manager.WaitForWorkers();
    if (manager.GrandTotal() == 0)
        return 1; // the damaged descriptor was reported
    Print("backup type: " + core::BackupTypeText(manager.BackupType()));
    if (word == "examine")
        return 0;
    // When Execute declines, a full-backup restore or a run given --yes ends with 1 alone;
    // otherwise the line asking for --yes is also printed.
    if (!page.Execute())
        return manager.BackupType() == core::kBackupAll || yes
                   ? 1
                   : Fail("nothing restored: give --yes to confirm");
    manager.WaitForWorkers();
    return manager.Succeeded() ? 0 : Fail(manager.StatusText());
}

} // namespace

// Both groups go through AddGroup so that a wrong call can print the group's usage.
void RegisterBackupCommands(std::vector<CommandGroup>& groups) {
    AddGroup(groups, "backup",
             "  backup calculate\n"
             "  backup start A|B|C FOLDER     (A: database, B: files, C: database and files)\n"
             "  backup resume|status|history\n",
             RunBackup);
    AddGroup(groups, "restore",
             "  restore examine FOLDER [--copy A|B]\n"
             "  restore start FOLDER [--copy A|B] [--yes]   (A: keep existing files, B: overwrite)\n"
             "  restore resume|history\n",
             RunRestore);
}

} // namespace cli
