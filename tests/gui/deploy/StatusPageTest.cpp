// The status page and the configuration wizard on the real widgets.

#include "core/app/TIMRoot.h"
#include "core/config/ConfigStore.h"
#include "gui/deploy/TUI_IMConfigMain.h"
#include "gui/deploy/TUI_Status.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Nothing of the suite runs: every endpoint of the sample points at a loopback port where no one listens.
void NothingAnswers() {
    for (const core::cfg::ConfigKey* key :
         {&core::cfg::FileArkPort, &core::cfg::OfflinePort, &core::cfg::Apache22Port2,
          &core::cfg::ConfigServerPort, &core::cfg::JabberPort1, &core::cfg::TransferPort})
        core::WriteConfig(*key, std::to_string(testsupport::FreeLoopbackPort()));
    core::WriteConfig(core::cfg::DbPort, std::to_string(testsupport::FreeLoopbackPort()));
    // The address is emptied here; the two tests that need an address notice overwrite it
    // afterwards.
    core::WriteConfig(core::cfg::ConfigServerIp, "");
}

} // namespace

class StatusPageTest : public QObject {
    Q_OBJECT

private slots:
    void refreshShowsEveryRowsStateCaptionAndColour() {
        testsupport::SampleInstall install;
        NothingAnswers();
        core::WriteConfig(core::cfg::BtnIMState, "1");
        core::WriteConfig(core::cfg::BtnWebState, "-1");
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        gui::TUI_Status page(root);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* im = page.findChild<QLabel*>("LblG_IM");
        // Before any refresh, every row shows the waiting caption, and the timer ticks every 500
        // ms.
        QCOMPARE(im->text(), QString("等待状态检测"));
        QCOMPARE(page.RefreshTimer().interval(), 500);

        auto* refresh = page.findChild<QPushButton*>("Btn_refStatus");
        QCOMPARE(refresh->text(), QString("刷新服务状态"));
        QCOMPARE(refresh->toolTip(), QString("每天早上6点自动刷新一次状态"));
        // The checks right after the click need no wait, so the refresh completes within the
        // click.
        QTest::mouseClick(refresh, Qt::LeftButton);

        QCOMPARE(im->text(), QString("当前状态：服务已停止"));
        // #F7B300 is the colour the stopped state is painted in.
        QVERIFY(im->styleSheet().contains("#F7B300"));
        QCOMPARE(page.findChild<QPushButton*>("Btn_IM")->text(), QString("启动服务"));
        // With nothing listening, all five service rows read as abnormal and offer "修复".
        for (const char* row : {"wjg", "trans", "web", "sys", "db"}) {
            QCOMPARE(page.findChild<QLabel*>(QString("LblG_") + row)->text(),
                     QString("服务运行异常，不能正常使用"));
            QCOMPARE(page.findChild<QPushButton*>(QString("Btn_") + row)->text(), QString("修复"));
        }
        // Once the refresh ends, the button is enabled again and the root is no longer busy.
        QVERIFY(refresh->isEnabled());
        QVERIFY(!root.Busy());
        QCOMPARE(QString::fromStdString(core::ReadConfig(core::cfg::BtnWebState)), QString("-1"));
        // The eight configure buttons keep their caption whatever state their row is in.
        for (const char* configure : {"Btn_IMcfg", "Btn_wjgcfg", "Btn_transcfg", "Btn_webcfg", "Btn_syscfg",
                                      "Btn_dbcfg", "Btn_FilePathcfg", "Btn_WLanIPcfg"})
            QCOMPARE(page.findChild<QPushButton*>(configure)->text(), QString("配置"));
    }

    void noTickFallsIntoTheRefreshThatFollowsARepair() {
        testsupport::SampleInstall install;
        NothingAnswers();
        // Not one of this machine's addresses: a tick reports an address change and opens the notice.
        core::WriteConfig(core::cfg::ConfigServerIp, "127.0.0.2");
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        gui::TUI_Status page(root);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The board gets its six rows from the first timer ticks, so the test waits for them
        // before looking a row up.
        QTRY_VERIFY(page.Board().Rows().size() == 6);
        core::StatusRow* sys = page.Board().FindRow("Btn_sys");
        // With the sys row in state 4, the click on Btn_sys below goes through a repair and the
        // refresh that follows it.
        page.Board().ApplyState(*sys, 4);
        // A tick is due at once: only a refresh that holds the timer keeps it out.
        page.RefreshTimer().start(0);
        QTest::mouseClick(page.findChild<QPushButton*>("Btn_sys"), Qt::LeftButton);
        QVERIFY(page.Notice() == nullptr);
        QVERIFY(!page.Board().AddressChanged());
        QVERIFY(page.Board().RefreshEnabled());
        QCOMPARE(page.findChild<QLabel*>("LblG_IM")->text(), QString("服务运行异常，不能正常使用"));
        // The timer is active again after the refresh, so holding it back only postpones ticks.
        QVERIFY(page.RefreshTimer().isActive());
    }

    void theAddressNoticeShowsBothAddressesAndTellsTheWatcherWhenClosed() {
        testsupport::SampleInstall install;
        NothingAnswers();
        core::WriteConfig(core::cfg::ConfigServerIp, "192.0.2.250");
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        gui::TUI_Status page(root);
        // The notice is asked for directly; the page itself is never shown.
        page.Watcher().ShowAddressChangeNotice();
        QVERIFY(page.Notice() != nullptr);
        QCOMPARE(page.Notice()->LastIp()->text(), QString("192.0.2.250"));
        QVERIFY(page.Watcher().NoticeOpen());
        gui::TdlgIPAddrChangeNotify* first = page.Notice();
        // A second request while the notice is open reuses that notice instead of opening another.
        page.Watcher().ShowAddressChangeNotice();
        QCOMPARE(page.Notice(), first);
        QVERIFY(first->isVisible());
        page.Notice()->findChild<QPushButton*>("btnOk")->click();
        // The page drops its notice only after OK has been handled through the event loop, hence
        // QTRY_VERIFY.
        QTRY_VERIFY(page.Notice() == nullptr);
        QVERIFY(!page.Watcher().NoticeOpen());
    }

    void wizardPagesFollowTheButtons() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        gui::TUI_IMConfigMain wizard(root);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QCOMPARE(wizard.CurrentPage()->objectName(), QString("TabDBSelect"));
        QCOMPARE(wizard.StepPanel(1)->text(), QString("1、安装数据库"));
        // #FF8040 marks the current step; step 2, not yet reached, is #C0C0C0.
        QCOMPARE(wizard.StepPanel(1)->palette().color(QPalette::Window), QColor("#FF8040"));
        QCOMPARE(wizard.StepPanel(2)->palette().color(QPalette::Window), QColor("#C0C0C0"));

        QTest::mouseClick(wizard.findChild<QPushButton*>("btnUseExisting"), Qt::LeftButton);
        QCOMPARE(wizard.CurrentPage()->objectName(), QString("TabSetDBCfg"));
        // "Use existing" opens the settings page with port 3310 and user root filled in.
        QCOMPARE(wizard.findChild<QLineEdit*>("SknedtPort")->text(), QString("3310"));
        QCOMPARE(wizard.findChild<QLineEdit*>("DBuseredit")->text(), QString("root"));

        auto* ip = wizard.findChild<QLineEdit*>("DBipedit");
        ip->setText("127.0.0.1");
        QTest::mouseClick(wizard.findChild<QPushButton*>("btnTestDb"), Qt::LeftButton);
        QCOMPARE(prompter.Texts().back(), std::string("系统不接受此IP：127.0.0.1,请重新输入！"));
        QCOMPARE(ip->text(), QString());
        QCOMPARE(wizard.CurrentPage()->objectName(), QString("TabSetDBCfg"));

        QTest::mouseClick(wizard.findChild<QPushButton*>("btnBack"), Qt::LeftButton);
        // Back returns to the first page.
        QCOMPARE(wizard.CurrentPage()->objectName(), QString("TabDBSelect"));
    }
};

QTEST_MAIN(StatusPageTest)
#include "StatusPageTest.moc"
