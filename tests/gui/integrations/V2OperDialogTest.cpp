// The video conference wizard on the real widget, with a meeting server's interface on loopback.

#include "core/app/TIMRoot.h"
#include "core/config/IniFile.h"
#include "core/integrations/LoopbackHttpServer.h"
#include "gui/integrations/TUI_V2Oper.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <filesystem>

// Each slot builds its own SampleInstall, ScriptedPrompter, TIMRoot and wizard on the stack, so no
// step, field or ini file carries over from one case to the next.
class V2OperDialogTest : public QObject {
    Q_OBJECT

private slots:
    // With a v2.ini already in the sample install, the wizard opens on its last step (3): Next
    // shows the finish label and Close is hidden. The expected summary texts are built from the
    // same ini values, so the test follows whatever the sample install holds.
    void configuredInstallationOpensOnTheSummaryAndWalksBack() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        gui::TUI_V2Oper wizard(root);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QCOMPARE(wizard.windowTitle(), QString("视频会议室配置"));
        QCOMPARE(wizard.Step(), 3);
        QCOMPARE(wizard.NextButton()->text(), QString("完成"));
        QVERIFY(!wizard.CloseButton()->isVisible());
        // The path is plain string concatenation, so this relies on appServer() ending in a path
        // separator; the later cases use the same form.
        std::string v2 = install.appServer() + "v2.ini";
        QString server = QString::fromStdString(core::ReadIniValue(v2, "V2Config", "IP") + ":" +
                                                core::ReadIniValue(v2, "V2Config", "Port"));
        QCOMPARE(wizard.findChild<QLabel*>("lblServer")->text(), "服务器地址: " + server);
        QCOMPARE(wizard.findChild<QLabel*>("lblUser")->text(),
                 "用户信息: " + QString::fromStdString(core::ReadIniValue(v2, "V2Config", "User")) + "  ***");

        // Each Previous click moves back one step, so three clicks go from 3 to 0.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(wizard.PreviousButton(), Qt::LeftButton);
        QCOMPARE(wizard.Step(), 0);
        // Step 0 is the mirror of the summary: Previous is hidden and Close is shown.
        QVERIFY(!wizard.PreviousButton()->isVisible());
        QVERIFY(wizard.CloseButton()->isVisible());
        wizard.Field("edtServerIP")->clear();
        // With the server IP empty, Next shows the validation text in the message line, styled
        // red.
        QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
        QCOMPARE(wizard.MessageLine()->text(), QString("请输入服务器IP或接口访问IP"));
        QVERIFY(wizard.MessageLine()->styleSheet().contains("red"));
        // A single typed character clears the message, so the message is reset by editing the
        // field, not only by the next click on Next.
        QTest::keyClicks(wizard.Field("edtServerIP"), "1");
        QCOMPARE(wizard.MessageLine()->text(), QString());
    }

    // Removing v2.ini makes the wizard start on step 0. The second step's interface address is
    // prefilled from the server IP typed on step 0.
    void aNewInterfaceIsCheckedThenSavedAndTheWizardFinishes() {
        testsupport::SampleInstall install;
        std::filesystem::remove(install.appServer() + "v2.ini");
        testsupport::LoopbackHttpServer meeting;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        gui::TUI_V2Oper wizard(root);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QCOMPARE(wizard.Step(), 0);
        QTest::keyClicks(wizard.Field("edtServerIP"), "127.0.0.1");
        QTest::keyClicks(wizard.Field("edtServerPort"), QString::number(meeting.port()));
        QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
        QCOMPARE(wizard.Step(), 1);
        QCOMPARE(wizard.Field("edtAPIIP")->text(), QString("127.0.0.1"));

        // The interface answers with an empty body first.
        QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
        // A failed interface check keeps the wizard on step 1 and leaves Next enabled, so the
        // administrator can retry without going back.
        QCOMPARE(wizard.Step(), 1);
        QCOMPARE(wizard.MessageLine()->text(), QString("接口地址访问失败,请重新配置"));
        QVERIFY(wizard.NextButton()->isEnabled());
        // Registers a 200 reply with a WSDL body for the service path, so the next check passes
        // and the wizard moves on.
        meeting.Answer("/fmws/services/WsService?wsdl", {200, "", "<definitions/>"});
        QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
        QCOMPARE(wizard.Step(), 2);

        QTest::keyClicks(wizard.Field("edtUser"), "meet");
        QTest::keyClicks(wizard.Field("edtPassword"), "pw");
        QCOMPARE(wizard.Field("edtPassword")->echoMode(), QLineEdit::Password);
        QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
        QCOMPARE(wizard.Step(), 3);
        // The summary wording for freshly typed credentials includes the user name label and a
        // masked password, unlike the form shown when the values were loaded from the ini file.
        QCOMPARE(wizard.findChild<QLabel*>("lblUser")->text(), QString("用户信息: 用户名: meet   密码: ***"));
        std::string v2 = install.appServer() + "v2.ini";
        // v2.ini already holds the new user when step 3 is reached, before Finish is clicked.
        QCOMPARE(QString::fromStdString(core::ReadIniValue(v2, "V2Config", "User")), QString("meet"));
        QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
        QVERIFY(!wizard.isVisible());
    }

    // A spontaneous show event, as on restoring a minimised window, must not rebuild the wizard or
    // clear what was typed.
    void comingBackFromTheTaskbarKeepsTheStepAndTheTypedFields() {
        testsupport::SampleInstall install;
        std::filesystem::remove(install.appServer() + "v2.ini");
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        gui::TUI_V2Oper wizard(root);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QTest::keyClicks(wizard.Field("edtServerIP"), "10.1.2.3");
        QTest::keyClicks(wizard.Field("edtServerPort"), "8080");
        QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
        QCOMPARE(wizard.Step(), 1);
        QTest::keyClicks(wizard.Field("edtAPIIP"), "9");

        // setSpontaneous marks the event as coming from the window system, which is the case the
        // wizard has to tolerate.
        QShowEvent restored;
        QSpontaneKeyEvent::setSpontaneous(&restored);
        // Delivered as the window system delivers it (sendEvent would take the flag away).
        static_cast<QObject&>(wizard).event(&restored);
        QCOMPARE(wizard.Step(), 1);
        QCOMPARE(wizard.Field("edtServerIP")->text(), QString("10.1.2.3"));
        QCOMPARE(wizard.Field("edtAPIIP")->text(), QString("10.1.2.39"));
    }

    // While the interface check runs, the view reports its buttons as disabled; the test hooks the
    // controller's change callback to act at exactly that moment.
    void theWizardStaysOpenAndTheAddressFixedWhileTheInterfaceIsChecked() {
        testsupport::SampleInstall install;
        std::filesystem::remove(install.appServer() + "v2.ini");
        testsupport::LoopbackHttpServer meeting;
        meeting.Answer("/fmws/services/WsService?wsdl", {200, "", "<definitions/>"});
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        gui::TUI_V2Oper wizard(root);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QTest::keyClicks(wizard.Field("edtServerIP"), "127.0.0.1");
        QTest::keyClicks(wizard.Field("edtServerPort"), QString::number(meeting.port()));
        QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
        QCOMPARE(wizard.Step(), 1);

        // The administrator closes the window while the check runs.
        std::vector<bool> closeResults;
        // The original callback is kept and called first in the wrapper so the widgets are still
        // refreshed on every change.
        auto show = wizard.Controller().changed;
        wizard.Controller().changed = [&] {
            show();
            // Only notifications with the buttons disabled, that is during the check, try to close
            // the window and type into the address.
            if (!wizard.Controller().View().buttonsEnabled) {
                closeResults.push_back(wizard.close());
                // Typing into the address under check changes nothing.
                QTest::keyClicks(wizard.Field("edtAPIIP"), "9");
            }
        };
        QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
        // Exactly one notification fell inside the check, and close() returned false there, so the
        // window refused to close while checking.
        QCOMPARE(closeResults, std::vector<bool>{false});
        QVERIFY(wizard.isVisible());
        QCOMPARE(wizard.Step(), 2);
        QVERIFY(wizard.NextButton()->isEnabled());
        // The "9" typed during the check was dropped, and once the check ended the field became
        // writable again.
        QCOMPARE(wizard.Field("edtAPIIP")->text(), QString("127.0.0.1"));
        QVERIFY(!wizard.Field("edtAPIIP")->isReadOnly());

        // Once the check is over the window closes again.
        wizard.Controller().changed = show;
        QVERIFY(wizard.close());
    }

    // The prompter is scripted to answer Ok to the confirmation, so activating the remove link on
    // the summary deletes v2.ini and hides the wizard.
    void removingTheConfigurationClosesTheWizard() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        prompter.Script({core::PromptAnswer::Ok});
        core::TIMRoot root(prompter);
        gui::TUI_V2Oper wizard(root);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QCOMPARE(wizard.Step(), 3);
        auto* remove = wizard.findChild<QLabel*>("lnkRemove");
        QVERIFY(remove->isVisible());
        // Emits the label's linkActivated signal through the meta-object system as a click on the
        // link would, with "#" as the link target.
        QMetaObject::invokeMethod(remove, "linkActivated", Q_ARG(QString, "#"));
        QVERIFY(!wizard.isVisible());
        QVERIFY(!std::filesystem::exists(install.appServer() + "v2.ini"));
        // Exactly one prompt was shown, and it was the removal confirmation.
        QCOMPARE(prompter.Texts(), std::vector<std::string>{"您确认取消当前的视频会议室配置?"});
    }
};

QTEST_MAIN(V2OperDialogTest)
#include "V2OperDialogTest.moc"
