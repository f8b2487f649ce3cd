// The controllers of the log page and of the backup and restore windows, driven without widgets.

#include "BackupTestSupport.h"
#include "core/app/TIMRoot.h"
#include "core/backup/BackupDialogController.h"
#include "core/backup/BackupLogPage.h"
#include "core/backup/BackupPageTexts.h"
#include "core/backup/ListFile.h"
#include "core/backup/RestoreDialogController.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/util/TextUtil.h"
#include "support/DbTestSupport.h"
#include "support/FakeRootUi.h"
#include "support/ScriptedPrompter.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace testsupport;
using namespace backuptest;
namespace fs = std::filesystem;
namespace p = core::backup_page_texts;
using core::PromptAnswer;

namespace {

// Fixture that connects a root object to the test database server and a sample installation whose
// cabinet holds one file, so the dialog controllers can be driven through a scripted prompter,
// recorded hooks and a fake UI.
class BackupPages : public ::testing::Test {
protected:
    void SetUp() override {
        // The assignment sits inside ASSERT_NO_FATAL_FAILURE, so a server that cannot start ends
        // SetUp before any config is pointed at it.
        ASSERT_NO_FATAL_FAILURE(server = TestServer());
        PointDbConfigAt(server);
        // The cabinet path is stored with its trailing '/'; a.txt below it is the one file that a
        // file backup has to copy.
        ASSERT_TRUE(core::WriteConfig(core::cfg::WjgFilePath, install.root() + "cabinet/"));
        MakeFile(install.root() + "cabinet/a.txt", "a");
        // Casting both managers to their common base lets one loop give them the same recorded
        // hooks, so desktop requests from a backup and from a restore are collected in one place.
        for (auto* m : {static_cast<core::BackupManagerBase*>(&root.BackupManager()),
                        static_cast<core::BackupManagerBase*>(&root.RestoreManager())})
            m->Hooks() = hooks.Hooks();
        root.AttachUi(&ui);
    }
    // Detaches the fake UI at the end of each test, undoing AttachUi from SetUp.
    void TearDown() override { root.AttachUi(nullptr); }

    // Hands what reached the window to its controller, as the window's queue does.
    template <typename Controller> void Deliver(Controller& controller, std::size_t& seen) {
        // Copies the recorded ids under the target's lock, then hands over only those from index
        // `seen` on. Because `seen` is advanced in place, a later call delivers only what arrived
        // since. For example, with 4 ids recorded and seen at 2, ids[2] and ids[3] are handled and
        // seen becomes 4.
        std::vector<int> ids = target.Ids();
        for (; seen < ids.size(); ++seen)
            controller.HandleNotification(ids[seen]);
    }

    SampleInstall install;
    TestDbServer server;
    TempDir folder;
    ScriptedPrompter prompter;
    RecordedHooks hooks;
    FakeRootUi ui;
    // The root takes the prompter at construction; prompter is declared above it, so it is built
    // first and destroyed after the root.
    core::TIMRoot root{prompter};
    RecordingTarget target;
};

} // namespace

TEST_F(BackupPages, LogPageListsNewestFirstWithTheCounts) {
    // The log is written GBK-encoded with CRLF line ends in ini layout: a [config] count, then one
    // numbered section per backup.
    WriteFile(
        install.appServer() + "Log/backlog.txt",
        Gbk("[config]\r\ncount=2\r\n[1]\r\nbacktime=old\r\nbacktype=A类: 只备份数据库\r\nbacksize=1KB\r\n"
            "[2]\r\nbacktime=new\r\nbacktype=C类: 备份数据库+文件\r\nbacksize=2MB\r\n"));
    // The manager reads the log first; Reload then builds the page's rows.
    root.BackupManager().LoadBackLog();
    core::BackupLogPage page(root);
    page.Reload();
    // Section [2] comes first, so rows run newest first, and the texts compare equal to UTF-8
    // literals although the file was GBK.
    ASSERT_EQ(page.BackupRows().size(), 2u);
    EXPECT_EQ(page.BackupRows()[0].time, "new");
    EXPECT_EQ(page.BackupRows()[0].type, "C类: 备份数据库+文件");
    EXPECT_EQ(page.BackupRows()[1].size, "1KB");
    EXPECT_TRUE(page.RestoreRows().empty());
    // The count line carries both totals: 2 backups and 0 restores.
    EXPECT_EQ(page.CountLine(), "当前备份日志: 2个, 还原日志0个");
}

TEST_F(BackupPages, ChoosingAPartialBackupAsksForTheCompleteOne) {
    core::BackupDialogController dialog(root, target);
    // A new dialog starts on type 2, the one the comments call C.
    EXPECT_EQ(dialog.View().type, 2);
    // The answer is scripted before the choice because ChooseType asks at once.
    prompter.Script({PromptAnswer::No});
    dialog.ChooseType(0);
    // Answering No keeps the partial type 0 that was chosen.
    EXPECT_EQ(dialog.View().type, 0); // No keeps A
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "警告");
    EXPECT_EQ(prompter.shown[0].icon, core::PromptIcon::Question);
    EXPECT_EQ(prompter.shown[0].text, p::kFullBackupAdvice);
    // Answering Yes replaces a partial choice with type 2, so choosing 1 ends on 2.
    prompter.Script({PromptAnswer::Yes});
    dialog.ChooseType(1);
    EXPECT_EQ(dialog.View().type, 2);
    dialog.ChooseType(2);
    // Choosing type 2 shows no prompt, so the count stays at two.
    EXPECT_EQ(prompter.shown.size(), 2u); // C asks nothing
}

TEST_F(BackupPages, BackupNeedsAFolderAndACalculationAndEnoughSpaceForTheChosenType) {
    core::BackupDialogController dialog(root, target);
    // `now` is replaced so that the history entry gets a known time text.
    dialog.now = [] { return std::string("2026-07-08 09:10"); };
    // With no folder chosen, Execute refuses with kBadPath; a folder that does not exist is
    // refused the same way.
    EXPECT_FALSE(dialog.Execute());
    dialog.Browse(folder.path() + "gone");
    EXPECT_FALSE(dialog.Execute());
    // Browsing to an existing folder fills the free-space line, which starts with a fixed prefix
    // and ends in four spaces.
    dialog.Browse(folder.path());
    EXPECT_EQ(dialog.View().freeSpaceLine.rfind("当前磁盘分区可用空间为 ", 0), 0u);
    EXPECT_TRUE(core::EndsWith(dialog.View().freeSpaceLine, "    "));
    // A valid folder without a calculation is refused with kCalculateFirstBackup; each of the
    // three refusals so far showed one prompt.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(prompter.Texts(),
              (std::vector<std::string>{p::kBadPath, p::kBadPath, p::kCalculateFirstBackup}));

    // A file cabinet larger than any disk (a sparse file): files and everything are refused, the
    // database alone fits.
    std::string huge = install.root() + "cabinet/huge.bin";
    { std::ofstream(huge, std::ios::binary); }
    // 1 << 42 bytes is 4 TiB. resize_file on a new, empty file makes it that long without writing
    // data, as a sparse file where the file system supports it.
    fs::resize_file(huge, std::uint64_t(1) << 42);
    std::size_t seen = 0;
    // Calculate runs on worker threads. WaitForWorkers followed by Deliver hands the posted
    // notifications over in order, as the window's queue would.
    dialog.Calculate();
    root.BackupManager().WaitForWorkers();
    Deliver(dialog, seen);
    EXPECT_TRUE(dialog.View().controlsEnabled);
    // After delivery the size line equals the manager's size text and is coloured.
    EXPECT_TRUE(dialog.View().sizeLineColoured);
    EXPECT_EQ(dialog.View().sizeLine, root.BackupManager().SizeText());
    prompter.shown.clear();
    // Type 2 is still chosen, and the database plus 4 TiB of files does not fit, so Execute
    // refuses with kNoSpaceForBackup under the error title.
    EXPECT_FALSE(dialog.Execute()); // C
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{p::kNoSpaceForBackup});
    EXPECT_EQ(prompter.shown[0].title, "错误提示");
    // Answering No keeps type 0, the database alone, which fits.
    prompter.Script({PromptAnswer::No});
    dialog.ChooseType(0);
    ASSERT_TRUE(dialog.Execute());
    root.BackupManager().WaitForWorkers();
    Deliver(dialog, seen);
    EXPECT_TRUE(root.BackupManager().Succeeded()) << ::testing::PrintToString(prompter.Texts());
    EXPECT_EQ(root.BackupManager().History().back().backtime, "2026-07-08 09:10");
    // A database backup ends at progress 100 of 100, with the busy picture off and the controls
    // enabled again.
    EXPECT_EQ(dialog.View().progress, 100);
    EXPECT_EQ(dialog.View().progressMaximum, 100);
    EXPECT_EQ(dialog.View().status, "数据库备份完毕！");
    EXPECT_FALSE(dialog.View().busyPicture);
    EXPECT_TRUE(dialog.View().controlsEnabled);
    // The total is zero again: the next backup needs a new calculation.
    prompter.shown.clear();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{p::kCalculateFirstBackup});
}

TEST_F(BackupPages, ClosingIsRefusedWhileTheControlsAreDisabled) {
    core::BackupDialogController dialog(root, target);
    // The notifications are handed in directly, without a manager run: started disables the
    // controls and busy-on shows the busy picture.
    dialog.HandleNotification(core::kBackupStarted);
    dialog.HandleNotification(core::kBackupBusyOn);
    EXPECT_TRUE(dialog.View().busyPicture);
    // CanClose refuses while the controls are disabled and shows kBusy as a warning; after the
    // ended notification it allows closing.
    EXPECT_FALSE(dialog.CanClose());
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{p::kBusy});
    EXPECT_EQ(prompter.shown[0].title, "警告");
    dialog.HandleNotification(core::kBackupEnded);
    EXPECT_TRUE(dialog.CanClose());
}

TEST_F(BackupPages, StartingDisablesTheControlsBeforeTheWorkerSaysSo) {
    // Nothing the workers post is delivered until the end: a click queued meanwhile must find the
    // window busy.
    core::BackupDialogController backup(root, target);
    std::size_t seen = 0;
    backup.Calculate();
    // The controls are off as soon as Calculate returns, before any worker notification is
    // delivered, so CanClose already refuses.
    EXPECT_FALSE(backup.View().controlsEnabled);
    EXPECT_FALSE(backup.CanClose());
    root.BackupManager().WaitForWorkers();
    Deliver(backup, seen);
    EXPECT_TRUE(backup.View().controlsEnabled);
    // Type 1 is set through SelectType, with no prompt scripted.
    backup.SelectType(1);
    backup.Browse(folder.path());
    ASSERT_TRUE(backup.Execute());
    EXPECT_FALSE(backup.View().controlsEnabled);
    root.BackupManager().WaitForWorkers();
    Deliver(backup, seen);
    EXPECT_TRUE(backup.View().controlsEnabled);
    EXPECT_TRUE(root.BackupManager().Succeeded()) << ::testing::PrintToString(prompter.Texts());

    // The restore dialog shares the target, so `seen` carries on past the backup's ids and only
    // the restore's notifications are delivered to it.
    core::RestoreDialogController restore(root, target);
    // Points the restore at the folder the backup just wrote.
    restore.Browse(root.BackupManager().BackupFolder());
    // Restore's Calculate returns true when it has started, and it also disables the controls at
    // once.
    ASSERT_TRUE(restore.Calculate());
    EXPECT_FALSE(restore.View().controlsEnabled);
    prompter.shown.clear();
    EXPECT_FALSE(restore.CanClose());
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{p::kBusy});
    root.RestoreManager().WaitForWorkers();
    Deliver(restore, seen);
    EXPECT_TRUE(restore.View().controlsEnabled);
    // A GrandTotal above zero shows that the calculation measured the backup.
    EXPECT_GT(root.RestoreManager().GrandTotal(), 0u);
}

TEST_F(BackupPages, ShowingContinuesAnUnfinishedBackupAtOnce) {
    // BakDone 0 marks a backup as unfinished, and DBBackupPath names its folder, which here does
    // not exist.
    core::WriteConfig(core::cfg::BakDone, "0");
    core::WriteConfig(core::cfg::DBBackupPath, folder.path() + "gone/");
    {
        // The braces destroy this dialog before the second one is built.
        core::BackupDialogController dialog(root, target);
        // OnShow tries to continue at once. With the folder missing it reports kNoBackupToContinue
        // and sets BakDone back to 1.
        dialog.OnShow();
        EXPECT_EQ(prompter.Texts(), std::vector<std::string>{p::kNoBackupToContinue});
        EXPECT_EQ(core::ReadConfig(core::cfg::BakDone), "1");
    }
    // An interrupted type-1 backup: a descriptor with BakDone 0 and a list that names the
    // cabinet's one file.
    std::string backup = folder.path() + "IMBAK_20260101080000/";
    fs::create_directories(backup + "BakLog");
    WriteFile(backup + "BakConf.ini", "[BakConf]\r\nBackupType=1\r\nBakDone=0\r\n");
    core::SaveListFile(backup + "BakLog/BakFileList.txt", {install.root() + "cabinet/a.txt"});
    core::WriteConfig(core::cfg::BakDone, "0");
    core::WriteConfig(core::cfg::DBBackupPath, backup);
    prompter.shown.clear();
    core::BackupDialogController dialog(root, target);
    // This time OnShow continues with no prompt and copies a.txt below FileArk. The run's started
    // notifications are recorded, although they are never delivered.
    dialog.OnShow();
    root.BackupManager().WaitForWorkers();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(ReadFile(backup + "FileArk/a.txt"), "a");
    EXPECT_EQ(core::ReadConfig(core::cfg::BakDone), "1");
    EXPECT_GT(target.Count(core::kBackupStarted), 0);
}

TEST_F(BackupPages, RestoreFolderChangesForceANewCalculation) {
    // The folder name has no trailing '/'.
    std::string backup = folder.path() + "IMBAK_20260101080000";
    fs::create_directories(backup + "/FileArk");
    // A database-only descriptor with DBSize of 4096 bytes.
    WriteFile(backup + "/BakConf.ini", "[BakConf]\r\nBackupType=0\r\nDBSize=4096\r\nBakDone=1\r\n");
    core::RestoreDialogController dialog(root, target);
    // With nothing unfinished OnShow leaves the path empty, so Calculate refuses with kBadPath.
    // The parent folder has no BakConf.ini, so there it refuses with kNoDescriptorInFolder.
    dialog.OnShow();
    EXPECT_EQ(dialog.View().path, "");
    EXPECT_FALSE(dialog.Calculate());
    dialog.Browse(folder.path());
    EXPECT_FALSE(dialog.Calculate());
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{p::kBadPath, p::kNoDescriptorInFolder}));

    dialog.Browse(backup);
    std::size_t seen = 0;
    ASSERT_TRUE(dialog.Calculate());
    root.RestoreManager().WaitForWorkers();
    Deliver(dialog, seen);
    EXPECT_EQ(root.RestoreManager().GrandTotal(), 4096u);
    EXPECT_TRUE(dialog.View().sizeLineColoured);
    std::string line = dialog.View().sizeLine;
    // 4096 bytes shows as 4KB at the start of the size line.
    EXPECT_EQ(line.rfind("数据库：4KB", 0), 0u) << line;

    // The same folder in other letters keeps the calculation; another one drops it.
    std::string upper = backup;
    // Replaces the six-letter prefix with lower case. The dialog takes this as the same folder, so
    // it keeps its size line and total.
    upper.replace(upper.find("IMBAK_"), 6, "imbak_");
    dialog.Browse(upper);
    EXPECT_EQ(dialog.View().sizeLine, line);
    EXPECT_EQ(root.RestoreManager().GrandTotal(), 4096u);
    // A different folder resets the line to kSizeHint, removes its colour and zeroes GrandTotal,
    // so Execute then asks for a new calculation.
    dialog.Browse(folder.path());
    EXPECT_EQ(dialog.View().sizeLine, p::kSizeHint);
    EXPECT_FALSE(dialog.View().sizeLineColoured);
    EXPECT_EQ(root.RestoreManager().GrandTotal(), 0u);
    prompter.shown.clear();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{p::kCalculateFirstRestore});
}

TEST_F(BackupPages, RestoringAPartialBackupAsksAndNoStopsIt) {
    std::string backup = folder.path() + "IMBAK_20260101080000";
    fs::create_directories(backup + "/FileArk");
    // Types 0 and 1 are both partial backups; each round rewrites the descriptor and builds a
    // fresh dialog.
    for (const char* type : {"0", "1"}) {
        WriteFile(backup + "/BakConf.ini",
                  std::string("[BakConf]\r\nBackupType=") + type + "\r\nDBSize=4096\r\nBakDone=1\r\n");
        core::RestoreDialogController dialog(root, target);
        dialog.Browse(backup);
        ASSERT_TRUE(dialog.Calculate());
        root.RestoreManager().WaitForWorkers();
        prompter.shown.clear();
        prompter.Script({PromptAnswer::No});
        // Answering No to the warning stops Execute: it returns false, the manager does not start
        // and no ResLog folder is made.
        EXPECT_FALSE(dialog.Execute());
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text,
                  std::string(type) == "0" ? p::kDatabaseOnlyWarning : p::kFilesOnlyWarning);
        EXPECT_EQ(prompter.shown[0].buttons, core::PromptButtons::YesNo);
        EXPECT_FALSE(root.RestoreManager().Working());
        EXPECT_FALSE(fs::exists(backup + "/ResLog"));
    }
}

TEST_F(BackupPages, ShowingWithAnUnfinishedRestoreOfAMissingFolderReportsIt) {
    // An unfinished restore whose folder is missing: OnShow still shows the stored path, reports
    // kNoRestoreToContinue and sets ResDone back to 1.
    core::WriteConfig(core::cfg::ResDone, "0");
    core::WriteConfig(core::cfg::DBBackupPath, folder.path() + "gone/");
    core::RestoreDialogController dialog(root, target);
    dialog.OnShow();
    EXPECT_EQ(dialog.View().path, folder.path() + "gone/");
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{p::kNoRestoreToContinue});
    EXPECT_EQ(core::ReadConfig(core::cfg::ResDone), "1");
}
