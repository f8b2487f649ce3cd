// The redeployment's progress window under the offscreen platform.

#include "gui/deploy/TUI_RestoreAndUpdate.h"
#include "core/app/TIMRoot.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

class TUI_RestoreAndUpdateTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheTextAndTheAnimationCentredWithoutFrame() {
        testsupport::SampleInstall install;
        gui::TUI_RestoreAndUpdate window(QString::fromStdString(install.appServer() + "image"));
        window.Show();
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QString::fromUtf8("覆盖安装配置窗体"));
        QCOMPARE(window.MessageText(), QString::fromUtf8("正在进行系统配置，请稍候..."));
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(window.Animated());
        QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(window.geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(window.geometry().center().y() - screen.center().y()) <= 1);
        window.StepDone("IMServerCfg.inf", "ok");
        window.Close();
        QVERIFY(!window.isVisible());
    }

    void withoutTheImageOnlyTheText() {
        testsupport::TempDir empty;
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
        gui::RunFullRedeploy(root);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(TUI_RestoreAndUpdateTest)
#include "TUI_RestoreAndUpdateTest.moc"
