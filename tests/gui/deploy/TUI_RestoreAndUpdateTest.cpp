// The redeployment's progress window under the offscreen platform.

#include "gui/deploy/TUI_RestoreAndUpdate.h"
#include "core/app/TIMRoot.h"
#include "gui/app/SingleInstance.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

class TUI_RestoreAndUpdateTest : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;

private slots:
    void initTestCase() {
        // Local socket names live in the temporary folder: this test's own.
        qputenv("TMPDIR", tmp_.path().toUtf8());
    }

    void showsTheTextAndTheAnimationCentredWithoutFrame() {
        testsupport::SampleInstall install;
        // The animation is looked for in the install's image folder.
        gui::TUI_RestoreAndUpdate window(QString::fromStdString(install.appServer() + "image"));
        window.Show();
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QString::fromUtf8("覆盖安装配置窗体"));
        QCOMPARE(window.MessageText(), QString::fromUtf8("正在进行系统配置，请稍候..."));
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(window.Animated());
        // A tolerance of one pixel absorbs the rounding that halving an odd size produces.
        QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(window.geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(window.geometry().center().y() - screen.center().y()) <= 1);
        // A second start of the console finds the redeployment running.
        QVERIFY(gui::SendToEndpoint(gui::kRestoreEndpoint, 0));
        window.StepDone("IMServerCfg.inf", "ok");
        window.Close();
        QVERIFY(!window.isVisible());
        QVERIFY(!gui::SendToEndpoint(gui::kRestoreEndpoint, 0));
    }

    void withoutTheImageOnlyTheText() {
        testsupport::TempDir empty;
        // An empty folder holds no animation image, so only the text is shown.
        gui::TUI_RestoreAndUpdate window(QString::fromStdString(empty.path()));
        window.Show();
        QVERIFY(!window.Animated());
        QCOMPARE(window.MessageText(), QString::fromUtf8("正在进行系统配置，请稍候..."));
        window.Close();
    }

    void nothingPendingShowsNoWindow() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        // With nothing to redeploy, the call returns without any top-level window visible.
        gui::RunFullRedeploy(root);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(TUI_RestoreAndUpdateTest)
#include "TUI_RestoreAndUpdateTest.moc"
