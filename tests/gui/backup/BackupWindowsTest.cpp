// The backup and restore log page and the two windows on the real widgets, the test server and real
// folders.

#include "core/app/TIMRoot.h"
#include "core/backup/BackupPageTexts.h"
#include "core/config/ConfigStore.h"
#include "gui/app/GuiRootUi.h"
#include "gui/app/QtPrompter.h"
#include "gui/app/TFrmNimbraCfgMain.h"
#include "gui/backup/TUI_DataBackMgr.h"
#include "gui/backup/TUI_DataBackup.h"
#include "gui/backup/TUI_DataRestore.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
namespace p = core::backup_page_texts;
using core::PromptAnswer;

namespace {

// An installation pointed at the test server, with a file cabinet of one file and the upload folders.
struct Installation {
    // The database config is pointed at the test server before anything reads it. The cabinet's
    // single file holds "plan v1", which the restore test later compares against. The upload
    // folders are created empty under the app server root.
    Installation() {
        server = testsupport::TestServer();
        testsupport::PointDbConfigAt(server);
        cabinet = install.root() + "cabinet/";
        core::WriteConfig(core::cfg::WjgFilePath, cabinet);
        fs::create_directories(cabinet + "team");
        testsupport::WriteFile(cabinet + "team/plan.txt", "plan v1");
        for (const char* folder :
             {"xampp/htdocs/xms/www/headpicture", "xampp/htdocs/xms/www/roompicture",
              "xampp/htdocs/xms/www/uploads", "xampp/htdocs/notice/www/upload", "xampp/htdocs/uc/www/upload"})
            fs::create_directories(install.appServer() + folder);
    }
    // The install is declared first, so it exists when the constructor body uses its paths.
    testsupport::SampleInstall install;
    testsupport::TestDbServer server;
    std::string cabinet;
};

// The desktop is not asked to open anything during the tests.
void QuietDesktop(core::TIMRoot& root) {
    // The cast to the base type gives the initializer list a single element type. Both managers
    // get no-op hooks for opening folders and files and for refreshing the organisation.
    for (core::BackupManagerBase* m : {static_cast<core::BackupManagerBase*>(&root.BackupManager()),
                                       static_cast<core::BackupManagerBase*>(&root.RestoreManager())}) {
        m->Hooks().openFolder = [](const std::string&) {};
        m->Hooks().openFile = [](const std::string&) {};
        m->Hooks().refreshOrganisation = [] {};
    }
}

// Converts the UTF-8 constants from backup_page_texts for comparison with widget texts.
QString Q(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

class BackupWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Each run has its own folder for the local socket endpoints.
        QVERIFY(tmp_.isValid());
        qputenv("TMPDIR", tmp_.path().toUtf8());
    }

    // A timer on the UI thread checks the top-level widgets every 20 ms and clicks No on any
    // visible box, recording its thread and text. Show must block the worker until that answer.
    // The result starts as Yes, which is also the box's default, so reading No proves the click
    // was returned. The done flag is atomic because the worker writes it and the UI thread reads
    // it.
    void aBoxRaisedOnAWorkerIsShownByTheInterfaceThreadAndWaitedFor() {
        gui::QtPrompter prompter;
        QThread* interfaceThread = QThread::currentThread();
        QThread* boxThread = nullptr;
        QString boxText;
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    boxThread = box->thread();
                    boxText = box->text();
                    box->button(QMessageBox::No)->click();
                }
        });
        answer.start();
        std::atomic<bool> done{false};
        core::PromptAnswer said = core::PromptAnswer::Yes;
        std::thread worker([&] {
            said = prompter.Show({"警告", "继续？", core::PromptIcon::Question, core::PromptButtons::YesNo,
                                  core::PromptAnswer::Yes});
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done.load(), 10000);
        worker.join();
        QCOMPARE(boxThread, interfaceThread);
        QCOMPARE(boxText, QString("继续？"));
        QCOMPARE(said, core::PromptAnswer::No);
    }

    void pageOpensTheWindowsInTheirSlotsAndFollowsMessage2037() {
        Installation inst;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        QuietDesktop(root);
        gui::TFrmNimbraCfgMain window(root);
        gui::GuiRootUi ui(root, window, gui::DefaultPageRegistry());
        root.AttachUi(&ui);
        ui.ShowDockedPage(core::PageId::BackupRestore);
        auto* page = qobject_cast<gui::TUI_DataBackMgr*>(ui.Page(core::PageId::BackupRestore));
        QVERIFY(page);

        // Only visible top-level widgets count, so a closed window is not found again.
        auto findWindow = [](const char* name) -> QWidget* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == name && w->isVisible())
                    return w;
            return nullptr;
        };
        // Opening the backup window disables the main window until it closes. A second
        // ShowToolWindow reuses the same window and clears the minimised state.
        QTest::mouseClick(page->findChild<QPushButton*>("btnBackup"), Qt::LeftButton);
        QPointer<QWidget> backup = findWindow("TUI_DataBackup");
        QVERIFY(backup);
        QVERIFY(!window.isEnabled());
        backup->showMinimized();
        root.ShowToolWindow(core::ToolWindowId::Backup); // the same window, brought back
        QCOMPARE(findWindow("TUI_DataBackup"), backup.data());
        QVERIFY(!(backup->windowState() & Qt::WindowMinimized));
        QVERIFY(backup->close());
        // Close deletes the window later, so QTRY waits for the QPointer to go null.
        QTRY_VERIFY(backup.isNull());
        QVERIFY(window.isEnabled());

        QTest::mouseClick(page->findChild<QPushButton*>("btnRestore"), Qt::LeftButton);
        QPointer<QWidget> restore = findWindow("TUI_DataRestore");
        QVERIFY(restore);
        QVERIFY(restore->close());
        QTRY_VERIFY(restore.isNull());

        // The restore log is written GBK-encoded with one entry. LoadResLog rereads it, and the
        // notify updates the page through the event loop.
        testsupport::WriteFile(inst.install.appServer() + "Log/restorelog.txt",
                               testsupport::Gbk("[config]\r\ncount=1\r\n[1]\r\nbacktime=t\r\n"
                                                "backtype=A类: 不覆盖已有文件\r\nbacksize=1B\r\n"));
        root.RestoreManager().LoadResLog();
        root.NotifyBackupRestorePage();
        QTRY_COMPARE(page->CountLabel()->text(), QString("当前备份日志: 0个, 还原日志1个"));
        QCOMPARE(page->RestoreList()->topLevelItem(0)->text(1), QString("A类: 不覆盖已有文件"));
        // The UI is detached and the close confirmed, as in the main-window tests, before the
        // stack objects go.
        root.AttachUi(nullptr);
        window.SetCloseConfirmed(true);
        window.close();
    }

    // The page is shown on its own, and the backup window gets a separate owner that it disables
    // while open. chooseFolder is replaced so Browse returns the temp folder without a dialog.
    void backupWindowCalculatesBacksUpAndTheLogPageFollows() {
        Installation inst;
        QVERIFY(!inst.server.port.empty());
        testsupport::TempDir target;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        QuietDesktop(root);
        gui::TUI_DataBackMgr page(root);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.findChild<QLabel*>("lblHeader")->text(), Q(p::kPageHeader));
        QCOMPARE(page.BackupList()->headerItem()->text(1), QString("数据类型"));
        QCOMPARE(page.BackupList()->columnWidth(1), 200);
        QCOMPARE(page.CountLabel()->text(), QString("当前备份日志: 0个, 还原日志0个"));

        QWidget owner;
        auto* window = new gui::TUI_DataBackup(root, &owner);
        QPointer<gui::TUI_DataBackup> alive(window);
        window->chooseFolder = [&](const QString&) { return QString::fromStdString(target.path()); };
        owner.show();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), QString("数据备份"));
        QVERIFY(!owner.isEnabled());
        QVERIFY(window->isEnabled());
        // Type 2 is the default. Choosing type 1 raises the full-backup advice once, and No keeps
        // the type-1 choice.
        QCOMPARE(window->Types()->checkedId(), 2);
        QCOMPARE(window->SizeLabel()->text(), Q(p::kSizeHint));

        // A file backup chosen, the advice declined.
        prompter.Script({PromptAnswer::No});
        window->findChild<QRadioButton*>("rbType1")->click();
        QCOMPARE(window->Types()->checkedId(), 1);
        QCOMPARE(prompter.Texts(), std::vector<std::string>{p::kFullBackupAdvice});

        QTest::mouseClick(window->BrowseButton(), Qt::LeftButton);
        QCOMPARE(window->PathField()->text(), QString::fromStdString(target.path()));
        QVERIFY(window->FreeSpaceLabel()->text().startsWith("当前磁盘分区可用空间为 "));

        // Calculation runs in the background. The size label and the enabled Start button show
        // when it has finished.
        QTest::mouseClick(window->CalculateButton(), Qt::LeftButton);
        QTRY_VERIFY(window->SizeLabel()->text().startsWith("数据库："));
        QTRY_VERIFY(window->StartButton()->isEnabled());
        QCOMPARE(window->SizeLabel()->styleSheet(), QString("color: #00b5b5;"));

        QTest::mouseClick(window->StartButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(window->StatusLabel()->text(), QString("文件备份完毕......"), 20000);
        QTRY_VERIFY(window->StartButton()->isEnabled());
        QCOMPARE(window->Progress()->value(), window->Progress()->maximum());
        QTRY_VERIFY(!root.BackupManager().Working()); // the worker ends after its last notice
        // The log page was told at the end and shows the new backup first.
        page.HandleMessage(core::MSG_SHOW_MAIN_PANEL);
        QCOMPARE(page.BackupList()->topLevelItemCount(), 1);
        QCOMPARE(page.BackupList()->topLevelItem(0)->text(1), QString("B类: 只备份文件"));
        QCOMPARE(page.CountLabel()->text(), QString("当前备份日志: 1个, 还原日志0个"));

        // Closing while an operation runs is refused; afterwards the window goes and the owner is back.
        window->Controller().HandleNotification(core::kBackupStarted);
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QCOMPARE(prompter.Texts().back(), std::string(p::kBusy));
        // Escape is refused the same way: the window stays and keeps following the operation.
        prompter.shown.clear();
        QTest::keyClick(window, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(alive);
        QVERIFY(window->isVisible());
        QCOMPARE(prompter.Texts(), std::vector<std::string>{p::kBusy});
        QVERIFY(!owner.isEnabled());
        window->Controller().HandleNotification(core::kBackupEnded);
        QVERIFY(window->close());
        QTRY_VERIFY(alive.isNull());
        QVERIFY(owner.isEnabled());
        QCOMPARE(root.BackupManager().TotalSize(), 0u);
    }

    void restoreWindowAsksBeforeAFilesOnlyBackupAndRestoresIt() {
        Installation inst;
        testsupport::TempDir target;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        QuietDesktop(root);
        // A type-1 backup is made directly through the manager, calculating first and waiting for
        // the workers. The cabinet file is then changed to "plan v2" so the restore shows in its
        // contents.
        root.BackupManager().StartCalculate();
        root.BackupManager().WaitForWorkers();
        root.BackupManager().SetBackupRoot(target.path());
        root.BackupManager().SetBackupType(1);
        QVERIFY(root.BackupManager().StartBackup());
        root.BackupManager().WaitForWorkers();
        QVERIFY(root.BackupManager().Succeeded());
        std::string folder = root.BackupManager().BackupFolder();
        testsupport::WriteFile(inst.cabinet + "team/plan.txt", "plan v2");

        QWidget owner;
        // chooseFolder returns the backup folder in case Browse is used; the path field already
        // holds it on opening.
        gui::TUI_DataRestore window(root, &owner);
        window.chooseFolder = [&](const QString&) { return QString::fromStdString(folder); };
        owner.show();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QString("数据还原"));
        QCOMPARE(window.PathField()->text(), QString::fromStdString(folder)); // DBBackupPath
        QCOMPARE(window.CopyTypes()->checkedId(), 1);

        // Start before any calculation only asks for the calculation first.
        QTest::mouseClick(window.StartButton(), Qt::LeftButton);
        QCOMPARE(prompter.Texts().back(), std::string(p::kCalculateFirstRestore));
        QTest::mouseClick(window.CalculateButton(), Qt::LeftButton);
        QTRY_VERIFY(window.SizeLabel()->text().startsWith("数据库："));
        QTRY_VERIFY(window.StartButton()->isEnabled());

        // Declining the files-only warning leaves the file at "plan v2". Accepting it restores
        // "plan v1", and the history records the overwrite-all label.
        prompter.Script({PromptAnswer::No});
        QTest::mouseClick(window.StartButton(), Qt::LeftButton);
        QCOMPARE(prompter.Texts().back(), std::string(p::kFilesOnlyWarning));
        QTRY_VERIFY(!root.RestoreManager().Working());
        QCOMPARE(testsupport::ReadFile(inst.cabinet + "team/plan.txt"), std::string("plan v2"));

        prompter.Script({PromptAnswer::Yes});
        QTest::mouseClick(window.StartButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(window.StatusLabel()->text(), QString("文件还原完毕......"), 30000);
        QTRY_VERIFY(window.StartButton()->isEnabled());
        QTRY_VERIFY(!root.RestoreManager().Working());
        QCOMPARE(testsupport::ReadFile(inst.cabinet + "team/plan.txt"), std::string("plan v1"));
        QCOMPARE(root.RestoreManager().History().back().backtype, std::string("B类: 全部覆盖已有文件"));
    }

private:
    QTemporaryDir tmp_;
};

QTEST_MAIN(BackupWindowsTest)
#include "BackupWindowsTest.moc"
