/*
 * Checks the folder dialog behind the WjgFilePath setting, which both the file-ark and offline
 * FileZilla servers use. SetUp registers both services as running and stores the previous_ folder,
 * so OnShow starts from it. Saving must refuse bad folders before writing anything. A good folder
 * is written into both servers' XML files, and the services are stopped and then restarted, with
 * no files moved. OpenPreviousFolder reports the folder stored when the dialog opened, and only if
 * that folder still exists.
 */
#include "core/deploy/FilePathController.h"

#include "ServiceFakes.h"
#include "core/config/ConfigStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using deploytest::CountingClock;
using deploytest::FakeServiceManager;

namespace {

class FilePath : public ::testing::Test {
protected:
    void SetUp() override {
        // Both services start out running, so every stop and start the dialog makes is recorded in
        // manager_.calls.
        for (const char* name : {"NimbraFileArkServer", "NimbraOfflineServer"})
            manager_.Add(name, platform::ServiceState::Running);
        core::WriteConfig(core::cfg::WjgFilePath, previous_.path());
    }

    testsupport::SampleInstall install_;
    testsupport::TempDir previous_;
    testsupport::TempDir chosen_;
    FakeServiceManager manager_;
    CountingClock clock_;
    core::ServiceControl control_{manager_, clock_};
    testsupport::ScriptedPrompter prompter_;
};

TEST_F(FilePath, AMissingOrEmptyFolderIsRefusedBeforeAnythingIsWritten) {
    core::FilePathController dialog(prompter_, control_);
    dialog.OnShow();
    EXPECT_EQ(dialog.View().folder, previous_.path());
    EXPECT_FALSE(dialog.View().tipVisible);
    // A folder that does not exist and one of only spaces are both refused with the same prompt.
    for (const std::string& folder : {chosen_.path() + "missing", std::string("   ")}) {
        dialog.Fields().folder = folder;
        EXPECT_FALSE(dialog.Save());
    }
    EXPECT_EQ(prompter_.Texts(), (std::vector<std::string>{"请输入正确的路径！", "请输入正确的路径！"}));
    EXPECT_EQ(core::ReadConfig(core::cfg::WjgFilePath), previous_.path());
    EXPECT_TRUE(manager_.calls.empty());
    EXPECT_FALSE(dialog.View().closed);
}

TEST_F(FilePath, SavingWritesBothServersAndRestartsThemWithoutMovingFiles) {
    testsupport::WriteFile(previous_.path() + "kept.txt", "x");
    core::FilePathController dialog(prompter_, control_);
    dialog.OnShow();
    // Choose sets the folder the way picking it in the dialog would.
    dialog.Choose(chosen_.path());
    ASSERT_TRUE(dialog.Save());
    EXPECT_TRUE(prompter_.shown.empty());
    EXPECT_EQ(core::ReadConfig(core::cfg::WjgFilePath), chosen_.path());
    std::string fileArk = testsupport::ReadFile(install_.appServer() + "netfilesServer/FileZilla Server.xml");
    std::string offline = testsupport::ReadFile(install_.appServer() + "offlineServer/FileZilla Server.xml");
    EXPECT_NE(fileArk.find(chosen_.path()), std::string::npos);
    EXPECT_NE(offline.find("AOfflineFiles"), std::string::npos);
    // Both services are stopped before either is started again.
    EXPECT_EQ(manager_.calls,
              (std::vector<std::string>{"stop NimbraFileArkServer", "stop NimbraOfflineServer",
                                        "start NimbraFileArkServer", "start NimbraOfflineServer"}));
    // The restart tip is shown, and the dialog closes after a successful save.
    EXPECT_TRUE(dialog.View().tipVisible);
    EXPECT_EQ(dialog.View().tip, "正在重启文件柜服务器，请稍候......");
    EXPECT_TRUE(dialog.View().closed);
    // kept.txt is still in the previous folder and reads as empty in the chosen one, so saving
    // moves no files.
    EXPECT_EQ(testsupport::ReadFile(previous_.path() + "kept.txt"), "x");
    EXPECT_EQ(testsupport::ReadFile(chosen_.path() + "kept.txt"), "");
}

// Even after Choose, the callback gets the folder that was stored when OnShow ran.
TEST_F(FilePath, ThePreviousFolderIsTheOneStoredWhenTheDialogOpened) {
    core::FilePathController dialog(prompter_, control_);
    dialog.OnShow();
    dialog.Choose(chosen_.path());
    std::vector<std::string> opened;
    dialog.OpenPreviousFolder([&](const std::string& f) { opened.push_back(f); });
    EXPECT_EQ(opened, std::vector<std::string>{previous_.path()});

    // A second dialog whose stored folder no longer exists never calls the callback and shows a
    // prompt instead.
    core::WriteConfig(core::cfg::WjgFilePath, chosen_.path() + "gone");
    core::FilePathController other(prompter_, control_);
    other.OnShow();
    other.OpenPreviousFolder([&](const std::string& f) { opened.push_back(f); });
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"您输入的路径不存在！"});
}

} // namespace
