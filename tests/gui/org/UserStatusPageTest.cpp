// The member status page on the real widgets and the test server.

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "gui/org/TFrmUserStatus.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedPrompter.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

class UserStatusPageTest : public QObject {
    Q_OBJECT

private slots:
    // The test server holds 5 members, 3 of them online, so the rate is 3/5 = 60%. QTRY_COMPARE
    // polls, because the rows may arrive after show() returns.
    void firstShowingLoadsTheOnlineMembers() {
        testsupport::SampleInstall install;
        testsupport::TestDbServer server = testsupport::TestServer();
        QVERIFY(!server.port.empty());
        testsupport::PointDbConfigAt(server);
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        root.ConfigureFactories();
        // The directory connection must succeed before the page is built, or it has nothing to
        // load.
        QVERIFY(root.ConnectDirectory());
        root.LoadCurrentAccount();
        gui::TFrmUserStatus page(root);
        page.show();
        QTRY_COMPARE(page.Grid()->rowCount(), 3);
        QCOMPARE(page.Grid()->item(0, 0)->text(), QString("系统管理员"));
        QCOMPARE(page.Grid()->item(0, 4)->text(), QString("在线"));
        QCOMPARE(page.CountsLabel()->text(), QString("当前在线：3人  总成员数：5人"));
        QCOMPARE(page.RateLabel()->text(), QString("成员在线率: 60%"));
        QVERIFY(page.RefreshTimeLabel()->text().startsWith("最近刷新 "));
        QVERIFY(page.RefreshButton()->isEnabled());
        // Loading leaves exactly one row selected.
        QCOMPARE(page.Grid()->selectionModel()->selectedRows().size(), 1);
    }
};

QTEST_MAIN(UserStatusPageTest)
#include "UserStatusPageTest.moc"
