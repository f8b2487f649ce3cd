// The address, storage folder and repair dialogs on the real widgets.

#include "core/app/TIMRoot.h"
#include "core/config/ConfigStore.h"
#include "gui/deploy/TUI_Config.h"
#include "gui/deploy/TUI_Repair.h"
#include "gui/deploy/TUI_SetFilePath.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <filesystem>

class DeployDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // The public-address field is emptied first so that the Btn_WLanIPcfg dialog below opens with
    // nothing in it, which is the input Return must refuse.
    void addressDialogShowsItsButtonsAddressAndRefusesAnEmptyField() {
        testsupport::SampleInstall install;
        core::WriteConfig(core::cfg::WLanIp, "");
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        gui::TUI_Config server(root, *core::FindAddressButton("Btn_IMcfg"));
        QCOMPARE(server.windowTitle(), QString("即时通讯服务"));
        QCOMPARE(server.AddressField()->text(), QString("127.0.0.1"));
        QCOMPARE(server.AddressField()->maxLength(), 100);
        server.show();
        QVERIFY(QTest::qWaitForWindowExposed(&server));
        QVERIFY(!server.findChild<QPushButton*>("btnClear")->isVisible());

        gui::TUI_Config wlan(root, *core::FindAddressButton("Btn_WLanIPcfg"));
        wlan.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wlan));
        QCOMPARE(wlan.windowTitle(), QString("公网配置"));
        QVERIFY(wlan.findChild<QPushButton*>("btnClear")->isVisible());
        QCOMPARE(wlan.findChild<QLabel*>("lblTip")->text(), QString("域名 或 公网IP地址  "));
        // Return on the empty field only swaps the tip text for the request to enter an address.
        // The dialog stays open and nothing goes through the prompter.
        QTest::keyClick(wlan.AddressField(), Qt::Key_Return);
        QCOMPARE(wlan.findChild<QLabel*>("lblTip")->text(), QString("请输入公网能访问到的域名或IP地址"));
        QVERIFY(wlan.isVisible());
        QVERIFY(prompter.shown.empty());
    }

    void storageFolderDialogShowsTheStoredFolderAndRefusesAMissingOne() {
        testsupport::SampleInstall install;
        testsupport::TempDir folder;
        // The temporary folder exists but "gone" inside it does not, so the stored path names a
        // missing folder.
        core::WriteConfig(core::cfg::WjgFilePath, folder.path() + "gone");
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        gui::TUI_SetFilePath dialog(root);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QString("配置文件路径"));
        QCOMPARE(dialog.FolderField()->text(), QString::fromStdString(folder.path() + "gone"));
        QVERIFY(dialog.FolderField()->isReadOnly());
        QVERIFY(!dialog.findChild<QLabel*>("lblTip")->isVisible());
        // Saving a missing folder gives exactly one prompt and leaves the dialog open. The
        // read-only field means the stored path is the only input.
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnSave"), Qt::LeftButton);
        QCOMPARE(prompter.Texts(), std::vector<std::string>{"请输入正确的路径！"});
        QVERIFY(dialog.isVisible());
    }

    void repairDialogShowsTheWaitTextOfItsRow() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        // A row name that no repair knows yields a dialog whose Valid() is false. The test only
        // checks that flag and never shows it.
        gui::TUI_Repair unknown(root, "Btn_nothing");
        QVERIFY(!unknown.Valid());
        gui::TUI_Repair dialog(root, "Btn_web");
        QVERIFY(dialog.Valid());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QString("立即修复"));
        auto* label1 = dialog.findChild<QLabel*>("Label1");
        // Label1 carries the wait text that core gives for the same row, so the dialog and core
        // agree on it.
        QCOMPARE(label1->text(), QString::fromStdString(*core::RepairWaitText("Btn_web")));
        QVERIFY(label1->isVisible());
        QVERIFY(!dialog.findChild<QLabel*>("Label2")->isVisible());
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        // Cancel both hides the window and marks the controller's view as closed.
        QVERIFY(dialog.Controller().View().closed);
    }

    void comingBackFromTheTaskbarKeepsTheOutcomeAndDoesNotRepairAgain() {
        testsupport::SampleInstall install;
        // Without its install script the web service stays missing: the repair fails at once.
        std::filesystem::remove(install.appServer() + "xampp/apache/apache_installservice.bat");
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        gui::TUI_Repair dialog(root, "Btn_web");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* label1 = dialog.findChild<QLabel*>("Label1");
        auto* label2 = dialog.findChild<QLabel*>("Label2");
        // The repair fails because the install script is gone, and the outcome appears in Label2
        // while Label1 is hidden. QTRY waits up to 60 seconds for it.
        QTRY_VERIFY_WITH_TIMEOUT(label2->isVisible(), 60000);
        QVERIFY(label2->text().startsWith(QString("修复失败！")));
        QVERIFY(!label1->isVisible());

        QShowEvent restored;
        // A spontaneous show stands for the window coming back from the taskbar. The checks that
        // follow expect it to leave the outcome in place rather than start the repair again as the
        // first show did.
        QSpontaneKeyEvent::setSpontaneous(&restored);
        // Delivered as the window system delivers it (sendEvent would take the flag away).
        static_cast<QObject&>(dialog).event(&restored);
        QVERIFY(label2->isVisible());
        QVERIFY(label2->text().startsWith(QString("修复失败！")));
        QVERIFY(!label1->isVisible());
        // timer1 stays off and closed stays false: the restore neither restarts the wait nor ends
        // the dialog.
        QVERIFY(!dialog.Controller().View().timer1Enabled);
        QVERIFY(!dialog.Controller().View().closed);
    }
};

// QTEST_MAIN creates the application object and runs the private slots in their declaration order.
QTEST_MAIN(DeployDialogsTest)
#include "DeployDialogsTest.moc"
