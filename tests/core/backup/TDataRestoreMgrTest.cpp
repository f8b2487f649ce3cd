// The restore manager on a copy of the sample installation: backup folders made by hand or by the
// backup manager, a database server of the test's own, and real stand-in services.

#include "core/backup/TDataRestoreMgr.h"
#include "BackupTestSupport.h"
#include "core/backup/ArchiveFile.h"
#include "core/backup/BackupTexts.h"
#include "core/backup/ListFile.h"
#include "core/backup/SizeText.h"
#include "core/backup/TDataBackupMgr.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/db/DatabaseAccess.h"
#include "core/deploy/ServiceControl.h"
#include "platform/PlatformTestHelpers.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedPrompter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <sys/mount.h>

using namespace testsupport;
using namespace backuptest;
namespace fs = std::filesystem;
namespace t = core::backup_texts;

namespace {

// Fixture for the restore tests. Each test gets a copied sample installation, its own database
// server, a temporary root that holds the backup folder, and a restore manager wired to a scripted
// prompter, recorded hooks and a recording notify target. Members are built in declaration order,
// so the prompter and hooks exist before the manager takes them.
class RestoreManager : public ::testing::Test {
protected:
    void SetUp() override {
        // TestServer can fail fatally, and ASSERT_NO_FATAL_FAILURE then ends SetUp, so no test
        // body runs against an unconfigured database.
        ASSERT_NO_FATAL_FAILURE(server = TestServer());
        PointDbConfigAt(server);
        cabinet = install.root() + "cabinet/";
        // Writing the cabinet path into the configuration makes the manager put FileArk content
        // under the test's own cabinet folder instead of the sample's setting.
        ASSERT_TRUE(core::WriteConfig(core::cfg::WjgFilePath, cabinet));
        // The folder name follows the timestamped backup-folder pattern, and the tests fill its
        // contents themselves.
        source = root.path() + "IMBAK_20260101080000/";
        // The restore log is loaded before any test reads History, and target.reads lets the
        // recording target query the manager while it is being notified.
        manager.LoadResLog();
        target.reads = &manager;
        manager.SetNotifyTarget(&target);
    }

    std::string App(const std::string& relative) const { return install.appServer() + relative; }

    // A finished file backup (type B) made by hand.
    void MakeFileBackup(const std::string& type = "1") {
        // Byte sizes used by the expectations: h.png holds 14, u.txt 16 and f.txt 17, so the files
        // come to 47. ClientConfig.db carries BakDone=7, which shows whether the console's own
        // settings file was copied back.
        fs::create_directories(source + "NimbraIMServer");
        for (const char* folder : {"roompicture", "uploads"})
            fs::create_directories(source + "NimbraAppServer/xampp/htdocs/xms/www/" + folder);
        fs::create_directories(source + "NimbraAppServer/xampp/htdocs/notice/www/upload");
        MakeFile(source + "NimbraAppServer/xampp/htdocs/xms/www/headpicture/h.png", "backed-up head");
        MakeFile(source + "NimbraAppServer/xampp/htdocs/uc/www/upload/u.txt", "backed-up upload");
        MakeFile(source + "NimbraAppServer/ClientConfig.db", "[appservice]\r\nBakDone=7\r\n");
        MakeFile(source + "FileArk/d/f.txt", "backed-up cabinet");
        // The descriptor's FileSize of 10 is not what the calculation reports, since the tests
        // expect the measured 47 bytes. The type parameter becomes BackupType.
        WriteFile(source + "BakConf.ini",
                  "[BakConf]\r\nBackupType=" + type + "\r\nDBSize=0\r\nFileSize=10\r\nBakDone=1\r\n");
    }
    // Runs the calculation on the worker and waits for it, so the sizes and file list can be read
    // straight afterwards.
    void Calculate() {
        manager.SetChosenFolder(source);
        manager.StartCalculate();
        manager.WaitForWorkers();
    }
    // The restore needs the calculated file list, so the calculation comes first. The restore time
    // text becomes the history entry's backtime.
    void Restore(int copyType) {
        Calculate();
        manager.SetCopyType(copyType);
        manager.SetRestoreTimeText("2026-05-06 07:08");
        ASSERT_TRUE(manager.StartRestore());
        manager.WaitForWorkers();
    }
    std::string Descriptor(const std::string& key) {
        return core::ReadIniValue(source + "BakConf.ini", "BakConf", key, "<none>");
    }

    SampleInstall install;
    TestDbServer server;
    TempDir root;
    std::string cabinet;
    std::string source;
    ScriptedPrompter prompter;
    RecordedHooks hooks;
    RecordingTarget target;
    core::TDataRestoreMgr manager{prompter, hooks.Hooks()};
};

} // namespace

TEST_F(RestoreManager, CalculationMeasuresTheBackupAndTheFreeSpace) {
    MakeFileBackup();
    // Type 2 with DBSize 2048 makes the total a sum of the database and file parts.
    WriteFile(source + "BakConf.ini", "[BakConf]\r\nBackupType=2\r\nDBSize=2048\r\nBakDone=1\r\n");
    fs::create_directories(cabinet);
    Calculate();
    EXPECT_EQ(manager.BackupType(), 2);
    std::uint64_t files = 14 + 16 + 17; // the copy of ClientConfig.db is no part of a restore
    EXPECT_EQ(manager.FileSize(), files);
    EXPECT_EQ(manager.FileCabinetPart(), 17u);
    // The other files are h.png and u.txt, 14 + 16 = 30. The cabinet part is f.txt alone.
    EXPECT_EQ(manager.OtherFilesPart(), 30u);
    // 2048 + 47 = 2095 bytes, which the size text shows as 2.05KB (2095 / 1024 ≈ 2.046), while
    // 2048 alone shows as 2KB.
    EXPECT_EQ(manager.GrandTotal(), 2048 + files);
    // The file cabinet lies on the installation's file system: one line with one free space.
    std::string text = manager.SizeText();
    // rfind(..., 0) == 0 is a prefix test. The free space depends on the machine, so only the text
    // before and after it is matched.
    EXPECT_EQ(text.rfind("数据库：2KB   文件：47B (可用还原空间：", 0), 0u) << text;
    EXPECT_NE(text.find(")   合计：2.05KB"), std::string::npos) << text;
    EXPECT_TRUE(prompter.shown.empty());
    // The same again gives the same sizes.
    Calculate();
    // A second calculation must replace the first measure, not add to it, so the text and total
    // come out the same.
    EXPECT_EQ(manager.SizeText(), text);
    EXPECT_EQ(manager.GrandTotal(), 2048 + files);
    std::vector<std::string> list = manager.FileList();
    // Folder entries carry a trailing slash, and the IM server folder comes first.
    EXPECT_EQ(list.front(), source + "NimbraIMServer/");
    EXPECT_EQ(std::count(list.begin(), list.end(), source + "NimbraAppServer/ClientConfig.db"), 0);
}

TEST_F(RestoreManager, ACabinetOnAnotherFileSystemGetsALineOfItsOwnAndItsOwnSpaceCheck) {
    // A small file system of the test's own for the file cabinet.
    TempDir mountPoint;
    // A 64k tmpfs gives the cabinet a file system of its own with a known free space of 64KB. The
    // test fails with the errno text when it is run without root.
    ASSERT_EQ(::mount("tmpfs", mountPoint.path().c_str(), "tmpfs", 0, "size=64k"), 0)
        << "mounting a tmpfs needs root: " << std::strerror(errno);
    // The guard unmounts even when an assertion ends the test early. MNT_DETACH detaches the mount
    // even while it is still busy.
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mountPoint.path()};
    cabinet = mountPoint.path() + "cabinet/";
    fs::create_directories(cabinet);
    ASSERT_TRUE(core::WriteConfig(core::cfg::WjgFilePath, cabinet));
    MakeFileBackup();

    Calculate();
    std::string text = manager.SizeText();
    size_t lineEnd = text.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << text;
    // With the cabinet elsewhere, the first line counts only the other files (30B) against the
    // installation's space, and a second line counts the cabinet part against its own.
    EXPECT_EQ(text.rfind("数据库：0B   其它文件：30B (可用还原空间：", 0), 0u) << text;
    EXPECT_EQ(text.substr(lineEnd + 1), "文件柜文件：17B (可用还原空间：64KB)");
    EXPECT_TRUE(prompter.shown.empty());

    // A cabinet part larger than the small file system warns for the cabinet only.
    MakeFile(source + "FileArk/d/big.bin", std::string(100 * 1024, 'x'));
    // big.bin adds 102400 bytes to the 17 of f.txt, so the cabinet part is 102417 bytes, shown as
    // 100.02KB. That exceeds 64KB, so only the cabinet warning is shown.
    Calculate();
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{t::kNoSpaceCabinet});
    EXPECT_NE(manager.SizeText().find("文件柜文件：100.02KB (可用还原空间：64KB)"), std::string::npos)
        << manager.SizeText();
}

TEST_F(RestoreManager, ADamagedDescriptorIsReportedAndLeavesNoTotal) {
    MakeFileBackup();
    // Three damaged descriptors: BackupType missing, a type of 5, and a DBSize that is not a
    // number.
    for (const char* descriptor : {"[BakConf]\r\nBakDone=1\r\n", "[BakConf]\r\nBackupType=5\r\n",
                                   "[BakConf]\r\nBackupType=1\r\nDBSize=big\r\n"}) {
        prompter.shown.clear();
        WriteFile(source + "BakConf.ini", descriptor);
        // Clearing the total first makes the expected zero come from this descriptor's calculation
        // alone.
        manager.ResetGrandTotal();
        Calculate();
        EXPECT_EQ(prompter.Texts(), std::vector<std::string>{t::kDamagedBackup}) << descriptor;
        // The damaged-backup message is shown under the error title.
        EXPECT_EQ(prompter.shown[0].title, "错误提示");
        EXPECT_EQ(manager.GrandTotal(), 0u);
    }
    // A folder measured before and damaged since: the new calculation drops the earlier measure.
    WriteFile(source + "BakConf.ini", "[BakConf]\r\nBackupType=1\r\nDBSize=0\r\nBakDone=1\r\n");
    // This descriptor is valid, so it gives a real total to be dropped next.
    Calculate();
    ASSERT_GT(manager.GrandTotal(), 0u);
    WriteFile(source + "BakConf.ini", "[BakConf]\r\nBackupType=1\r\nDBSize=big\r\nBakDone=1\r\n");
    // No reset here: the calculation itself must clear the earlier total and file list when the
    // descriptor turns out damaged.
    Calculate();
    EXPECT_EQ(manager.GrandTotal(), 0u);
    EXPECT_TRUE(manager.FileList().empty());
    // A missing descriptor also leaves no total.
    fs::remove(source + "BakConf.ini");
    Calculate();
    EXPECT_EQ(manager.GrandTotal(), 0u);
}

TEST_F(RestoreManager, OverwritingRestoreCopiesBackButNeverTheConsolesOwnFiles) {
    MakeFileBackup();
    MakeFile(App("xampp/htdocs/xms/www/headpicture/h.png"), "current head");
    std::string clientConfig = ReadFile(App("ClientConfig.db"));
    Restore(core::kOverwriteFiles);
    EXPECT_TRUE(manager.Succeeded()) << ::testing::PrintToString(prompter.Texts());
    EXPECT_EQ(ReadFile(App("xampp/htdocs/xms/www/headpicture/h.png")), "backed-up head");
    EXPECT_EQ(ReadFile(App("xampp/htdocs/uc/www/upload/u.txt")), "backed-up upload");
    EXPECT_EQ(ReadFile(cabinet + "d/f.txt"), "backed-up cabinet");
    EXPECT_TRUE(fs::is_directory(install.root() + "NimbraIMServer"));
    // The console's BakDone stays 1 although the backup's ClientConfig.db holds 7, so that file
    // was not restored.
    EXPECT_EQ(core::ReadConfig(core::cfg::BakDone), "1"); // not the backup's 7

    // An overwriting restore records CopyType 1. ResDBFinish stays 0 because a type-B backup has
    // no database part.
    EXPECT_EQ(Descriptor("CopyType"), "1");
    EXPECT_EQ(Descriptor("ResDone"), "1");
    EXPECT_EQ(Descriptor("ResDBFinish"), "0");
    EXPECT_EQ(Descriptor("ResFileFinish"), "1");
    EXPECT_EQ(core::ReadConfig(core::cfg::ResDone), "1");
    // The saved restore list equals the calculated list, and the done list ends with the
    // files-restored marker.
    EXPECT_EQ(core::LoadListFile(source + "ResLog/ResFileList.txt"), manager.FileList());
    EXPECT_EQ(core::LoadListFile(source + "ResLog/ResHadDoneList.txt")->back(), t::kFilesRestored);
    // One history entry, typed from backup type B with overwriting, measuring the 47 bytes of
    // files.
    std::vector<core::TDataLog> history = manager.History();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].backtime, "2026-05-06 07:08");
    EXPECT_EQ(history[0].backtype, "B类: 全部覆盖已有文件");
    EXPECT_EQ(history[0].backsize, "47B");
    EXPECT_EQ(history[0].backdir, source);
    // The restore log is ini-shaped, with each entry in a numbered section.
    EXPECT_EQ(core::ReadIniValue(App("Log/restorelog.txt"), "1", "backsize"), "47B");
    // The general log is written in GBK, so the expected line is converted before the search.
    EXPECT_NE(ReadFile(App("Log/log.txt")).find(Gbk("  B.文件还原 完毕\r\n")), std::string::npos);
    EXPECT_EQ(manager.GrandTotal(), 0u);
    EXPECT_EQ(manager.StatusText(), t::kFilesRestoreDone);
    // A successful file restore refreshes status, the log page and the organisation once each, and
    // opens nothing because nothing failed.
    EXPECT_EQ(hooks.statusRefreshes, 1);
    EXPECT_EQ(hooks.logPageNotices, 1);
    EXPECT_EQ(hooks.organisationRefreshes, 1);
    EXPECT_TRUE(hooks.opened.empty());
    // The busy notice is sent once, and the ended notice comes last.
    EXPECT_EQ(target.Ids().back(), core::kRestoreEnded);
    EXPECT_EQ(target.Count(core::kRestoreBusyOn), 1);
}

TEST_F(RestoreManager, KeepingRestoreLeavesExistingFilesWithoutFailureLines) {
    MakeFileBackup();
    MakeFile(App("xampp/htdocs/xms/www/headpicture/h.png"), "current head");
    Restore(core::kKeepExistingFiles);
    EXPECT_TRUE(manager.Succeeded());
    EXPECT_EQ(ReadFile(App("xampp/htdocs/xms/www/headpicture/h.png")), "current head");
    EXPECT_EQ(ReadFile(cabinet + "d/f.txt"), "backed-up cabinet");
    // Files that are kept because they already exist are not failures, so no failure list is
    // written.
    EXPECT_FALSE(Exists(source + "ResLog/ResFailedList.txt"));
    EXPECT_EQ(manager.History().back().backtype, "A类: 不覆盖已有文件");
    // A keeping restore records CopyType 0.
    EXPECT_EQ(Descriptor("CopyType"), "0");
}

TEST_F(RestoreManager, MissingFoldersOfTheBackupAreFailureLinesAndTheListIsShown) {
    MakeFileBackup();
    Calculate();
    // The folder is removed after the calculation, so the list still names a source that is now
    // missing.
    fs::remove_all(source + "FileArk/d");
    manager.SetCopyType(core::kOverwriteFiles);
    ASSERT_TRUE(manager.StartRestore());
    manager.WaitForWorkers();
    auto failed = core::LoadListFile(source + "ResLog/ResFailedList.txt");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->back(), t::kRestoreFailedHint);
    // A failure line names the source folder and its target, where FileArk/d maps to the cabinet's
    // d.
    EXPECT_EQ(failed->front(), "移动文件失败：源" + source + "FileArk/d   目标：" + cabinet + "d");
    // On failure the hooks open the ResLog folder and then the failure list itself.
    EXPECT_EQ(hooks.opened, (std::vector<std::string>{"folder " + source + "ResLog/",
                                                      "file " + source + "ResLog/ResFailedList.txt"}));
}

TEST_F(RestoreManager, ContinuingTakesTheRecordedCopyTypeAndResumes) {
    MakeFileBackup();
    Calculate();
    std::vector<std::string> list = manager.FileList();
    // These writes imitate an interrupted restore: a saved list, a done list whose last entry is
    // f.txt, ResDone 0 and CopyType 1 in the descriptor and configuration, and an earlier failure
    // line.
    fs::create_directories(source + "ResLog");
    core::SaveListFile(source + "ResLog/ResFileList.txt", list);
    std::string last = source + "FileArk/d/f.txt";
    core::SaveListFile(source + "ResLog/ResHadDoneList.txt", {last});
    core::WriteIniValue(source + "BakConf.ini", "BakConf", "ResDone", "0");
    core::WriteIniValue(source + "BakConf.ini", "BakConf", "CopyType", "1");
    core::WriteConfig(core::cfg::ResDone, "0");
    core::SaveListFile(source + "ResLog/ResFailedList.txt",
                       {"移动文件失败：源x   目标：y", t::kRestoreFailedHint});

    // A new manager has no calculation or copy type in memory, so everything must come from the
    // folder.
    core::TDataRestoreMgr fresh{prompter, hooks.Hooks()}; // as after a restart of the console
    fresh.SetChosenFolder(source);
    // fresh never had SetCopyType called, so CopyType 1 can only come from the descriptor.
    ASSERT_TRUE(fresh.ContinueRestore());
    fresh.WaitForWorkers();
    EXPECT_TRUE(fresh.Succeeded());
    EXPECT_EQ(fresh.CopyType(), 1);
    // Only the last saved entry (and what follows it) was copied.
    EXPECT_EQ(ReadFile(cabinet + "d/f.txt"), "backed-up cabinet");
    // h.png comes before f.txt in the list, so the continuation never copies it.
    EXPECT_FALSE(Exists(App("xampp/htdocs/xms/www/headpicture/h.png")));
    // Its record measures what it restored: nothing of its start was left in memory.
    ASSERT_EQ(fresh.History().size(), 1u);
    // The size recorded is 47B, the whole backup's measure, although only the cabinet file was
    // copied.
    EXPECT_EQ(fresh.History()[0].backsize, "47B");
    EXPECT_EQ(fresh.History()[0].backtype, "B类: 全部覆盖已有文件");
    EXPECT_EQ(fresh.History()[0].backdir, source);
    // The earlier failure line is kept, the hint written once at the end.
    EXPECT_EQ(core::LoadListFile(source + "ResLog/ResFailedList.txt"),
              (std::vector<std::string>{"移动文件失败：源x   目标：y", t::kRestoreFailedHint}));
    // A finished continuation sets the configuration's ResDone back to 1.
    EXPECT_EQ(core::ReadConfig(core::cfg::ResDone), "1");
}

TEST_F(RestoreManager, AFreshRestoreIsNeverContinuedFromTheListsOfAnEarlierOne) {
    MakeFileBackup("2");
    // Left by an earlier restore of this folder that stopped in the file cabinet.
    fs::create_directories(source + "ResLog");
    // A done list pointing at the last entry would skip every earlier file if it were resumed.
    core::SaveListFile(source + "ResLog/ResHadDoneList.txt", {source + "FileArk/d/f.txt"});
    core::SaveListFile(source + "ResLog/ResFailedList.txt",
                       {"移动文件失败：源old   目标：old", t::kRestoreFailedHint});
    // This restore's database part fails (the archive is missing): it stays to be continued.
    Restore(core::kOverwriteFiles);
    // Type 2 includes the database, and Database_bak.db is missing, so the restore fails with
    // ResDone left at 0.
    ASSERT_FALSE(manager.Succeeded());
    ASSERT_EQ(core::ReadConfig(core::cfg::ResDone), "0");

    // With the archive back and a load that works, the continuation restores every file.
    WriteFile(root.path() + "dump.sql", "select 1;\n");
    // A tiny dump is compressed under the archive name the restore reads. The load and upgrade
    // scripts are replaced by shell scripts that exit 0, so the database part succeeds.
    ASSERT_TRUE(core::CompressFileToArchive(root.path() + "dump.sql", source + "Database_bak.db"));
    WriteFile(App("ConfigModel/mysql_restore.bat"), "#!/bin/sh\nexit 0\n");
    WriteFile(App("ConfigModel/UpdateSQLScript.bat"), "#!/bin/sh\nexit 0\n");
    manager.SetChosenFolder(source);
    ASSERT_TRUE(manager.ContinueRestore());
    manager.WaitForWorkers();
    EXPECT_TRUE(manager.Succeeded()) << ::testing::PrintToString(prompter.Texts());
    EXPECT_EQ(ReadFile(App("xampp/htdocs/xms/www/headpicture/h.png")), "backed-up head");
    EXPECT_EQ(ReadFile(App("xampp/htdocs/uc/www/upload/u.txt")), "backed-up upload");
    EXPECT_EQ(ReadFile(cabinet + "d/f.txt"), "backed-up cabinet");
    // The earlier failure list is gone and the done list starts from the first entry, so the
    // failed restore had reset the old lists when it began.
    EXPECT_FALSE(Exists(source + "ResLog/ResFailedList.txt"));
    EXPECT_EQ(core::LoadListFile(source + "ResLog/ResHadDoneList.txt")->front(), source + "NimbraIMServer/");
}

TEST_F(RestoreManager, AListNamingTheConsolesOwnSettingsNeverGivesThemBack) {
    MakeFileBackup();
    MakeFile(source + "NimbraAppServer/DBConfig.db", "backed-up settings");
    MakeFile(source + "FileArk/sysver.db", "backed-up version");
    // With the cabinet at the installation root, FileArk/sysver.db would land on the
    // installation's own sysver.db.
    ASSERT_TRUE(core::WriteConfig(core::cfg::WjgFilePath, App(""))); // a cabinet in the installation
    std::string dbConfig = ReadFile(App("DBConfig.db")), sysver = ReadFile(App("sysver.db"));
    fs::create_directories(source + "ResLog");
    // A hand-written list that names the console's settings files next to one ordinary cabinet
    // file.
    core::SaveListFile(source + "ResLog/ResFileList.txt",
                       {source + "NimbraAppServer/ClientConfig.db", source + "NimbraAppServer/DBConfig.db",
                        source + "FileArk/sysver.db", source + "FileArk/d/f.txt"});
    core::WriteIniValue(source + "BakConf.ini", "BakConf", "ResDone", "0");
    core::WriteIniValue(source + "BakConf.ini", "BakConf", "CopyType", "1");
    manager.SetChosenFolder(source);
    ASSERT_TRUE(manager.ContinueRestore());
    manager.WaitForWorkers();
    EXPECT_TRUE(manager.Succeeded());
    EXPECT_EQ(ReadFile(App("d/f.txt")), "backed-up cabinet");
    EXPECT_EQ(core::ReadConfig(core::cfg::BakDone), "1"); // not the backup's 7
    // The settings files keep their contents from before the restore.
    EXPECT_EQ(ReadFile(App("DBConfig.db")), dbConfig);
    EXPECT_EQ(ReadFile(App("sysver.db")), sysver);
    EXPECT_FALSE(Exists(source + "ResLog/ResFailedList.txt"));
}

TEST_F(RestoreManager, ContinuingIsRefusedUnlessTheBackupIsDoneAndTheRestoreIsNot) {
    MakeFileBackup();
    // Each case gives a descriptor, or nullptr for none, and the one message the refusal must
    // show.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, t::kNoRestoreDescriptor},
        {"[BakConf]\r\nBackupType=1\r\nBakDone=0\r\nResDone=0\r\n", t::kNotLastRestore},
        {"[BakConf]\r\nBackupType=1\r\nBakDone=1\r\nResDone=1\r\n", t::kNotLastRestore},
        {"[BakConf]\r\nBackupType=1\r\nBakDone=1\r\nResDone=0\r\n", t::kNoRestoreList},
    };
    for (const auto& [descriptor, message] : cases) {
        prompter.shown.clear();
        if (descriptor)
            WriteFile(source + "BakConf.ini", descriptor);
        else
            fs::remove(source + "BakConf.ini");
        // ResDone is set to 0 before each attempt, and every refusal sets it back to 1.
        core::WriteConfig(core::cfg::ResDone, "0");
        manager.SetChosenFolder(source);
        EXPECT_FALSE(manager.ContinueRestore()) << message;
        EXPECT_EQ(prompter.Texts(), std::vector<std::string>{message});
        EXPECT_EQ(core::ReadConfig(core::cfg::ResDone), "1");
    }
    // A folder that does not exist is refused without any message.
    manager.SetChosenFolder(root.path() + "gone");
    prompter.shown.clear();
    EXPECT_FALSE(manager.ContinueRestore());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(RestoreManager, ADatabaseRestoreWithoutAnArchiveOrWithADamagedOneFails) {
    MakeFileBackup("2");
    Restore(core::kOverwriteFiles);
    EXPECT_FALSE(manager.Succeeded());
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{t::kNoArchive, t::kFullRestoreAbandoned}));
    // The database part comes first, so its failure stops the restore before any file is copied.
    EXPECT_FALSE(Exists(cabinet + "d/f.txt")); // no files after a failed database part
    EXPECT_EQ(Descriptor("ResDone"), "0");
    EXPECT_EQ(core::ReadConfig(core::cfg::ResDone), "0");
    // A failed restore adds no history entry.
    EXPECT_TRUE(manager.History().empty());

    prompter.shown.clear();
    // Content that is not an archive fails at unpacking, and the temporary unpacked file is
    // removed afterwards.
    WriteFile(source + "Database_bak.db", "damaged");
    Restore(core::kOverwriteFiles);
    EXPECT_EQ(prompter.Texts(),
              (std::vector<std::string>{t::kArchiveUnpackFailed, t::kFullRestoreAbandoned}));
    EXPECT_FALSE(Exists(source + "tmp_Database_bak.db"));
}

TEST_F(RestoreManager, AFailedLoadIsNoRestoreAndTheUnpackedDumpIsGone) {
    MakeFileBackup("0");
    WriteFile(root.path() + "dump.sql", "select 1;\n");
    ASSERT_TRUE(core::CompressFileToArchive(root.path() + "dump.sql", source + "Database_bak.db"));
    // The load script exits 1, so the database restore fails and the status shows it.
    WriteFile(App("ConfigModel/mysql_restore.bat"), "#!/bin/sh\nexit 1\n");
    Restore(core::kOverwriteFiles);
    EXPECT_FALSE(manager.Succeeded());
    EXPECT_EQ(manager.StatusText(), t::kDatabaseRestoreFailed);
    EXPECT_FALSE(Exists(source + "tmp_Database_bak.db"));
    // The configuration keeps the temporary dump's path although the file itself has been deleted.
    EXPECT_EQ(core::ReadConfig(core::cfg::DBRestorePathName), source + "tmp_Database_bak.db");
}

namespace {

// Declares a stand-in service of the installation for the local supervisor.
void DeclareService(const std::string& app, const std::string& name) {
    // Runs the installation's declare-service script from the app folder, pointing the new service
    // at the demo program. The name is inserted unquoted.
    std::string cmd = "cd '" + app + "' && . services/declare-service.sh && declare_service \"$(pwd)\" " +
                      name + " \"$(pwd)\" '' '" + platformtest::DemoServiceProgram() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// Each declared service keeps its process id in services/<name>/pid.
std::string Pid(const std::string& app, const std::string& name) {
    return ReadFile(app + "services/" + name + "/pid");
}

// Returns "<no answer>" when connecting or querying fails, so a comparison fails instead of
// reading an empty result. Otherwise it reads the first column of the first row.
std::string EnterpriseName(core::DatabaseAccess& db) {
    if (!db.Directory().Connect() || !db.Directory().Exec().Query("select AccountName from t_enterprise"))
        return "<no answer>";
    return db.Module().UniQuery_MySql.Text(0, 0);
}

} // namespace

TEST_F(RestoreManager, FullBackupAndRestoreBringTheDatabaseAndFilesBackAroundStoppedServices) {
    // A server of the test's own, since the restore replaces its databases. On a busy machine the
    // free port it was given may be taken before the server binds it: then another port is tried.
    std::unique_ptr<PrivateDbServer> own;
    // Up to three servers are tried, because the chosen port may be taken before the server binds
    // it.
    for (int attempt = 0; attempt < 3 && !own; ++attempt) {
        auto candidate = std::make_unique<PrivateDbServer>();
        if (candidate->Start())
            own = std::move(candidate);
    }
    ASSERT_TRUE(own);
    PointDbConfigAt(own->Server());
    ::setenv("IMCFG_DEMO_SERVICE", platformtest::DemoServiceProgram().c_str(), 1);
    for (const char* name : {"NimbraMysql", "NimbraIMServer", "NimbraApache"}) {
        ASSERT_NO_FATAL_FAILURE(DeclareService(App(""), name));
        ASSERT_TRUE(core::StartOrStopService(name, true, 30));
    }
    // The process ids taken now show later which services were restarted.
    std::string mysqlPid = Pid(App(""), "NimbraMysql"), imPid = Pid(App(""), "NimbraIMServer");

    MakeFile(cabinet + "team/plan.txt", "plan v1");
    // The application folders a full backup reads are created, so the backup does not fail on
    // missing folders.
    for (const char* folder :
         {"xampp/htdocs/xms/www/headpicture", "xampp/htdocs/xms/www/roompicture",
          "xampp/htdocs/xms/www/uploads", "xampp/htdocs/notice/www/upload", "xampp/htdocs/uc/www/upload"})
        fs::create_directories(App(folder));
    core::TDataBackupMgr backup{prompter, hooks.Hooks()};
    backup.StartCalculate();
    backup.WaitForWorkers();
    backup.SetBackupRoot(root.path());
    backup.SetBackupType(core::kBackupAll);
    ASSERT_TRUE(backup.StartBackup());
    backup.WaitForWorkers();
    ASSERT_TRUE(backup.Succeeded()) << ::testing::PrintToString(prompter.Texts());
    // The backup root holds just this one timestamped folder.
    std::string folder = OnlyBackupFolder(root.path());

    // Changes after the backup.
    core::DatabaseAccess db;
    db.ConfigureFactories();
    std::string name = EnterpriseName(db);
    // These changes come after the backup, so only the restore can bring back the old name, plan
    // text and version.
    ASSERT_TRUE(db.Directory().Exec().ExecSql("update t_enterprise set AccountName='changed later'"));
    ASSERT_EQ(EnterpriseName(db), "changed later");
    WriteFile(cabinet + "team/plan.txt", "plan v2");
    // Setting OldsysVer to 0.0 makes the later equality prove that the upgrade rewrote it.
    core::WriteIniValue(App("sysver.db"), "Version", "OldsysVer", "0.0");

    manager.SetChosenFolder(folder);
    manager.StartCalculate();
    manager.WaitForWorkers();
    EXPECT_EQ(manager.BackupType(), core::kBackupAll);
    manager.SetCopyType(core::kOverwriteFiles);
    ASSERT_TRUE(manager.StartRestore());
    manager.WaitForWorkers();
    ASSERT_TRUE(manager.Succeeded()) << ::testing::PrintToString(prompter.Texts());

    // A new access object opens a fresh connection to the restored databases.
    core::DatabaseAccess after;
    after.ConfigureFactories();
    EXPECT_EQ(EnterpriseName(after), name);
    EXPECT_EQ(ReadFile(cabinet + "team/plan.txt"), "plan v1");
    EXPECT_FALSE(Exists(folder + "tmp_Database_bak.db"));
    // The schema upgrade ran after the load and recorded the installed version.
    EXPECT_EQ(core::ReadConfig(core::cfg::OldSysVer), core::ReadConfig(core::cfg::NewSysVer));
    EXPECT_EQ(core::ReadIniValue(folder + "BakConf.ini", "BakConf", "ResDBFinish"), "1");
    EXPECT_EQ(core::ReadIniValue(folder + "BakConf.ini", "BakConf", "ResFileFinish"), "1");
    EXPECT_NE(ReadFile(App("Log/log.txt")).find(Gbk("  C.数据库+文件还原 完毕\r\n")), std::string::npos);
    // The IM server was stopped and started again; the database service was never stopped.
    EXPECT_TRUE(core::IsServiceRunning("NimbraIMServer"));
    EXPECT_TRUE(core::IsServiceRunning("NimbraApache"));
    // A new IM server pid means it was restarted, while the unchanged database pid means it kept
    // running.
    EXPECT_NE(Pid(App(""), "NimbraIMServer"), imPid);
    EXPECT_EQ(Pid(App(""), "NimbraMysql"), mysqlPid);

    // Stops every service so none of them outlives the test.
    for (const char* name : {"NimbraIMServer", "NimbraApache", "NimbraMysql"})
        core::StartOrStopService(name, false, 30);
    ::unsetenv("IMCFG_DEMO_SERVICE");
}
