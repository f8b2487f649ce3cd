// imcfg backup and restore on a copy of the sample installation with the test database server.

#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "support/DbTestSupport.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using testsupport::RunImcfg;
namespace fs = std::filesystem;

namespace {

// Each test gets a new installation copy, a cabinet folder outside the app server registered as
// the file cabinet path, one file to back up, and an empty target folder for the backup.
class ImcfgBackup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(server = testsupport::TestServer());
        testsupport::PointDbConfigAt(server);
        root = install.appServer();
        cabinet = install.root() + "cabinet/";
        ASSERT_TRUE(core::WriteConfig(core::cfg::WjgFilePath, cabinet));
        fs::create_directories(cabinet + "team");
        testsupport::WriteFile(cabinet + "team/plan.txt", "plan v1");
        for (const char* folder :
             {"xampp/htdocs/xms/www/headpicture", "xampp/htdocs/xms/www/roompicture",
              "xampp/htdocs/xms/www/uploads", "xampp/htdocs/notice/www/upload", "xampp/htdocs/uc/www/upload"})
            fs::create_directories(root + folder);
    }
    // Takes the words by value so --root can be put in front without touching the caller's list.
    testsupport::CommandResult Run(std::vector<std::string> words) {
        words.insert(words.begin(), {"--root", root});
        return RunImcfg(words);
    }
    // A backup creates one folder inside target, so the first entry found is that folder. The
    // result is empty when none was made.
    std::string BackupFolder() {
        for (const auto& e : fs::directory_iterator(target.path()))
            return e.path().string() + "/";
        return std::string();
    }

    testsupport::SampleInstall install;
    testsupport::TestDbServer server;
    testsupport::TempDir target;
    std::string root;
    std::string cabinet;
};

} // namespace

TEST_F(ImcfgBackup, FileBackupAndRestoreRunToTheEndAndShowInTheHistories) {
    auto backup = Run({"backup", "start", "B", target.path()});
    ASSERT_EQ(backup.exitCode, 0) << backup.err;
    std::string folder = BackupFolder();
    EXPECT_NE(backup.out.find("数据库："), std::string::npos) << backup.out;
    EXPECT_NE(backup.out.find("正在备份文件，请稍候......\n文件备份完毕......\n"), std::string::npos)
        << backup.out;
    EXPECT_NE(backup.out.find("folder: " + folder + "\n"), std::string::npos) << backup.out;
    // A plain run prints no per-file copy lines.
    EXPECT_EQ(backup.out.find("正在复制："), std::string::npos);
    // The cabinet's contents land under FileArk inside the backup folder.
    EXPECT_EQ(testsupport::ReadFile(folder + "FileArk/team/plan.txt"), "plan v1");

    auto status = Run({"backup", "status"});
    EXPECT_EQ(status.exitCode, 0);
    // Status names the folder and shows that the backup finished.
    EXPECT_NE(status.out.find("backup folder: " + folder + "\nunfinished: no\n"), std::string::npos)
        << status.out;
    auto history = Run({"backup", "history"});
    EXPECT_NE(history.out.find("\tB类: 只备份文件\t"), std::string::npos) << history.out;
    // The history row ends with the backup folder.
    EXPECT_TRUE(history.out.ends_with("\t" + folder + "\n")) << history.out;

    // Changing the file after the backup lets each restore show whether it overwrote it.
    testsupport::WriteFile(cabinet + "team/plan.txt", "plan v2");
    auto examine = Run({"restore", "examine", folder});
    EXPECT_EQ(examine.exitCode, 0) << examine.err;
    EXPECT_NE(examine.out.find("backup type: B类: 只备份文件\n"), std::string::npos) << examine.out;
    // Examining a backup does not touch the cabinet.
    EXPECT_EQ(testsupport::ReadFile(cabinet + "team/plan.txt"), "plan v2");

    // A files-only backup asks before it is restored: without --yes nothing happens.
    auto refused = Run({"restore", "start", folder});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("give --yes to confirm"), std::string::npos) << refused.err;
    EXPECT_EQ(testsupport::ReadFile(cabinet + "team/plan.txt"), "plan v2");

    // Copy mode A keeps existing files, so v2 survives. Mode B overwrites them, stopping services
    // first, and brings v1 back.
    auto kept = Run({"restore", "start", folder, "--copy", "A", "--yes"});
    ASSERT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_EQ(testsupport::ReadFile(cabinet + "team/plan.txt"), "plan v2");
    auto restored = Run({"restore", "start", folder, "--copy", "B", "--yes"});
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_NE(restored.out.find("正在停止服务......\n"), std::string::npos) << restored.out;
    EXPECT_EQ(testsupport::ReadFile(cabinet + "team/plan.txt"), "plan v1");
    // Each restore is logged with its copy mode.
    auto restores = Run({"restore", "history"});
    EXPECT_NE(restores.out.find("\tB类: 全部覆盖已有文件\t"), std::string::npos) << restores.out;
    EXPECT_NE(restores.out.find("\tA类: 不覆盖已有文件\t"), std::string::npos) << restores.out;
}

TEST_F(ImcfgBackup, RefusalsCarryTheConsolesMessages) {
    // A target folder that does not exist.
    auto missing = Run({"backup", "start", "C", target.path() + "gone"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("[错误提示] 请选择正确的路径！\n"), std::string::npos) << missing.err;
    auto type = Run({"backup", "start", "D", target.path()});
    EXPECT_EQ(type.exitCode, 1);
    EXPECT_NE(type.err.find("unknown backup type D"), std::string::npos);
    auto resume = Run({"backup", "resume"});
    EXPECT_EQ(resume.exitCode, 1);
    EXPECT_EQ(resume.err, "imcfg: there is no unfinished backup\n");
    // A folder with no backup descriptor in it.
    auto noDescriptor = Run({"restore", "examine", target.path()});
    EXPECT_EQ(noDescriptor.exitCode, 1);
    EXPECT_NE(noDescriptor.err.find("[错误提示] 你所选的目录下找不到的备份描述文件！\n"), std::string::npos);

    // An unfinished backup whose folder is gone: the window's message, and the switch is reset.
    ASSERT_TRUE(core::WriteConfig(core::cfg::BakDone, "0"));
    ASSERT_TRUE(core::WriteConfig(core::cfg::DBBackupPath, target.path() + "gone/"));
    auto gone = Run({"backup", "resume"});
    EXPECT_EQ(gone.exitCode, 1);
    EXPECT_NE(gone.err.find("[错误提示] 找不到备份目录，无法继续备份\n"), std::string::npos) << gone.err;
    EXPECT_EQ(core::ReadConfig(core::cfg::BakDone), "1");
}

// Builds an unfinished backup by hand: a descriptor with BakDone 0, a file list naming the cabinet
// file, and a database backup script that exits 1.
TEST_F(ImcfgBackup, AContinuedBackupThatFailsEndsWithItsMessage) {
    std::string folder = target.path() + "IMBAK_20260101080000/";
    fs::create_directories(folder + "BakLog");
    testsupport::WriteFile(folder + "BakConf.ini", "[BakConf]\r\nBackupType=0\r\nBakDone=0\r\n");
    testsupport::WriteFile(folder + "BakLog/BakFileList.txt", cabinet + "team/plan.txt\r\n");
    // The command runs this file as a script, so exit 1 makes the database step fail.
    testsupport::WriteFile(root + "ConfigModel/mysql_backup.bat", "#!/bin/sh\nexit 1\n");
    ASSERT_TRUE(core::WriteConfig(core::cfg::BakDone, "0"));
    ASSERT_TRUE(core::WriteConfig(core::cfg::DBBackupPath, folder));
    auto resumed = Run({"backup", "resume"});
    EXPECT_EQ(resumed.exitCode, 1);
    EXPECT_EQ(resumed.err, "imcfg: 数据库备份失败！请检查数据库服务器配置是否正确。\n");
    // The switch stays 0 after this failure, so the backup can still be resumed.
    EXPECT_EQ(core::ReadConfig(core::cfg::BakDone), "0");
}

TEST_F(ImcfgBackup, HelpAndWrongWords) {
    auto help = Run({"backup", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Help goes to stdout with exit 0 and starts with the usage lines.
    EXPECT_EQ(help.out.rfind("usage:\n  backup calculate\n  backup start A|B|C FOLDER", 0), 0u) << help.out;
    auto restoreHelp = Run({"restore", "start", "--help"});
    EXPECT_EQ(restoreHelp.exitCode, 0);
    EXPECT_NE(restoreHelp.out.find("  restore examine FOLDER [--copy A|B]\n"), std::string::npos);
    // The cases are: no subcommand, a missing folder, an extra word, a missing folder, a copy mode
    // other than A or B, and --yes where it is not taken.
    for (std::vector<std::string> words : {std::vector<std::string>{"backup"},
                                           {"backup", "start", "A"},
                                           {"backup", "history", "x"},
                                           {"restore", "start"},
                                           {"restore", "examine", "/x", "--copy", "C"},
                                           {"restore", "history", "--yes"}}) {
        auto r = Run(words);
        EXPECT_EQ(r.exitCode, 1) << words[1];
        EXPECT_EQ(r.err.rfind("usage:\n", 0), 0u) << r.err;
    }
}
