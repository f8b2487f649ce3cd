// The enterprise page on the real widgets and the test server: the load, the dependent lists, the key
// rules and a save.

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "gui/org/TFrmEntInfo.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedPrompter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using core::EntField;

// Each slot builds its own Setup, so no page or root is shared between cases.
class EnterprisePageTest : public QObject {
    Q_OBJECT

private:
    // root is created by Prepare after the database config is in place. It is declared after
    // prompter, so it is destroyed before the prompter it references.
    struct Setup {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        std::unique_ptr<core::TIMRoot> root;
    };

    // Returns false when there is no test server (empty port) or the directory cannot connect;
    // callers wrap it in QVERIFY. The global sign-in and guide mode are reset first.
    static bool Prepare(Setup& s) {
        core::ResetSignIn();
        core::SetGuideMode(false);
        testsupport::TestDbServer server = testsupport::TestServer();
        if (server.port.empty())
            return false;
        testsupport::PointDbConfigAt(server);
        s.root = std::make_unique<core::TIMRoot>(s.prompter);
        s.root->ConfigureFactories();
        if (!s.root->ConnectDirectory())
            return false;
        s.root->LoadCurrentAccount();
        return true;
    }

    // Item texts in list order, for comparing a whole combo box at once.
    static QStringList Entries(QComboBox* list) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        return entries;
    }

private slots:
    // The record loads only after the first show: until the fields panel appears, the loading
    // panel is visible and Save is disabled. The expected values are the test server's sample
    // enterprise.
    void firstShowingLoadsTheRecordAndTheLists() {
        Setup s;
        QVERIFY(Prepare(s));
        gui::TFrmEntInfo page(*s.root);
        QCOMPARE(page.SaveButton()->objectName(), QString("Btn_Save"));
        QCOMPARE(page.SaveButton()->text(), QString("保存"));
        page.show();
        QVERIFY(page.LoadingPanel()->isVisible());
        QVERIFY(!page.SaveButton()->isEnabled());
        QTRY_VERIFY(page.FieldsPanel()->isVisible());
        QVERIFY(!page.LoadingPanel()->isVisible());
        QVERIFY(page.SaveButton()->isEnabled());
        QCOMPARE(page.Edit(EntField::FullName)->text(), QString("青禾信息技术有限公司"));
        QCOMPARE(page.Edit(EntField::FullName)->maxLength(), 30);
        QCOMPARE(page.Edit(EntField::ShortName)->text(), QString("青禾科技"));
        QCOMPARE(page.DomainEdit()->text(), QString("qinghe.local"));
        // The domain field holds the loaded value but is not shown.
        QVERIFY(!page.DomainEdit()->isVisible());
        QCOMPARE(page.Founded()->date(), QDate(2015, 6, 1));
        QCOMPARE(page.List(EntField::Province)->currentText(), QString("浙江省"));
        QCOMPARE(Entries(page.List(EntField::City)), QStringList({"杭州市", "宁波市"}));
        QCOMPARE(page.List(EntField::District)->currentText(), QString("西湖区"));
        QCOMPARE(page.List(EntField::SubIndustry)->currentText(), QString("软件开发"));

        // Choosing another province refills the cities without a selection and empties the districts.
        QComboBox* province = page.List(EntField::Province);
        province->setCurrentIndex(province->findText("北京市"));
        // setCurrentIndex does not emit activated, which is the user-choice signal the page reacts
        // to, so the test emits it by hand.
        emit province->activated(province->currentIndex());
        QCOMPARE(Entries(page.List(EntField::City)), QStringList({"北京市"}));
        // Index -1 means no city is selected, and the district list is emptied.
        QCOMPARE(page.List(EntField::City)->currentIndex(), -1);
        QCOMPARE(page.List(EntField::District)->count(), 0);

        // Saving without a city stops at the check.
        page.SaveButton()->click();
        QCOMPARE(s.prompter.Texts(), (std::vector<std::string>{"请您选择一个城市信息!"}));
        // A failed check leaves Save enabled for another try.
        QVERIFY(page.SaveButton()->isEnabled());
    }

    // A list choice must not reload the record over unsaved edits. After each of the three
    // choices, the typed text, description and date are checked.
    void aListChoiceKeepsWhatWasTyped() {
        Setup s;
        QVERIFY(Prepare(s));
        gui::TFrmEntInfo page(*s.root);
        page.show();
        QTRY_VERIFY(page.FieldsPanel()->isVisible());
        page.Edit(EntField::FullName)->setText("青禾数字科技有限公司");
        page.Edit(EntField::Contact)->setText("李经理");
        page.Description()->setPlainText("新的介绍");
        page.Founded()->setDate(QDate(2018, 3, 4));

        struct Choice {
            EntField list;
            const char* entry;
        } choices[] = {
            {EntField::Industry, "金融业"}, {EntField::Province, "北京市"}, {EntField::City, "北京市"}};
        for (const Choice& c : choices) {
            QComboBox* list = page.List(c.list);
            list->setCurrentIndex(list->findText(c.entry));
            // findText returns -1 for a missing entry, so this stops the loop before a bogus
            // activation.
            QVERIFY(list->currentIndex() >= 0);
            emit list->activated(list->currentIndex());
            QCOMPARE(page.Edit(EntField::FullName)->text(), QString("青禾数字科技有限公司"));
            QCOMPARE(page.Edit(EntField::Contact)->text(), QString("李经理"));
            QCOMPARE(page.Description()->toPlainText(), QString("新的介绍"));
            QCOMPARE(page.Founded()->date(), QDate(2018, 3, 4));
            QCOMPARE(list->currentText(), QString(c.entry));
        }
        QCOMPARE(Entries(page.List(EntField::SubIndustry)), QStringList({"银行", "保险"}));
        QCOMPARE(Entries(page.List(EntField::District)), QStringList({"朝阳区", "海淀区"}));
    }

    // The key filters work without showing the page. QQ takes digits only, so "12a-3 4" gives
    // "1234"; Backspace still edits.
    void theLimitedFieldsDropOtherKeys() {
        Setup s;
        QVERIFY(Prepare(s));
        gui::TFrmEntInfo page(*s.root);
        QLineEdit* qq = page.Edit(EntField::QQ);
        qq->clear();
        QTest::keyClicks(qq, "12a-3 4");
        QCOMPARE(qq->text(), QString("1234"));
        QTest::keyClick(qq, Qt::Key_Backspace);
        QCOMPARE(qq->text(), QString("123"));
        QLineEdit* tel = page.Edit(EntField::Tel);
        tel->clear();
        // The phone field keeps digits, '-' and ',' but drops the space, the parentheses and 'x'.
        QTest::keyClicks(tel, "0571-8600,12 (x)");
        QCOMPARE(tel->text(), QString("0571-8600,12"));
        QLineEdit* email = page.Edit(EntField::Email);
        email->clear();
        // The email field keeps letters, digits, '.', '_', '-' and '@'; the space and '!' are
        // dropped.
        QTest::keyClicks(email, "a.b_c-d@x y!z.cn");
        QCOMPARE(email->text(), QString("a.b_c-d@xyz.cn"));
        // Characters committed by an input method follow the same rules.
        QInputMethodEvent typed;
        // From "张5@" the QQ field keeps only '5', giving "1235"; the email field keeps only '@'
        // from "张@".
        typed.setCommitString("张5@");
        QCoreApplication::sendEvent(qq, &typed);
        QCOMPARE(qq->text(), QString("1235"));
        typed.setCommitString("张@");
        QCoreApplication::sendEvent(email, &typed);
        QCOMPARE(email->text(), QString("a.b_c-d@xyz.cn@"));
        // The address field has no filter, so '/' stays.
        QLineEdit* address = page.Edit(EntField::Address);
        QTest::keyClicks(address, "1/2");
        QCOMPARE(address->text(), QString("1/2"));
        page.Description()->setPlainText(QString(140, QChar(u'字')));
        // The description is capped at 128 characters, so 140 typed become 128.
        QCOMPARE(page.Description()->toPlainText().size(), 128);
    }

    // Save writes the contact as LawOnwer and the founding date as CreateDate at midnight; a join
    // reads both back as one string.
    void saveWritesTheEnterpriseAndShowsTheBox() {
        Setup s;
        QVERIFY(Prepare(s));
        gui::TFrmEntInfo page(*s.root);
        page.show();
        QTRY_VERIFY(page.FieldsPanel()->isVisible());
        page.Edit(EntField::Contact)->setText("李经理");
        page.Founded()->setDate(QDate(2016, 7, 8));
        page.SaveButton()->click();
        QCOMPARE(s.prompter.Texts(), (std::vector<std::string>{"企业信息修改成功!"}));
        core::TMySqlDBFac& dir = s.root->Directory();
        QVERIFY(dir.Connect());
        QVERIFY(dir.Exec().Query("select concat(i.LawOnwer, ' ', e.CreateDate) from t_enterprise e join "
                                 "t_enterprise_info i on e.AccountID = i.AccountID where e.AccountID = 1"));
        QCOMPARE(QString::fromStdString(s.root->Entity().ReadValue(0)),
                 QString("李经理 2016-07-08 00:00:00"));
        // Writes back the sample contact, date and OrganizeVersion 3 so later cases see the
        // original record.
        QVERIFY(dir.Exec().ExecSql("update t_enterprise_info set LawOnwer = '陈晓明' where AccountID = 1"));
        QVERIFY(dir.Exec().ExecSql("update t_enterprise set CreateDate = '2015-06-01 00:00:00', "
                                   "OrganizeVersion = 3 where AccountID = 1"));
    }
};

QTEST_MAIN(EnterprisePageTest)
#include "EnterprisePageTest.moc"
