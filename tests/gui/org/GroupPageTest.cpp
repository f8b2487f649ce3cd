// The group page and the user picker on the real widgets and the test server.

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/org/UserPicker.h"
#include "gui/org/SearchDropDown.h"
#include "gui/org/TFrmConference.h"
#include "gui/org/TFrmUserSelect.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedPrompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Records every member list it is called with and returns the preset answer, so no picker window
// opens.
class FixedPicker : public core::UserPicker {
public:
    core::TTranUserRcd PickUser(const std::string& memberList) override {
        shownWith.push_back(memberList);
        return answer;
    }
    std::vector<std::string> shownWith;
    core::TTranUserRcd answer;
};

} // namespace

class GroupPageTest : public QObject {
    Q_OBJECT

private:
    struct Setup {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        std::unique_ptr<core::TIMRoot> root;
    };

    // Same preparation as the enterprise page, but guide mode is not touched here.
    static bool Prepare(Setup& s) {
        core::ResetSignIn();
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

    // && stops before the statement when the IM connection fails.
    static bool ExecIM(core::TIMRoot& root, const std::string& sql) {
        return root.IMFactory().Connect() && root.IMFactory().Exec().ExecSql(sql);
    }

    // Returns the first row whose column 0 matches name, or -1 when none does.
    static int RowOf(QTableWidget* grid, const QString& name) {
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 0)->text() == name)
                return row;
        return -1;
    }

private slots:
    // Before the first show the list is empty, the count reads 0, and Delete and Hand Over are
    // disabled. Showing loads the four sample groups and enables both.
    void theListLoadsAfterTheFirstShowing() {
        Setup s;
        QVERIFY(Prepare(s));
        FixedPicker picker;
        gui::TFrmConference page(*s.root, &picker);
        QCOMPARE(page.CountLabel()->text(), QString("当前群组个数: 0个"));
        QVERIFY(!page.DeleteButton()->isEnabled());
        QVERIFY(!page.HandOverButton()->isEnabled());
        QVERIFY(!page.WorkStatusPanel()->isVisible());
        QCOMPARE(page.SearchField()->maxLength(), 32);
        page.show();
        QTRY_COMPARE(page.Grid()->rowCount(), 4);
        QCOMPARE(page.CountLabel()->text(), QString("当前群组个数: 4个"));
        QCOMPARE(page.Grid()->horizontalHeaderItem(1)->text(), QString("创建人"));
        int dev = RowOf(page.Grid(), "研发讨论组");
        QVERIFY(dev >= 0);
        QCOMPARE(page.Grid()->item(dev, 1)->text(), QString("张伟"));
        QVERIFY(page.DeleteButton()->isEnabled());
        QVERIFY(page.HandOverButton()->isEnabled());

        page.SearchField()->setText("市场");
        // Return applies the search, leaving one group; Back restores all four.
        QTest::keyClick(page.SearchField(), Qt::Key_Return);
        QCOMPARE(page.Grid()->rowCount(), 1);
        QCOMPARE(page.CountLabel()->text(), QString("当前群组个数: 1个"));
        page.BackButton()->click();
        QCOMPARE(page.Grid()->rowCount(), 4);
    }

    void aHandOverGoesToThePickedMember() {
        Setup s;
        QVERIFY(Prepare(s));
        // Adds a room owned by lina with zhaolei as its only role member, so the grid holds five
        // rows.
        QVERIFY(ExecIM(*s.root, "insert into t_conference_info (roomid, roomname, owner, persistant) values "
                                "('h1gui@conference.qinghe.local', '界面测试群', 'lina@qinghe.local', 1)"));
        QVERIFY(ExecIM(*s.root, "insert into t_conference_roles (roomid, userid, role) values "
                                "('h1gui@conference.qinghe.local', 'zhaolei@qinghe.local', '1')"));
        FixedPicker picker;
        picker.answer = {"6", "赵磊", "zhaolei@qinghe.local"};
        gui::TFrmConference page(*s.root, &picker);
        page.show();
        QTRY_COMPARE(page.Grid()->rowCount(), 5);
        page.Grid()->setCurrentCell(RowOf(page.Grid(), "界面测试群"), 0);
        page.HandOverButton()->click();
        // The picker was offered the room's role member, and the confirmation names the picked
        // user.
        QCOMPARE(picker.shownWith, (std::vector<std::string>{"zhaolei@qinghe.local"}));
        QCOMPARE(s.prompter.Texts(), (std::vector<std::string>{"您确认将当前群组的群主转让给 [赵磊]?"}));
        QVERIFY(s.root->IMFactory().Exec().Query(
            "select owner from t_conference_info where roomid = 'h1gui@conference.qinghe.local'"));
        // The owner changed in the database and the grid shows the new owner's name.
        QCOMPARE(QString::fromStdString(s.root->Entity().ReadValue(0)), QString("zhaolei@qinghe.local"));
        QCOMPARE(page.Grid()->item(RowOf(page.Grid(), "界面测试群"), 1)->text(), QString("赵磊"));

        // Yes answers the delete confirmation; the row goes and the grid is back to four. The role
        // row is removed afterwards.
        s.prompter.Script({core::PromptAnswer::Yes});
        page.Grid()->setCurrentCell(RowOf(page.Grid(), "界面测试群"), 0);
        page.DeleteButton()->click();
        QCOMPARE(page.Grid()->rowCount(), 4);
        QVERIFY(page.DeleteButton()->isEnabled());
        QVERIFY(page.CountLabel()->isVisible());
        QVERIFY(ExecIM(*s.root, "delete from t_conference_roles where roomid like 'h1gui%'"));
    }

    void thePickerFindsUsersByTheirInitials() {
        Setup s;
        QVERIFY(Prepare(s));
        QWidget owner;
        owner.resize(400, 400);
        // The 400x400 owner widget is the dialog's parent.
        gui::TFrmUserSelect dialog(*s.root, "", &owner);
        QCOMPARE(dialog.windowTitle(), QString("人员选择"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_COMPARE(dialog.Grid()->rowCount(), 5);
        // The dialog must be active before the focus changes below take effect.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The empty field shows the placeholder only while the focus is elsewhere.
        dialog.OkButton()->setFocus();
        QTRY_COMPARE(dialog.SearchField()->placeholderText(), QString("查找用户(输入姓名或字母)"));
        dialog.SearchField()->setFocus();
        QTRY_VERIFY(dialog.SearchField()->hasFocus());
        QCOMPARE(dialog.SearchField()->placeholderText(), QString());
        // Typing the initials "zl" matches only 赵磊.
        QTest::keyClicks(dialog.SearchField(), "zl");
        QListWidget* list = dialog.DropDown()->List();
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QString("赵磊"));
        // The drop-down is one row high: max(17, font height) + 5, e.g. 22 for a 15-pixel font, 25
        // for a 20-pixel one.
        QCOMPARE(list->height(), std::max(17, QFontMetrics(list->font()).height()) + 5);
        QTest::keyClick(dialog.SearchField(), Qt::Key_Return); // selects the first row
        QCOMPARE(list->currentRow(), 0);
        QTest::keyClick(dialog.SearchField(), Qt::Key_Return); // chooses it
        QVERIFY(!list->isVisible());
        // Choosing the entry hides the list and selects that user's row, 4, in the grid.
        QCOMPARE(dialog.Grid()->currentRow(), 4);

        // Ctrl+A selects the text so "q" replaces it. No match hides the list, and emptying the
        // field keeps it hidden.
        QTest::keyClick(dialog.SearchField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog.SearchField(), "q");
        QVERIFY(!list->isVisible()); // no match
        QTest::keyClick(dialog.SearchField(), Qt::Key_Backspace);
        QVERIFY(!list->isVisible()); // empty text
        dialog.CancelButton()->setFocus();
        QTRY_COMPARE(dialog.SearchField()->placeholderText(), QString("查找用户(输入姓名或字母)"));

        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(dialog.Picked().JID), QString("zhaolei@qinghe.local"));
    }

    // A second 张伟 is added; the row is deleted first in case an earlier run left it.
    void enteringTheSearchShowsTheRowThePickerGoesBackTo() {
        Setup s;
        QVERIFY(Prepare(s));
        core::TMySqlDBFac& dir = s.root->Directory();
        QVERIFY(dir.Connect());
        QVERIFY(dir.Exec().ExecSql("delete from t_user where PID = 9001"));
        // The namesake goes again however the test ends.
        struct RemoveNamesake {
            core::TMySqlDBFac& dir;
            ~RemoveNamesake() {
                if (dir.Connect())
                    dir.Exec().ExecSql("delete from t_user where PID = 9001");
            }
        } removeNamesake{dir};
        QVERIFY(dir.Exec().ExecSql("insert into t_user (PID, AccountID, LoginName, UserName, JID) values "
                                   "(9001, 1, 'zhangwei2', '张伟', 'zhangwei2@qinghe.local')"));
        gui::TFrmUserSelect dialog(*s.root, "");
        dialog.show();
        QTRY_COMPARE(dialog.Grid()->rowCount(), 6);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.OkButton()->setFocus();
        int first = RowOf(dialog.Grid(), "张伟");
        int second = -1;
        // The loop keeps overwriting second, so it ends on the last later row with the name.
        for (int row = first + 1; row < dialog.Grid()->rowCount(); ++row)
            if (dialog.Grid()->item(row, 0)->text() == "张伟")
                second = row;
        QVERIFY(first >= 0 && second > first);
        // The second 张伟 is selected, but entering the search field moves back to the first one,
        // whose JID OK returns.
        dialog.Grid()->setCurrentCell(second, 0);
        // Entering the field rebuilds the items and goes back to the first user of that name.
        dialog.SearchField()->setFocus();
        QTRY_VERIFY(dialog.SearchField()->hasFocus());
        QCOMPARE(dialog.Grid()->currentRow(), first);
        dialog.OkButton()->click();
        QCOMPARE(QString::fromStdString(dialog.Picked().JID), QString("zhangwei@qinghe.local"));
    }

    // The member list "nobody@..." yields no rows. The drop-down existing shows the load has run,
    // OK with an empty grid keeps the dialog open, and Cancel rejects.
    void anEmptyListCannotBeConfirmed() {
        Setup s;
        QVERIFY(Prepare(s));
        gui::TFrmUserSelect dialog(*s.root, "nobody@qinghe.local");
        dialog.show();
        QTRY_VERIFY(dialog.DropDown() != nullptr); // the load has run
        QCOMPARE(dialog.Grid()->rowCount(), 0);
        dialog.OkButton()->click();
        QVERIFY(dialog.isVisible());
        dialog.CancelButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(GroupPageTest)
#include "GroupPageTest.moc"
