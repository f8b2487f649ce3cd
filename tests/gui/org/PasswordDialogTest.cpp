// The password dialog's key filter on the real widgets.

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "gui/org/TUI_ModifyAdminPsw.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

class PasswordDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Each of the three fields gets the same keys. From "Ab 1;-x.Z9" and a "中" press, only letters
    // and digits stay, giving "Ab1xZ9". Backspace drops the trailing 9. Left then puts the cursor
    // before Z, so 'q' lands there and gives "Ab1xqZ".
    void onlyLettersDigitsBackspaceAndEnterReachTheFields() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        // The name is set before the dialog is built, because the account label is checked right
        // after construction.
        core::CurrentSignIn().adminLoginName = "admin";
        gui::TUI_ModifyAdminPsw dialog(root);
        QCOMPARE(dialog.findChild<QLabel*>("account")->text(), QString("当前帐号: admin"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (QLineEdit* field : {dialog.OldField(), dialog.NewField(), dialog.ConfirmField()}) {
            QCOMPARE(field->contextMenuPolicy(), Qt::NoContextMenu);
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            field->setFocus();
            QTest::keyClicks(field, "Ab 1;-x.Z9");
            // A press with no Qt key code whose text is a non-Latin character; the filter must
            // drop it like the punctuation and spaces.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QStringLiteral("中"), Qt::NoModifier);
            QCOMPARE(field->text(), QString("Ab1xZ9"));
            QTest::keyClick(field, Qt::Key_Backspace);
            QCOMPARE(field->text(), QString("Ab1xZ"));
            QTest::keyClick(field, Qt::Key_Left);
            QTest::keyClick(field, 'q');
            QCOMPARE(field->text(), QString("Ab1xqZ"));
        }
        // Copy and paste shortcuts do nothing.
        QApplication::clipboard()->setText("pasted");
        // The old field still holds "Ab1xqZ" from the loop, so any pasted text would show up in
        // the comparison below.
        QLineEdit* old = dialog.OldField();
        old->setFocus();
        QTest::keyClick(old, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(old, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(old->text(), QString("Ab1xqZ"));
        QTest::keyClick(old, Qt::Key_A, Qt::ControlModifier);
        // Selecting all and copying must leave the clipboard at "pasted", so the password never
        // reaches the clipboard.
        QTest::keyClick(old, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("pasted"));
        QCOMPARE(old->maxLength(), 16);
    }

    // Return moves focus from old to new to confirm. On the confirm field it presses the confirm
    // button, which rejects the empty old password with a message and sends focus back to the old
    // field. Typing there empties the message.
    void enterMovesFromFieldToFieldAndTypingClearsTheMessage() {
        testsupport::SampleInstall install;
        testsupport::ScriptedPrompter prompter;
        core::TIMRoot root(prompter);
        gui::TUI_ModifyAdminPsw dialog(root);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.OldField()->setFocus();
        QTest::keyClick(dialog.OldField(), Qt::Key_Return); // empty old password: message, focus stays
        QCOMPARE(dialog.NewField()->hasFocus(), true);
        QTest::keyClick(dialog.NewField(), Qt::Key_Return);
        QCOMPARE(dialog.ConfirmField()->hasFocus(), true);
        QTest::keyClick(dialog.ConfirmField(), Qt::Key_Return); // presses "确定"
        QCOMPARE(dialog.Message()->text(), QString("请您输入旧密码"));
        QVERIFY(dialog.OldField()->hasFocus());
        QTest::keyClick(dialog.OldField(), 'a');
        QCOMPARE(dialog.Message()->text(), QString());
    }
};

QTEST_MAIN(PasswordDialogTest)
#include "PasswordDialogTest.moc"
