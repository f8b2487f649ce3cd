// The LDAP page on the real widgets: showing, the entries following the authentication box, a check's
// message beside its label, saving, the column grid and the "立刻同步" button during a synchronisation.

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/integrations/LdapSync.h"
#include "core/integrations/TKV_LDAPDLL.h"
#include "gui/integrations/TUI_LDAPOper.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

class LdapPageTest : public QObject {
    Q_OBJECT

private slots:
    void showingFillsTheTabsAndTheEntriesFollowTheBox() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        // The page reads the stored settings once, when it is created.
        QVERIFY(core::WriteIniValue(install.appServer() + "LDAP/ldap.ini", "ldap", "server", "dir.example"));
        gui::TUI_LDAPOper page(root);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.Tabs()->tabText(0), QString("LDAP同步选项"));
        QCOMPARE(page.Tabs()->tabText(1), QString("高级选项"));
        QCOMPARE(page.Tabs()->currentIndex(), 0);
        QVERIFY(!page.AuthBox()->isChecked());
        QLineEdit* server = page.Entry(core::LdapField::Server);
        QCOMPARE(server->text(), QString("dir.example"));
        QVERIFY(!server->isEnabled());
        QVERIFY(server->styleSheet().contains("#F0F0F0"));
        QCOMPARE(page.Entry(core::LdapField::Password)->echoMode(), QLineEdit::Password);
        QCOMPARE(page.Entry(core::LdapField::Password)->maxLength(), 50);
        QCOMPARE(page.Entry(core::LdapField::Port)->maxLength(), 15);
        // The grid has eleven rows, from 用户ID at row 0 to 性别 at row 10.
        QCOMPARE(page.Grid()->rowCount(), 11);
        QCOMPARE(page.Grid()->item(0, 0)->text(), QString("用户ID"));
        QCOMPARE(page.Grid()->item(10, 0)->text(), QString("性别"));

        page.AuthBox()->click();
        QVERIFY(page.AuthBox()->isChecked());
        QVERIFY(server->isEnabled());
        QVERIFY(server->styleSheet().contains("#FFFFFF"));
        QVERIFY(page.SaveColumnsButton()->isEnabled());
    }

    void aFailedCheckShowsItsMessageBesideTheLabelAndSavesNothing() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        // CurrentLdapInfo is state shared across tests, so it is reset before the page is built to
        // keep settings from an earlier test out.
        core::CurrentLdapInfo() = core::TLDAPInfo{};
        gui::TUI_LDAPOper page(root);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        std::string before = testsupport::ReadFile(install.appServer() + "LDAP/ldap.ini");
        page.AuthBox()->click();
        page.Entry(core::LdapField::Server)->setText("ldap.example");
        // Port "0" counts as no port: the message appears beside the port label alone. There is no
        // prompt, ldap.ini stays byte for byte as before, and the typed server remains in its
        // field.
        page.Entry(core::LdapField::Port)->setText("0");
        page.OkButton()->click();
        QCOMPARE(page.ErrorLabel(core::LdapField::Port)->text(), QString("请您输入服务器端口"));
        QVERIFY(page.ErrorLabel(core::LdapField::Server)->text().isEmpty());
        QVERIFY(prompter.shown.empty());
        QCOMPARE(testsupport::ReadFile(install.appServer() + "LDAP/ldap.ini"), before);
        QCOMPARE(page.Entry(core::LdapField::Server)->text(), QString("ldap.example")); // the edit stays
    }

    void savingWithTheBoxClearedStoresTheSettings() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        core::CurrentLdapInfo() = core::TLDAPInfo{};
        // The stored flag 1 makes the page open with the box checked.
        QVERIFY(core::WriteConfig(core::cfg::LdapAuthEnable, "1"));
        gui::TUI_LDAPOper page(root);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.AuthBox()->isChecked());
        page.Entry(core::LdapField::Server)->setText("ldap.example");
        page.AuthBox()->click();
        // Saving still happens with the box cleared. The server typed before clearing goes into
        // ldap.ini, and the flag is stored as "0".
        page.OkButton()->click();
        QCOMPARE(prompter.Texts(), std::vector<std::string>{"LDAP配置保存成功!"});
        QCOMPARE(core::ReadIniValue(install.appServer() + "LDAP/ldap.ini", "ldap", "server"),
                 std::string("ldap.example"));
        QCOMPARE(core::ReadConfig(core::cfg::LdapAuthEnable), std::string("0"));
        QVERIFY(page.OkButton()->isEnabled());
        QVERIFY(!page.AuthBox()->isChecked());
    }

    void theColumnGridIsSavedFromItsCells() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        gui::TUI_LDAPOper page(root);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(!page.SaveColumnsButton()->isEnabled()); // it follows the authentication box
        page.AuthBox()->click();
        page.Tabs()->setCurrentIndex(1);
        // The mixed-case attribute is lowercased both in ldap.ini and in the cell itself, and the
        // page stays on the second tab.
        page.Grid()->item(1, 1)->setText("sAMAccountName");
        page.SaveColumnsButton()->click();
        QCOMPARE(prompter.Texts(), std::vector<std::string>{"LDAP配置保存成功!"});
        QCOMPARE(core::ReadIniValue(install.appServer() + "LDAP/ldap.ini", "columns", "loginname"),
                 std::string("samaccountname"));
        QCOMPARE(page.Grid()->item(1, 1)->text(), QString("samaccountname"));
        QCOMPARE(page.Tabs()->currentIndex(), 1);
    }

    void resettingShowsTheWholePageAgainFromTheStoredSettings() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        QVERIFY(core::WriteIniValue(install.appServer() + "LDAP/ldap.ini", "ldap", "server", "dir.example"));
        gui::TUI_LDAPOper page(root); // writes the eleven column keys
        // loginname is overwritten after the page has written its column keys. The reset must
        // therefore reread the file, not reuse what it read at construction.
        QVERIFY(core::WriteIniValue(install.appServer() + "LDAP/ldap.ini", "columns", "loginname", "uid"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.AuthBox()->click();
        page.Entry(core::LdapField::Server)->setText("edited.example");
        page.Tabs()->setCurrentIndex(1);
        page.Grid()->item(1, 1)->setText("cn");
        // Reset restores the entries, grid, tab and box from the stored settings without prompting
        // or writing; loginname is still "uid" afterwards.
        page.ResetButton()->click();
        QCOMPARE(page.Entry(core::LdapField::Server)->text(), QString("dir.example"));
        QCOMPARE(page.Grid()->item(1, 1)->text(), QString("uid"));
        QCOMPARE(page.Tabs()->currentIndex(), 0);
        QVERIFY(!page.AuthBox()->isChecked());
        QVERIFY(prompter.shown.empty());
        QCOMPARE(core::ReadIniValue(install.appServer() + "LDAP/ldap.ini", "columns", "loginname"),
                 std::string("uid"));
    }

    void theSyncButtonIsDisabledUntilTheCompletion() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        gui::TUI_LDAPOper page(root);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.SyncButton()->isEnabled());
        // The button follows the running flag at once, with no event-loop turn needed.
        core::SetLdapSyncRunning(true);
        QVERIFY(!page.SyncButton()->isEnabled());
        // A successful completion re-enables the button and prompts "LDAP同步成功".
        core::LdapSyncFinished(root, true);
        QVERIFY(page.SyncButton()->isEnabled());
        QCOMPARE(prompter.Texts(), std::vector<std::string>{"LDAP同步成功"});
    }

    void theProvidersCompletionComesBackOnThisThread() {
        testsupport::SampleInstall install;
        // The provider built with the project is copied into the install so that the root's
        // constructor finds and loads it.
        std::filesystem::copy_file(std::string(IMCFG_BINARY_DIR) + "/LDAP/libLDAPCfgProvider.so",
                                   install.appServer() + "LDAP/libLDAPCfgProvider.so");
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter); // loads the installation's plug-in
        QVERIFY(root.LdapLibrary().Loaded());
        core::CurrentSignIn().adminLoginName = "admin";
        gui::TUI_LDAPOper page(root);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // ldap.ini names no server: the provider's thread reports a failure at once.
        page.SyncButton()->click();
        // The first prompt is the synchronisation question, and the button is disabled straight
        // after it.
        QCOMPARE(prompter.shown.at(0).text, std::string(core::ldap_texts::kSyncQuestion));
        QVERIFY(!page.SyncButton()->isEnabled());
        // The failure arrives from the provider's thread and is handled on this one. QTRY waits up
        // to 20 seconds for the button to come back.
        QTRY_VERIFY_WITH_TIMEOUT(page.SyncButton()->isEnabled(), 20000);
        QCOMPARE(prompter.Texts().back(), std::string("LDAP同步失败"));
        core::CurrentSignIn() = core::SignInState{};
    }
};

QTEST_MAIN(LdapPageTest)
#include "LdapPageTest.moc"
