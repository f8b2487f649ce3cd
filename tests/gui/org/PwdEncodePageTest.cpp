// The password page on the real widgets: the state caption and its colour, the enabled buttons.

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/config/IniFile.h"
#include "gui/org/TFrmPwdEncode.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedPrompter.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

class PwdEncodePageTest : public QObject {
    Q_OBJECT

private:
    // Encrypted shows "已加密" in #800000 and only Decrypt enabled. Not encrypted shows "未加密" in
    // #008000 and only Encrypt enabled. The group and the reset button are enabled in both states.
    static void CheckState(gui::TFrmPwdEncode& page, bool encrypted) {
        QCOMPARE(page.Md5Group()->title(),
                 encrypted ? QString("MD5加密状态: 已加密") : QString("MD5加密状态: 未加密"));
        QVERIFY(page.Md5Group()->styleSheet().contains(encrypted ? "#800000" : "#008000"));
        QVERIFY(page.Md5Group()->isEnabled());
        QVERIFY(page.ResetButton()->isEnabled());
        QCOMPARE(page.EncryptButton()->isEnabled(), !encrypted);
        QCOMPARE(page.DecryptButton()->isEnabled(), encrypted);
    }

private slots:
    // The state is read from MD5Enable in the [MD5Login] section of the IMServerCfg.inf template
    // each time the page is shown. Writing "1" while it is visible changes nothing until a hide
    // and a new show.
    void eachShowingTakesTheStateFromTheTemplate() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        gui::TFrmPwdEncode page(root);
        QCOMPARE(page.ResetButton()->text(), QString("用户密码初始化"));
        QCOMPARE(page.EncryptButton()->text(), QString("密码MD5加密"));
        QCOMPARE(page.DecryptButton()->text(), QString("取消MD5加密"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        CheckState(page, false);

        const std::string templ = install.appServer() + "ConfigModel/IMServerCfg.inf";
        QVERIFY(core::WriteIniValue(templ, "MD5Login", "MD5Enable", "1"));
        CheckState(page, false); // read when shown
        page.hide();
        page.show();
        CheckState(page, true);
    }

    // No database listens on the port, so any action that passes its question can only fail. The
    // sign-in flag is set to check that a failure leaves it alone.
    void aCancelledQuestionOrAFailureKeepsTheState() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        root.ConfigureFactories();
        root.ConfigDB().IP = "127.0.0.1";
        // A free loopback port, so connecting to the database is refused.
        root.ConfigDB().Port = std::to_string(testsupport::FreeLoopbackPort());
        core::CurrentSignIn().signedIn = true;
        gui::TFrmPwdEncode page(root);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QTest::mouseClick(page.EncryptButton(), Qt::LeftButton); // Cancel, the default answer
        // The prompter's default answer is Cancel, so only the question was shown and nothing else
        // ran.
        QCOMPARE(prompter.Texts(), std::vector<std::string>{"您确认将当前的用户密码进行MD5加密?"});
        CheckState(page, false);

        prompter.Script({core::PromptAnswer::Ok});
        QTest::mouseClick(page.ResetButton(), Qt::LeftButton); // no database: the warning
        // Three prompts in all: the encrypt question, the reset question (answered Ok) and then
        // the failure warning.
        QCOMPARE(prompter.shown.size(), size_t(3));
        QCOMPARE(prompter.shown[2].text, std::string("用户密码重置失败!"));
        QCOMPARE(prompter.shown[2].icon, core::PromptIcon::Warning);
        CheckState(page, false);
        QVERIFY(core::CurrentSignIn().signedIn);
        // Sign-in is process-wide state; clearing it keeps it from leaking into later tests.
        core::ResetSignIn();
    }
};

QTEST_MAIN(PwdEncodePageTest)
#include "PwdEncodePageTest.moc"
