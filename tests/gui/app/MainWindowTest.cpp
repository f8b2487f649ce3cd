// The real main window under the offscreen platform.

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/config/ConfigStore.h"
#include "gui/app/AppRunner.h"
#include "gui/app/GuiRootUi.h"
#include "gui/app/PageRegistry.h"
#include "gui/app/SingleInstance.h"
#include "gui/app/TFrmNimbraCfgMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <QDialog>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <thread>

using namespace core;

// Each slot builds its own Console, so sign-in state, guide mode and config are reset for every
// test.
class MainWindowTest : public QObject {
    Q_OBJECT

    struct Console {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        // Root is declared before window and ui, so implicit destruction releases it after them.
        // The destructor also resets ui before window explicitly.
        std::unique_ptr<TIMRoot> root;
        std::unique_ptr<gui::TFrmNimbraCfgMain> window;
        std::unique_ptr<gui::GuiRootUi> ui;

        // With database false, DbPort is written as "1" so the connection fails, and the tests
        // expect DatabaseState::Failed. The UI is attached to root only after window and ui both
        // exist.
        explicit Console(bool database) {
            ResetSignIn();
            SetGuideMode(false);
            if (!database)
                WriteConfig(cfg::DbPort, "1");
            root = std::make_unique<TIMRoot>(prompter);
            window = std::make_unique<gui::TFrmNimbraCfgMain>(*root);
            ui = std::make_unique<gui::GuiRootUi>(*root, *window, gui::DefaultPageRegistry());
            root->AttachUi(ui.get());
        }
        // The UI is detached first so root no longer reaches it. The close is marked as confirmed
        // so window->close() does not ask the scripted prompter, then ui goes before window.
        ~Console() {
            root->AttachUi(nullptr);
            window->SetCloseConfirmed(true);
            window->close();
            ui.reset();
            window.reset();
        }
        // Pages are named "page:<caption>". With no front page, an empty string is returned.
        QString PageCaption() const {
            QWidget* front = window->FrontPage();
            return front ? front->objectName() : QString();
        }
    };

private slots:
    void initTestCase() {
        // Each run has its own folder for the local socket endpoints.
        QVERIFY(tmp_.isValid());
        qputenv("TMPDIR", tmp_.path().toUtf8());
    }

    // Showing the window starts the load timer. Once the timer stops, the failed database leaves
    // the server page in front and the keep-alive timer stopped.
    void navigationWithoutDatabaseShowsTheDatabaseMessage() {
        Console c(false);
        c.window->show();
        QVERIFY(c.window->LoadTimer().isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!c.window->LoadTimer().isActive(), 5000);
        QTRY_COMPARE(CurrentDatabaseState(), DatabaseState::Failed);
        QCOMPARE(c.PageCaption(), QString("page:管理服务器"));
        QVERIFY(!c.window->KeepAliveTimer().isActive());

        c.window->ClickItem(10);
        QCOMPARE(c.window->FrontPage(), static_cast<QWidget*>(c.window->InfoPanel()));
        QCOMPARE(c.window->InfoPanel()->text(), QString("数据库连接失败，请检查您的数据库配置是否正确！"));

        // A second navigation leaves the info panel and returns to the page.
        c.window->ClickItem(32);
        QCOMPARE(c.PageCaption(), QString("page:管理服务器"));
    }

    // The window is never shown, so isVisibleTo is used rather than isVisible. The header labels
    // read CurrentSignIn, which this test fills before sending MSG_REFRESH_HEADER.
    void headerAndTitleShowTheSignInState() {
        Console c(false);
        auto* enterprise = c.window->findChild<QLabel*>("enterpriseLabel");
        auto* admin = c.window->findChild<QLabel*>("adminLabel");
        auto* hotline = c.window->findChild<QLabel*>("hotline");
        QCOMPARE(c.window->windowTitle(), QString("Velto服务器管理中心"));
        QCOMPARE(enterprise->text(), QString("您的企业"));
        QCOMPARE(admin->text(), QString("您还未登录，请使用\"超级管理员\"帐号 "));
        QCOMPARE(hotline->text(), QString("热线：400-618-0900"));

        CurrentSignIn().signedIn = true;
        CurrentSignIn().enterpriseName = "蓝海科技";
        CurrentSignIn().adminName = "张三";
        c.window->HandleMessage(MSG_REFRESH_HEADER, 0);
        QCOMPARE(enterprise->text(), QString("蓝海科技"));
        QCOMPARE(admin->text(), QString("管理员: 张三"));
        QVERIFY(!c.window->findChild<QLabel*>("loginLink")->isVisibleTo(c.window.get()));
        // RefreshHeader also builds trayHint from the admin name and the title, joined by CRLF.
        c.window->Controller().RefreshHeader();
        QVERIFY(c.window->findChild<QLabel*>("passwordLink")->isVisibleTo(c.window.get()));
        QCOMPARE(QString::fromStdString(c.window->Controller().trayHint),
                 QString("张三[已登录]\r\nVelto服务器管理中心"));
    }

    // PostMessage is queued, so QTRY spins the event loop until the page changes. Both labels of
    // the current step take one colour, and the other steps' labels take the other.
    void guideStepsColourTheirLabels() {
        Console c(false);
        SetGuideMode(true);
        c.window->PostMessage(MSG_GUIDE_PAGE, 2);
        QTRY_COMPARE(c.PageCaption(), QString("page:组织架构(Web)"));
        QVERIFY(c.window->StepLabel(2, 0)->styleSheet().contains("rgb(255,128,0)"));
        QVERIFY(c.window->StepLabel(2, 1)->styleSheet().contains("rgb(255,128,0)"));
        QVERIFY(c.window->StepLabel(1, 0)->styleSheet().contains("rgb(128,128,128)"));
        QVERIFY(c.window->StepLabel(3, 1)->styleSheet().contains("rgb(128,128,128)"));
        c.window->PostMessage(MSG_GUIDE_PAGE, 3);
        QTRY_COMPARE(c.PageCaption(), QString("page:配置向导完成"));
    }

    // While root is busy, close is refused without any question. Once root is idle, Cancel keeps
    // the window open, and MSG_CLOSE_MAIN_FORM answered with Ok hides it and emits Closed exactly
    // once.
    void closingIsRefusedWhileBusyAndAskedOtherwise() {
        Console c(false);
        c.window->show();
        QSignalSpy closed(c.window.get(), &gui::TFrmNimbraCfgMain::Closed);
        c.root->SetBusy(true);
        c.window->close();
        QVERIFY(c.window->isVisible());
        QVERIFY(c.prompter.shown.empty());
        c.root->SetBusy(false);
        c.prompter.Script({PromptAnswer::Cancel});
        c.window->close();
        QVERIFY(c.window->isVisible());
        QCOMPARE(c.prompter.shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(c.prompter.shown[0].text), QString("您确认退出Velto服务器管理中心?"));
        c.prompter.Script({PromptAnswer::Ok});
        c.window->HandleMessage(MSG_CLOSE_MAIN_FORM, 0);
        QVERIFY(!c.window->isVisible());
        QCOMPARE(closed.count(), 1);
    }

    // ConsoleSession owns the root and UI. Closing it with Ok releases both and destroys the tool
    // windows, which QPointer shows by going null.
    void closingReleasesTheOpenWindowsBeforeTheRoot() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        ResetSignIn();
        SetGuideMode(false);
        QVERIFY(WriteConfig(cfg::DbPort, "1"));
        gui::ConsoleSession session(std::make_unique<TIMRoot>(prompter), gui::DefaultPageRegistry());
        session.Window().show();
        // The backup and restore windows are left open; their controllers detach from the root's
        // managers when they go.
        session.Root()->ShowToolWindow(ToolWindowId::Backup);
        session.Root()->ShowToolWindow(ToolWindowId::Restore);
        session.Root()->ShowPage(PageId::Status);
        QPointer<QWidget> backup = session.Window().findChild<QWidget*>("TUI_DataBackup");
        QPointer<QWidget> restore = session.Window().findChild<QWidget*>("TUI_DataRestore");
        QVERIFY(backup && backup->isVisible());
        QVERIFY(restore && restore->isVisible());

        prompter.Script({PromptAnswer::Ok});
        session.Window().close();
        QVERIFY(!session.Window().isVisible());
        QVERIFY(!session.Root());
        QVERIFY(!session.Ui());
        QVERIFY(backup.isNull());
        QVERIFY(restore.isNull());

        // Messages that arrive after the close (a second start, a queued request) change nothing.
        for (int message : {MSG_SHOW_MAIN_PANEL, MSG_SHOW_FORM_RESTORE, MSG_REFRESH_HEADER, MSG_GUIDE_PAGE}) {
            session.Window().HandleMessage(message, 1);
            QVERIFY2(!session.Window().isVisible(), qPrintable(QString::number(message)));
        }
        // A queued message is delivered by processEvents and must not show the window again.
        session.Window().PostMessage(MSG_SHOW_MAIN_PANEL, 0);
        QCoreApplication::processEvents();
        QVERIFY(!session.Window().isVisible());
    }

    // The single-shot runs inside modal.exec's event loop, so both close attempts happen while the
    // dialog is running. Questions starts at 99, so the check fails if the lambda never ran.
    void closingIsRefusedWhileAModalDialogRuns() {
        Console c(false);
        c.window->show();
        QDialog modal(c.window.get());
        bool visibleAfterExit = false;
        size_t questions = 99;
        QTimer::singleShot(0, &modal, [&] {
            c.prompter.Script({PromptAnswer::Ok});
            c.window->HandleMessage(MSG_CLOSE_MAIN_FORM, 0);
            c.window->close();
            visibleAfterExit = c.window->isVisible();
            questions = c.prompter.shown.size();
            modal.reject();
        });
        modal.exec();
        QVERIFY(visibleAfterExit);
        QCOMPARE(questions, size_t(0));
        // Once the dialog has ended, the exit is asked as usual.
        c.prompter.Script({PromptAnswer::Ok});
        c.window->close();
        QVERIFY(!c.window->isVisible());
        QCOMPARE(c.prompter.shown.size(), size_t(1));
    }

    // From the UI thread, OnUiThread runs the call at once. From the worker, it queues the call:
    // ranOn stays null after join, and QTRY's event loop then delivers it.
    void callsFromAWorkerRunOnTheUserInterfaceThread() {
        Console c(false);
        QThread* ranOn = nullptr;
        c.root->OnUiThread([&ranOn] { ranOn = QThread::currentThread(); });
        QCOMPARE(ranOn, QThread::currentThread()); // on the interface's own thread: at once
        ranOn = nullptr;
        std::thread worker(
            [&c, &ranOn] { c.root->OnUiThread([&ranOn] { ranOn = QThread::currentThread(); }); });
        worker.join();
        QCOMPARE(ranOn, static_cast<QThread*>(nullptr)); // queued, not run on the worker
        QTRY_COMPARE(ranOn, QThread::currentThread());
    }

    // Pages are counted after loading ends, so any second load would change the count.
    void aSecondInstanceBringsTheFirstForwardWithoutASecondLoad() {
        Console c(false);
        c.window->show();
        QTRY_VERIFY_WITH_TIMEOUT(!c.window->LoadTimer().isActive(), 5000);
        c.window->hide();
        int pagesBefore = c.window->findChildren<QWidget*>(QRegularExpression("^page:")).size();

        // The second process gets IMCFG_ROOT pointing at this install and the offscreen platform.
        // QTRY keeps this process's event loop running so it can answer while the second exits
        // with 0.
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("IMCFG_ROOT", QString::fromStdString(c.install.appServer()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        second.setProcessEnvironment(env);
        second.start(QString(IMCFG_BINARY_DIR) + "/src/IMConfigMgr", {});
        QVERIFY(second.waitForStarted());
        // The second process must end on its own while this one keeps answering.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY(c.window->isVisible());
        QVERIFY(c.window->Controller().shownByUser);
        QVERIFY(!c.window->LoadTimer().isActive());
        QCOMPARE(c.window->findChildren<QWidget*>(QRegularExpression("^page:")).size(), pagesBefore);
    }

    // An endpoint is held under each name in turn. A second start must exit 0 without sending it
    // anything, and qWait leaves time for a late message to arrive.
    void theWizardAndRestoreEndpointsEndASecondStartSilently() {
        testsupport::SampleInstall install;
        for (const char* windowClass : {gui::kRestoreEndpoint, gui::kWizardEndpoint}) {
            int received = 0;
            gui::Endpoint endpoint(windowClass, [&](int) { ++received; });
            QVERIFY(endpoint.listening());
            QProcess second;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("IMCFG_ROOT", QString::fromStdString(install.appServer()));
            env.insert("QT_QPA_PLATFORM", "offscreen");
            second.setProcessEnvironment(env);
            second.start(QString(IMCFG_BINARY_DIR) + "/src/IMConfigMgr", {});
            QVERIFY(second.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
            QCOMPARE(second.exitCode(), 0);
            QTest::qWait(50);
            QCOMPARE(received, 0);
        }
    }

    // FirstTime makes the first process open the wizard. Probing the wizard endpoint until it
    // connects shows the wizard is up before the second start.
    void aSecondStartWhileTheFirstIsInTheWizardEndsSilently() {
        testsupport::SampleInstall install;
        QVERIFY(WriteConfig(cfg::FirstTime, "true"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("IMCFG_ROOT", QString::fromStdString(install.appServer()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(QString(IMCFG_BINARY_DIR) + "/src/IMConfigMgr", {});
        QVERIFY(first.waitForStarted());
        // The first console shows the wizard, which holds its endpoint.
        QTRY_VERIFY_WITH_TIMEOUT(
            [] {
                QLocalSocket probe;
                probe.connectToServer(gui::EndpointName(gui::kWizardEndpoint));
                return probe.waitForConnected(200);
            }(),
            20000);
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QString(IMCFG_BINARY_DIR) + "/src/IMConfigMgr", {});
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
        QCOMPARE(second.exitCode(), 0);
        // The first process must outlive the second start; it is then killed, since it would not
        // exit on its own.
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }

private:
    // The test object owns tmp_, so the TMPDIR set in initTestCase stays valid for every slot.
    QTemporaryDir tmp_;
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
