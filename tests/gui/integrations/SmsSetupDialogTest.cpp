// The SMS binding dialog on the real widget, against the sample smsdb and a fake provider on loopback.

#include "core/app/TIMRoot.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/integrations/FakeSmsProvider.h"
#include "gui/integrations/TUI_SMSSetup.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedPrompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpontaneKeyEvent>
#include <QTest>

class SmsSetupDialogTest : public QObject {
    Q_OBJECT

private slots:
    // The harness runs init before each test, so every test gets a fresh install, a root over the
    // test database and an empty stored binding.
    void init() {
        install = std::make_unique<testsupport::SampleInstall>();
        testsupport::TestDbServer server = testsupport::TestServer();
        // An empty host means no test database server is available, and the test stops here.
        QVERIFY(!server.host.empty());
        testsupport::PointDbConfigAt(server);
        QVERIFY(core::WriteConfig(core::cfg::SmsServiceUrl, provider.Endpoint()));
        root = std::make_unique<core::TIMRoot>(prompter);
        // Factories must be configured before Clear, which uses the SMS factory.
        root->ConfigureFactories();
        Clear();
    }
    // Objects are released in the reverse of their creation: the root before the install it reads.
    void cleanup() {
        Clear();
        root.reset();
        install.reset();
    }

    void storedBindingIsShownAndNotSavedAgain() {
        core::TSMSMgr sms(root->Db());
        // When Bind is clicked with the stored binding unchanged, it is refused with a red message
        // rather than saved again, and the dialog stays open. Typing one character clears that
        // message.
        QVERIFY(sms.SaveBinding("qinghe", "Sms#2024"));
        gui::TUI_SMSSetup dialog(*root);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QString("短信配置"));
        QCOMPARE(dialog.UserField()->text(), QString("qinghe"));
        // The password field is compared with the stored parameter, not with the password passed
        // to SaveBinding.
        QCOMPARE(dialog.PasswordField()->text(), QString::fromStdString(sms.ReadParam("password")));
        QCOMPARE(dialog.PasswordField()->echoMode(), QLineEdit::Password);
        QTest::mouseClick(dialog.BindButton(), Qt::LeftButton);
        QCOMPARE(dialog.MessageLine()->text(), QString("当前用户名和密码已经保存,无须重新保存"));
        QVERIFY(dialog.MessageLine()->styleSheet().contains("red"));
        QVERIFY(dialog.BindButton()->isEnabled());
        QVERIFY(dialog.isVisible());
        QTest::keyClicks(dialog.UserField(), "x");
        QCOMPARE(dialog.MessageLine()->text(), QString());
    }

    void enterMovesOnAndAnEmptyNameIsRefused() {
        gui::TUI_SMSSetup dialog(*root);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // hasFocus only reports true for a widget in the active window, so the window is activated
        // first.
        dialog.activateWindow();
        dialog.UserField()->setFocus();
        QTest::keyClick(dialog.UserField(), Qt::Key_Return);
        QTRY_VERIFY(dialog.PasswordField()->hasFocus());
        QTest::keyClick(dialog.PasswordField(), Qt::Key_Return);
        QTRY_VERIFY(dialog.BindButton()->hasFocus());
        // With an empty name, Bind shows "请您输入用户名" and puts focus back on the name field.
        QTest::mouseClick(dialog.BindButton(), Qt::LeftButton);
        QCOMPARE(dialog.MessageLine()->text(), QString("请您输入用户名"));
        QTRY_VERIFY(dialog.UserField()->hasFocus());
        QVERIFY(dialog.isVisible());
    }

    void aGoodAccountIsSavedAndTheDialogCloses() {
        gui::TUI_SMSSetup dialog(*root);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(dialog.UserField(), "qinghe");
        // The wrong password is rejected by the provider. After the right one, the dialog closes
        // and the name is stored; the provider saw two requests.
        QTest::keyClicks(dialog.PasswordField(), "wrong");
        QTest::mouseClick(dialog.BindButton(), Qt::LeftButton);
        QCOMPARE(dialog.MessageLine()->text(), QString("用户名或密码不正确"));
        dialog.PasswordField()->clear();
        QTest::keyClicks(dialog.PasswordField(), "Sms#2024");
        QTest::mouseClick(dialog.BindButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog.isVisible());
        core::TSMSMgr sms(root->Db());
        QCOMPARE(QString::fromStdString(sms.ReadParam("username")), QString("qinghe"));
        QCOMPARE(provider.Requests().size(), size_t(2));
    }

    void comingBackFromTheTaskbarKeepsWhatWasTyped() {
        core::TSMSMgr sms(root->Db());
        QVERIFY(sms.SaveBinding("qinghe", "Sms#2024"));
        gui::TUI_SMSSetup dialog(*root);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.UserField()->clear();
        QTest::keyClicks(dialog.UserField(), "other");
        dialog.PasswordField()->clear();
        QTest::keyClicks(dialog.PasswordField(), "new-secret");

        // A restore from the taskbar keeps what was typed instead of reloading the stored binding.
        QShowEvent restored;
        QSpontaneKeyEvent::setSpontaneous(&restored);
        // Delivered as the window system delivers it (sendEvent would take the flag away).
        static_cast<QObject&>(dialog).event(&restored);
        QCOMPARE(dialog.UserField()->text(), QString("other"));
        QCOMPARE(dialog.PasswordField()->text(), QString("new-secret"));
    }

    void theDialogStaysOpenWhileTheAccountIsChecked() {
        gui::TUI_SMSSetup dialog(*root);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(dialog.UserField(), "qinghe");
        QTest::keyClicks(dialog.PasswordField(), "wrong");

        // The administrator closes the window while the provider is asked.
        std::vector<bool> closeResults;
        // The controller's change callback is wrapped. Whenever the view shows Bind disabled,
        // meaning the check is in progress, the wrapper tries to close the window.
        auto show = dialog.Controller().changed;
        dialog.Controller().changed = [&] {
            show();
            if (!dialog.Controller().View().bindEnabled)
                closeResults.push_back(dialog.close());
        };
        QTest::mouseClick(dialog.BindButton(), Qt::LeftButton);
        // Exactly one close attempt happens while the account is checked, and it is refused.
        QCOMPARE(closeResults, std::vector<bool>{false});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.MessageLine()->text(), QString("用户名或密码不正确"));
        QVERIFY(dialog.BindButton()->isEnabled());

        // Putting back the original callback lets the final close succeed.
        dialog.Controller().changed = show;
        QVERIFY(dialog.close());
    }

private:
    // Empties the stored username and password directly in the SMS parameter table.
    void Clear() {
        auto& sms = root->SmsFactory();
        QVERIFY(sms.Connect());
        QVERIFY(sms.Exec().ExecSql(sms.Sql().UpdateSmsParam("username", "")));
        QVERIFY(sms.Exec().ExecSql(sms.Sql().UpdateSmsParam("password", "")));
    }

    testsupport::ScriptedPrompter prompter;
    // The provider is a member of the test object, so it lives for the whole run and its recorded
    // requests persist across slots.
    testsupport::FakeSmsProvider provider{"qinghe", "Sms#2024", "q7Hd2xK9", 40417};
    std::unique_ptr<testsupport::SampleInstall> install;
    std::unique_ptr<core::TIMRoot> root;
};

QTEST_MAIN(SmsSetupDialogTest)
#include "SmsSetupDialogTest.moc"
