// The backup manager on a copy of the sample installation: real folders, the test database server and
// the installation's own dump script.

#include "core/backup/TDataBackupMgr.h"
#include "BackupTestSupport.h"
#include "core/backup/ArchiveFile.h"
#include "core/backup/BackupTexts.h"
#include "core/backup/ListFile.h"
#include "core/backup/SizeText.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/config/InstallFolder.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedPrompter.h"

#include <ctime>
#include <gtest/gtest.h>
#include <regex>

using namespace testsupport;
using namespace backuptest;
namespace fs = std::filesystem;
namespace t = core::backup_texts;

namespace {

// Returns the local date as YYYY-MM-DD, the form compared against LastBackupTime. localtime_r is
// the POSIX reentrant form, and 16 chars hold the 10 characters plus the terminator.
std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// Fixture: a manager on a copy of the sample installation and the test database server. It places
// files in the upload folders and the cabinet, so copies can be checked by their contents and
// sizes.
class BackupManager : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(server = TestServer());
        PointDbConfigAt(server);
        // The cabinet path keeps its trailing '/'. Tests use it as a prefix and, with the '/' cut
        // off, as a list entry.
        cabinet = install.root() + "cabinet/";
        ASSERT_TRUE(core::WriteConfig(core::cfg::WjgFilePath, cabinet));
        // These four files add 5 + 6 + 5000 + 4 bytes to FileSize.
        MakeFile(App("xampp/htdocs/xms/www/headpicture/u1.png"), "png-1");
        MakeFile(App("xampp/htdocs/uc/www/upload/docs/a.txt"), "text a");
        MakeFile(cabinet + "1/file.bin", std::string(5000, 'f'));
        MakeFile(cabinet + "1/sub/more.bin", "more");
        // The upload folders of every web application exist in an installation.
        for (const char* folder : {"xampp/htdocs/xms/www/roompicture", "xampp/htdocs/xms/www/uploads",
                                   "xampp/htdocs/notice/www/upload"})
            fs::create_directories(App(folder));
        // The history is loaded before any backup, so tests can compare its length before and
        // after. Setting target.reads makes each Post read the manager's status and progress on
        // the worker thread, as a page would.
        manager.LoadBackLog();
        target.reads = &manager;
        manager.SetNotifyTarget(&target);
    }

    // Paths relative to the installation's app server folder; App("") is that folder itself.
    std::string App(const std::string& relative) const { return install.appServer() + relative; }
    std::string Root() const { return root.path(); }

    // Runs the measuring on the workers and waits for them, so the list and sizes are ready on
    // return.
    void Calculate() {
        manager.StartCalculate();
        manager.WaitForWorkers();
    }
    // A calculation and a backup of the type; the new backup folder.
    std::string Backup(int type, const std::string& time = "2026-03-04 05:06") {
        // Every backup needs a fresh calculation, because a finished backup zeroes the total.
        Calculate();
        manager.SetBackupRoot(Root());
        manager.SetBackupType(type);
        manager.SetBackupTimeText(time);
        EXPECT_TRUE(manager.StartBackup());
        manager.WaitForWorkers();
        // The new folder is found as the only IMBAK_ entry in the temp root; the result is "" if
        // there is none or several.
        return OnlyBackupFolder(Root());
    }
    std::string Descriptor(const std::string& folder, const std::string& key) {
        return core::ReadIniValue(folder + "BakConf.ini", "BakConf", key, "<none>");
    }

    SampleInstall install;
    TestDbServer server;
    TempDir root;
    std::string cabinet;
    ScriptedPrompter prompter;
    RecordedHooks hooks;
    RecordingTarget target;
    // The manager is built last, from the prompter and the functions of hooks, which capture
    // &hooks. hooks is declared earlier, so it outlives the manager.
    core::TDataBackupMgr manager{prompter, hooks.Hooks()};
};

} // namespace

TEST_F(BackupManager, CalculationListsTheSuitesFoldersAndMeasuresThem) {
    Calculate();
    // The list starts with the suite's server folder and the app server folder, then its three .db
    // files, then each upload folder followed by its files; the cabinet comes last.
    std::vector<std::string> list = manager.FileList();
    ASSERT_GE(list.size(), 8u);
    std::string suite = install.root();
    EXPECT_EQ(list[0], suite + "NimbraIMServer/");
    EXPECT_EQ(list[1], App(""));
    EXPECT_EQ(list[2], App("sysver.db"));
    EXPECT_EQ(list[3], App("ClientConfig.db"));
    EXPECT_EQ(list[4], App("DBConfig.db"));
    EXPECT_EQ(list[5], App("xampp/htdocs/xms/www/headpicture"));
    EXPECT_EQ(list[6], App("xampp/htdocs/xms/www/headpicture/u1.png"));
    // The last entry lies inside the cabinet, and the cabinet itself is listed without its
    // trailing '/'.
    EXPECT_EQ(list.back().rfind(cabinet, 0), 0u);
    EXPECT_NE(std::find(list.begin(), list.end(), cabinet.substr(0, cabinet.size() - 1)), list.end());
    // An upload folder with no files is still listed.
    EXPECT_NE(std::find(list.begin(), list.end(), App("xampp/htdocs/notice/www/upload")), list.end());

    // FileSize counts file bytes only: the three .db files plus 5 + 6 + 5000 + 4 = 5015 bytes from
    // SetUp.
    std::uint64_t files = 0;
    for (const char* f : {"sysver.db", "ClientConfig.db", "DBConfig.db"})
        files += fs::file_size(App(f));
    files += 5 + 6 + 5000 + 4;
    EXPECT_EQ(manager.FileSize(), files);
    EXPECT_GT(manager.DatabaseSize(), 0u); // the sample databases measured by SqlStr3 and SqlStr4
    EXPECT_EQ(manager.TotalSize(), manager.DatabaseSize() + files);
    // The size text joins the database, file and total sizes with six spaces before each label
    // after the first.
    EXPECT_EQ(manager.SizeText(), "数据库：" + core::SizeText(manager.DatabaseSize()) + "      文件：" +
                                      core::SizeText(files) + "      合计：" +
                                      core::SizeText(manager.TotalSize()));
    EXPECT_TRUE(prompter.shown.empty());
    // A calculation posts started, two size changes and ended, in that order, and shows no prompt.
    EXPECT_EQ(target.Ids(), (std::vector<int>{core::kBackupStarted, core::kBackupSizeChanged,
                                              core::kBackupSizeChanged, core::kBackupEnded}));
}

TEST_F(BackupManager, FileBackupCopiesTheFoldersAndRecordsEverything) {
    std::vector<core::TDataLog> before = manager.History();
    // parent_path of a path ending in '/' gives the folder itself, so filename() yields its IMBAK_
    // name with 14 digits.
    std::string folder = Backup(core::kBackupFiles);
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(
        std::regex_match(fs::path(folder).parent_path().filename().string(), std::regex("IMBAK_\\d{14}")));
    EXPECT_TRUE(manager.Succeeded());
    // Read after the backup: FileSize still holds the calculated value, while TotalSize has been
    // zeroed.
    std::uint64_t fileSize = manager.FileSize();

    // The copies, below the same relative paths.
    EXPECT_EQ(ReadFile(folder + "NimbraAppServer/xampp/htdocs/xms/www/headpicture/u1.png"), "png-1");
    EXPECT_EQ(ReadFile(folder + "NimbraAppServer/xampp/htdocs/uc/www/upload/docs/a.txt"), "text a");
    EXPECT_EQ(ReadFile(folder + "NimbraAppServer/ClientConfig.db").empty(), false);
    EXPECT_EQ(ReadFile(folder + "FileArk/1/sub/more.bin"), "more");
    EXPECT_TRUE(fs::is_directory(folder + "NimbraIMServer"));
    EXPECT_FALSE(Exists(folder + "Database_bak.db"));

    // The descriptor.
    const std::pair<const char*, std::string> keys[] = {{"BackupType", "1"},
                                                        {"DBSize", "0"},
                                                        {"FileSize", std::to_string(fileSize)},
                                                        {"BakDone", "1"},
                                                        {"BakDBFinish", "0"},
                                                        {"BakFileFinish", "1"},
                                                        {"TotalSize", std::to_string(fileSize)}};
    // For a files-only backup DBSize is 0 and TotalSize equals FileSize; BakDone and BakFileFinish
    // are 1 and BakDBFinish is 0.
    for (const auto& [key, value] : keys)
        EXPECT_EQ(Descriptor(folder, key), value) << key;

    // The lists.
    EXPECT_EQ(core::LoadListFile(folder + "BakLog/BakFileList.txt"), manager.FileList());
    auto done = core::LoadListFile(folder + "BakLog/BakHadDoneList.txt");
    ASSERT_TRUE(done);
    EXPECT_EQ(done->back(), t::kFilesBackedUp);
    EXPECT_EQ(done->size(), manager.FileList().size() + 1);
    EXPECT_FALSE(Exists(folder + "BakLog/BakFailedList.txt"));

    // The settings, history and logs.
    EXPECT_EQ(core::ReadConfig(core::cfg::BakDone), "1");
    EXPECT_EQ(core::ReadConfig(core::cfg::DBBackupPath), folder);
    // LastBackupTime holds only today's date, while the history keeps the full time text set
    // before the backup.
    EXPECT_EQ(core::ReadConfig(core::cfg::LastBackupTime), Today());
    std::vector<core::TDataLog> history = manager.History();
    ASSERT_EQ(history.size(), before.size() + 1);
    EXPECT_EQ(history.back().backtime, "2026-03-04 05:06");
    EXPECT_EQ(history.back().backtype, "B类: 只备份文件");
    EXPECT_EQ(history.back().backsize, core::SizeText(fileSize));
    EXPECT_EQ(history.back().backdir, folder);
    // The backlog's count equals the history length, and its last numbered section names the new
    // folder.
    EXPECT_EQ(core::ReadIniValue(App("Log/backlog.txt"), "config", "count"), std::to_string(history.size()));
    std::string activity =
        core::ReadIniValue(App("Log/backlog.txt"), std::to_string(history.size()), "backdir");
    EXPECT_EQ(activity, folder);
    std::string log = ReadFile(App("Log/log.txt"));
    // log.txt is GBK with CRLF line ends, so the expected line is converted the same way.
    EXPECT_NE(log.find(Gbk("  B.文件备份 完毕\r\n")), std::string::npos) << log;

    // What reached the page and the desktop.
    int entries = static_cast<int>(manager.FileList().size());
    // Progress counts entries from zero: with n entries, both the maximum and the final position
    // are n - 1.
    EXPECT_EQ(manager.ProgressMaximum(), entries - 1);
    EXPECT_EQ(manager.ProgressPosition(), entries - 1);
    // Started and ended each come twice, once for the calculation and once for the backup. Busy-on
    // and busy-off come once, and busy-off is last.
    EXPECT_EQ(target.Count(core::kBackupStarted), 2);
    EXPECT_EQ(target.Count(core::kBackupEnded), 2);
    EXPECT_EQ(target.Count(core::kBackupBusyOn), 1);
    EXPECT_EQ(target.Count(core::kBackupBusyOff), 1);
    EXPECT_EQ(target.Ids().back(), core::kBackupBusyOff);
    // On success the new folder is opened once and the log page is notified once.
    EXPECT_EQ(hooks.opened, std::vector<std::string>{"folder " + folder});
    EXPECT_EQ(hooks.logPageNotices, 1);
    EXPECT_EQ(manager.TotalSize(), 0u); // the next backup needs a new calculation
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(BackupManager, AnEntryThatVanishedIsAFailureLineAndTheListIsShown) {
    Calculate();
    // The file is removed after the calculation, so the list still names it.
    fs::remove(cabinet + "1/sub/more.bin");
    manager.SetBackupRoot(Root());
    manager.SetBackupType(core::kBackupFiles);
    ASSERT_TRUE(manager.StartBackup());
    manager.WaitForWorkers();
    std::string folder = OnlyBackupFolder(Root());
    // A missing entry does not fail the backup. It adds a line naming source and target to
    // BakFailedList, followed by kBackupFailedHint.
    EXPECT_TRUE(manager.Succeeded());
    auto failed = core::LoadListFile(folder + "BakLog/BakFailedList.txt");
    ASSERT_TRUE(failed);
    EXPECT_EQ(*failed, (std::vector<std::string>{"移动文件失败：源" + cabinet + "1/sub/more.bin   目标：" +
                                                     folder + "FileArk/1/sub/more.bin",
                                                 t::kBackupFailedHint}));
    // When there is a failure list, the BakLog folder and the list file are opened instead of the
    // backup folder.
    EXPECT_EQ(hooks.opened, (std::vector<std::string>{"folder " + folder + "BakLog/",
                                                      "file " + folder + "BakLog/BakFailedList.txt"}));
}

TEST_F(BackupManager, TheDefaultFileCabinetIsTheInstallationsFileArk) {
    // An empty cabinet setting falls back to the installation's FileArk. It is copied to the
    // backup's FileArk and not a second time below the app server copy.
    ASSERT_TRUE(core::WriteConfig(core::cfg::WjgFilePath, ""));
    MakeFile(App("FileArk/p/doc.txt"), "doc");
    std::string folder = Backup(core::kBackupFiles);
    EXPECT_EQ(ReadFile(folder + "FileArk/p/doc.txt"), "doc");
    EXPECT_FALSE(Exists(folder + "NimbraAppServer/FileArk"));
}

TEST_F(BackupManager, WithoutASuiteRootOnlyTheFileCabinetIsCopied) {
    std::string plain = install.root() + "plain/";
    // A copy of the app server folder outside the suite becomes the install folder, so there is no
    // suite root around it.
    fs::copy(App(""), plain, fs::copy_options::recursive);
    core::SetInstallFolder(plain);
    MakeFile(plain + "xampp/htdocs/xms/www/headpicture/p.png", "p");
    // Every check from here on is an EXPECT, so the install folder is always restored at the end.
    std::string folder = Backup(core::kBackupFiles);
    EXPECT_TRUE(manager.Succeeded());
    EXPECT_EQ(ReadFile(folder + "FileArk/1/file.bin"), std::string(5000, 'f'));
    std::vector<std::string> top;
    for (const auto& e : fs::directory_iterator(folder))
        top.push_back(e.path().filename().string());
    std::sort(top.begin(), top.end());
    // Only the descriptor, the logs and FileArk appear at the top level; even the picture made in
    // the copy is left out.
    EXPECT_EQ(top, (std::vector<std::string>{"BakConf.ini", "BakLog", "FileArk"}));
    EXPECT_FALSE(Exists(folder + "BakLog/BakFailedList.txt"));
    core::SetInstallFolder(App(""));
}

TEST_F(BackupManager, DatabaseBackupArchivesTheDumpWithItsCrc) {
    // Type 0 runs the installation's dump script against the test server.
    std::string folder = Backup(core::kBackupDatabase);
    ASSERT_TRUE(manager.Succeeded()) << ::testing::PrintToString(prompter.Texts());
    std::string archive = folder + "Database_bak.db";
    ASSERT_TRUE(Exists(archive));
    auto crc = core::FileCrc32(archive);
    ASSERT_TRUE(crc);
    // dbcrc holds the archive file's CRC-32 in decimal.
    EXPECT_EQ(Descriptor(folder, "dbcrc"), std::to_string(*crc));
    EXPECT_EQ(Descriptor(folder, "FileSize"), "0");
    EXPECT_EQ(Descriptor(folder, "BakDBFinish"), "1");
    EXPECT_EQ(Descriptor(folder, "BakFileFinish"), "0");
    // Extracting the archive gives back the SQL dump, which must create each of the three
    // databases.
    ASSERT_TRUE(core::ExtractArchiveToFile(archive, root.path() + "check.sql"));
    std::string dump = ReadFile(root.path() + "check.sql");
    for (const char* db : {"zorb5", "nimbradb", "smsdb"})
        EXPECT_NE(dump.find(std::string("CREATE DATABASE /*!32312 IF NOT EXISTS*/ `") + db + "`"),
                  std::string::npos)
            << db;
    // The plain dump is gone; only the archive stays.
    std::string dumpPath = core::ReadConfig(core::cfg::DBRestorePathName);
    // DBRestorePathName names the plain dump inside the backup folder; the dump is deleted after
    // archiving.
    EXPECT_EQ(dumpPath.rfind(folder, 0), 0u);
    EXPECT_FALSE(Exists(dumpPath));
    EXPECT_FALSE(Exists(folder + "NimbraAppServer"));
    // The database phase reports progress on a 0 to 100 scale, unlike the file phase.
    EXPECT_EQ(manager.ProgressMaximum(), 100);
    EXPECT_EQ(manager.ProgressPosition(), 100);
    EXPECT_EQ(core::LoadListFile(folder + "BakLog/BakHadDoneList.txt"),
              std::vector<std::string>{t::kDatabaseBackedUp});
    EXPECT_EQ(manager.History().back().backtype, "A类: 只备份数据库");
    EXPECT_EQ(manager.History().back().backsize, core::SizeText(manager.DatabaseSize()));
}

TEST_F(BackupManager, FullBackupWithoutDatabaseCopiesNothingAndStaysResumable) {
    // Pointing the port at a free loopback port means nothing answers, so the database cannot be
    // reached.
    ASSERT_TRUE(core::WriteConfig(core::cfg::DbPort, std::to_string(FreeLoopbackPort())));
    std::size_t records = manager.History().size();
    std::string folder = Backup(core::kBackupAll);
    EXPECT_FALSE(manager.Succeeded());
    // Three prompts: the calculation cannot size the database, the backup cannot dump it, and the
    // full backup is abandoned. The last two use the warning and error titles.
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{t::kNoDatabaseForSize, t::kNoDatabaseForBackup,
                                                          t::kFullBackupAbandoned}));
    EXPECT_EQ(prompter.shown[1].title, "警告");
    EXPECT_EQ(prompter.shown[2].title, "错误提示");
    // No files are copied either. The descriptor and the config keep BakDone 0, so the backup can
    // still be continued; no history entry or log is written.
    EXPECT_FALSE(Exists(folder + "FileArk"));
    EXPECT_FALSE(Exists(folder + "Database_bak.db"));
    EXPECT_EQ(Descriptor(folder, "BakDone"), "0");
    EXPECT_EQ(Descriptor(folder, "BakDBFinish"), "0");
    EXPECT_EQ(core::ReadConfig(core::cfg::BakDone), "0");
    EXPECT_EQ(manager.History().size(), records);
    EXPECT_FALSE(Exists(App("Log/log.txt")));
}

TEST_F(BackupManager, AnEmptyOrFailedDumpFailsTheDatabasePhase) {
    // Two replacement dump scripts: one writes an empty file and exits 0, the other writes some
    // output and exits 2. sh takes the single-quoted backslash literally.
    const char* scripts[] = {"#!/bin/sh\n: >'mypath\\backupfile.sql'\nexit 0\n",
                             "#!/bin/sh\necho partial >'mypath\\backupfile.sql'\nexit 2\n"};
    for (const char* script : scripts) {
        WriteFile(App("ConfigModel/mysql_backup.bat"), script);
        // The root is emptied each round so that OnlyBackupFolder finds exactly one folder.
        fs::remove_all(Root());
        fs::create_directories(Root());
        std::string folder = Backup(core::kBackupDatabase);
        EXPECT_FALSE(manager.Succeeded()) << script;
        // Either failure sets kDatabaseBackupFailed as the status, makes no archive and no dbcrc,
        // deletes the dump, and writes the failure line and hint.
        EXPECT_EQ(manager.StatusText(), t::kDatabaseBackupFailed);
        EXPECT_FALSE(Exists(folder + "Database_bak.db"));
        EXPECT_EQ(Descriptor(folder, "dbcrc"), "<none>");
        EXPECT_FALSE(Exists(core::ReadConfig(core::cfg::DBRestorePathName)));
        EXPECT_EQ(core::LoadListFile(folder + "BakLog/BakFailedList.txt"),
                  (std::vector<std::string>{t::kDatabaseBackupFailedLine, t::kBackupFailedHint}));
    }
}

namespace {

// A backup folder left by an interrupted file backup of `entries`, with `done` saved as handled.
std::string InterruptedBackup(const std::string& root, const std::vector<std::string>& entries,
                              const std::vector<std::string>& done, const std::string& type = "1") {
    // The folder name is fixed, so a second call in the same root reuses the same folder.
    std::string folder = root + "IMBAK_20260101080000/";
    fs::create_directories(folder + "BakLog");
    WriteFile(folder + "BakConf.ini", "[BakConf]\r\nBackupType=" + type +
                                          "\r\nDBSize=0\r\nFileSize=10\r\nTotalSize=10\r\nBakDone=0\r\n");
    core::SaveListFile(folder + "BakLog/BakFileList.txt", entries);
    // The done list is written only when it is non-empty, so an empty `done` means there is no
    // done file at all.
    if (!done.empty())
        core::SaveListFile(folder + "BakLog/BakHadDoneList.txt", done);
    // The config points at the folder with BakDone 0, as after an interruption.
    core::WriteConfig(core::cfg::DBBackupPath, folder);
    core::WriteConfig(core::cfg::BakDone, "0");
    return folder;
}

} // namespace

TEST_F(BackupManager, ContinuingStartsAtTheLastSavedEntryWhichIsCopiedAgain) {
    std::vector<std::string> entries;
    // Five cabinet files, r/0 to r/4, holding v0 to v4.
    for (int i = 0; i < 5; ++i) {
        entries.push_back(cabinet + "r/" + std::to_string(i));
        MakeFile(entries.back(), "v" + std::to_string(i));
    }
    // Each case pairs a saved done list with the index the copy resumes from. The last done entry
    // found in the list is copied again, so {0,1,2} resumes at 2. A marker line, an entry not in
    // the list or no done file all start from 0.
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{entries[0], entries[1], entries[2]}, 2},
        {{entries[0], t::kFilesBackedUp}, 0}, // a marker line: from the first
        {{"/elsewhere/x"}, 0},                // not in the list: from the first
        {{}, 0},
    };
    for (const auto& [done, resumeAt] : cases) {
        fs::remove_all(Root());
        fs::create_directories(Root());
        std::string folder = InterruptedBackup(Root(), entries, done);
        // Here SetBackupRoot gets the backup folder itself, not its parent.
        manager.SetBackupRoot(folder);
        ASSERT_TRUE(manager.ContinueBackup());
        manager.WaitForWorkers();
        EXPECT_TRUE(manager.Succeeded());
        // Entries before the resume index are skipped and never copied: with resumeAt 2, r/0 and
        // r/1 are missing and r/2 to r/4 exist.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Exists(folder + "FileArk/r/" + std::to_string(i)), i >= resumeAt)
                << resumeAt << " " << i;
        // The done list keeps its old lines and appends from the resume index, then the marker. In
        // the first case entry 2 therefore appears twice.
        std::vector<std::string> expected = done;
        expected.insert(expected.end(), entries.begin() + resumeAt, entries.end());
        expected.push_back(t::kFilesBackedUp);
        EXPECT_EQ(core::LoadListFile(folder + "BakLog/BakHadDoneList.txt"), expected);
        EXPECT_EQ(Descriptor(folder, "BakDone"), "1");
        EXPECT_EQ(core::ReadConfig(core::cfg::BakDone), "1");
    }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(BackupManager, ContinuingIsRefusedForAFolderThatCannotBeContinued) {
    struct Case {
        const char* name;
        std::function<std::string()> prepare; // the folder to continue
        const char* message;
    };
    std::vector<std::string> entries{cabinet + "1/file.bin"};
    // Each case builds a folder that continuing must refuse with one named message. A finished
    // descriptor and one without BackupType both give kNotLastBackup.
    const Case cases[] = {
        {"missing root", [&] { return Root() + "gone/"; }, t::kNoBackupFolder},
        {"no descriptor",
         [&] {
             std::string f = InterruptedBackup(Root(), entries, {});
             fs::remove(f + "BakConf.ini");
             return f;
         },
         t::kNoBackupDescriptor},
        {"finished",
         [&] {
             std::string f = InterruptedBackup(Root(), entries, {});
             core::WriteIniValue(f + "BakConf.ini", "BakConf", "BakDone", "1");
             return f;
         },
         t::kNotLastBackup},
        {"no type",
         [&] {
             std::string f = InterruptedBackup(Root(), entries, {});
             WriteFile(f + "BakConf.ini", "[BakConf]\r\nBakDone=0\r\n");
             return f;
         },
         t::kNotLastBackup},
        {"no list",
         [&] {
             std::string f = InterruptedBackup(Root(), entries, {});
             fs::remove(f + "BakLog/BakFileList.txt");
             return f;
         },
         t::kNoBackupList},
    };
    for (const Case& c : cases) {
        fs::remove_all(Root());
        fs::create_directories(Root());
        prompter.shown.clear();
        std::string folder = c.prepare();
        // BakDone is set to 0 after prepare, so every case starts as unfinished, including the
        // missing root, where InterruptedBackup is never called.
        core::WriteConfig(core::cfg::BakDone, "0");
        manager.SetBackupRoot(folder);
        // Every refusal leaves the manager idle, shows exactly one prompt under the error title
        // and sets BakDone back to 1.
        EXPECT_FALSE(manager.ContinueBackup()) << c.name;
        EXPECT_FALSE(manager.Working());
        EXPECT_EQ(prompter.Texts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(prompter.shown[0].title, "错误提示");
        EXPECT_EQ(core::ReadConfig(core::cfg::BakDone), "1") << c.name;
    }
}

TEST_F(BackupManager, ABackupNeverGoesIntoTheFolderOfAnother) {
    // Backups of the coming minute already there (as after backups started within one second).
    std::time_t now = std::time(nullptr);
    std::vector<std::string> earlier;
    // Folders for each second from one before now to 59 after, so the stamp of whatever second the
    // backup starts in is already taken.
    for (int second = -1; second < 60; ++second) {
        std::time_t at = now + second;
        std::tm local{};
        localtime_r(&at, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
        earlier.push_back(Root() + "IMBAK_" + stamp + "/");
        // Each earlier folder holds only a finished type-0 descriptor; at the end none has changed
        // or gained a BakLog.
        MakeFile(earlier.back() + "BakConf.ini", "[BakConf]\r\nBackupType=0\r\nBakDone=1\r\n");
    }
    Calculate();
    manager.SetBackupRoot(Root());
    manager.SetBackupType(core::kBackupFiles);
    ASSERT_TRUE(manager.StartBackup());
    manager.WaitForWorkers();
    EXPECT_TRUE(manager.Succeeded());
    // The backup picks a name not in use that still has the IMBAK_ form with 14 digits.
    std::string folder = manager.BackupFolder();
    EXPECT_EQ(std::find(earlier.begin(), earlier.end(), folder), earlier.end()) << folder;
    EXPECT_TRUE(
        std::regex_match(fs::path(folder).parent_path().filename().string(), std::regex("IMBAK_\\d{14}")));
    EXPECT_EQ(ReadFile(folder + "FileArk/1/sub/more.bin"), "more");
    for (const std::string& other : earlier) {
        EXPECT_EQ(Descriptor(other, "BackupType"), "0") << other;
        EXPECT_FALSE(Exists(other + "BakLog")) << other;
    }
}

TEST_F(BackupManager, StartingIntoAMissingRootDoesNothing) {
    Calculate();
    manager.SetBackupRoot(Root() + "gone");
    manager.SetBackupType(core::kBackupFiles);
    // A missing root is refused before anything is made: the manager stays idle, the temp root
    // stays empty and DBBackupPath stays unset.
    EXPECT_FALSE(manager.StartBackup());
    EXPECT_FALSE(manager.Working());
    EXPECT_TRUE(fs::is_empty(Root()));
    EXPECT_EQ(core::ReadConfig(core::cfg::DBBackupPath), "");
}
