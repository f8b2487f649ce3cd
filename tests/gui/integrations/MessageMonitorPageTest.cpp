// The message monitor page on the real widgets: the texts of both states and the button's question.

#include "core/app/TIMRoot.h"
#include "core/config/ConfigStore.h"
#include "gui/integrations/TFrmOthers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class MessageMonitorPageTest : public QObject {
    Q_OBJECT

private slots:
    void theButtonSwitchesAfterTheQuestion() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        // A stored "1" makes the page open in the on state: the button reads "关闭".
        QVERIFY(core::WriteConfig(core::cfg::IsOpenMsgMonitor, "1"));
        gui::TFrmOthers page(root);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.SwitchButton()->text(), QString("关闭"));
        QCOMPARE(page.StatusLabel()->text(), QString("当前状态：已开启"));

        // With no scripted answer the prompter takes the preselected Cancel, so the setting and
        // the button both stay as they were.
        QTest::mouseClick(page.SwitchButton(), Qt::LeftButton); // Cancel is preselected
        QCOMPARE(core::ReadConfig(core::cfg::IsOpenMsgMonitor), std::string("1"));
        QCOMPARE(page.SwitchButton()->text(), QString("关闭"));

        // Only the next question is answered Ok, which switches the monitor off and flips the
        // button and status texts.
        prompter.Script({core::PromptAnswer::Ok});
        QTest::mouseClick(page.SwitchButton(), Qt::LeftButton);
        QCOMPARE(core::ReadConfig(core::cfg::IsOpenMsgMonitor), std::string("0"));
        QCOMPARE(page.SwitchButton()->text(), QString("开启"));
        QCOMPARE(page.StatusLabel()->text(), QString("当前状态：已关闭"));
        QVERIFY(page.DescriptionLabel()->text().startsWith("开启后"));
        QVERIFY(page.SwitchButton()->isEnabled());
        // Each click asked one question, whether it was cancelled or confirmed.
        QCOMPARE(prompter.shown.size(), size_t(2));
    }
};

QTEST_MAIN(MessageMonitorPageTest)
#include "MessageMonitorPageTest.moc"
