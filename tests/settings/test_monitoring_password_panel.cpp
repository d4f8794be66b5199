// The settings dock's panel: its buttons, the monitoring password's character rules, the password
// dialog and the gate that every guarded operation runs.

#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/Password_Input_Dialog.h"
#include "link/Monitoring_Password.h"
#include "support/Box_Script.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "Typing.h"

namespace {

// The frames are compared as exact style-sheet strings, so any change to the widget's style text,
// even in spacing, fails these checks. The rows below show the rule: a non-empty entry shorter
// than six characters gets red, six gets green, and an empty field gets no style at all.
const char red_frame[] = "QLineEdit { border: 2px solid red; }";
const char green_frame[] = "QLineEdit { border: 2px solid green; }";
// This is the exact text of the critical box the gate shows when it refuses a password. It is
// compared character for character.
const QString wrong_password = QStringLiteral("Неверно указан пароль мониторинга для записи настроек");

// a person types text into the dialog and presses "OK"
std::function<void(QDialog *)> type_and_ok(const QString &text)
{
    // The text is captured by value because the returned function runs later, when the scripted
    // box opens the dialog, after the caller's argument may be gone.
    return [text](QDialog *d) {
        // qobject_cast gives null for any other kind of dialog. QVERIFY then records the failure
        // and returns from the lambda before the pointer is used.
        auto *dialog = qobject_cast<Password_Input_Dialog *>(d);
        QVERIFY(dialog);
        dialog->password_input->setText(text);
        // Clicking OK ends the dialog with the Accepted result and copies the text into the
        // panel's store, as dialog_ok_and_cancel shows.
        dialog->ok_button->click();
    };
}

}

class Test_Monitoring_Password_Panel : public QObject
{
    Q_OBJECT

private slots:
    // Six characters is the limit in both the hidden store and the dialog field, and both echo as
    // a password. The character_rules rows keep Latin letters and digits, which matches the 62
    // allowed characters (26 + 26 + 10).
    void panel_layout()
    {
        Monitoring_Pass_Input_Widget panel;
        panel.show();
        QCOMPARE(panel.apply_button->text(), QStringLiteral("Применить"));
        QCOMPARE(panel.refresh_button->text(), QStringLiteral("Обновить"));
        QCOMPARE(panel.cancel_all_button->text(), QStringLiteral("Отменить все"));
        QCOMPARE(panel.save_file_button->text(), QStringLiteral("Сохранить в файл"));
        QCOMPARE(panel.load_file_button->text(), QStringLiteral("Считать из файла"));
        QCOMPARE(panel.pdf_export_button->text(), QStringLiteral("Экспорт в PDF"));
        // the password store is never on screen
        QVERIFY(!panel.password_edit->isVisible());
        QVERIFY(!panel.eye_button->isVisible());
        QCOMPARE(panel.password_edit->maxLength(), 6);
        QCOMPARE(panel.password_edit->echoMode(), QLineEdit::Password);
        QCOMPARE(panel.allowed_characters.size(), 62);
        QVERIFY(!panel.password_entered);
        // The bitwise AND passes as soon as the Tool bits are among the dialog's window flags,
        // whatever other flags are set.
        QVERIFY(panel.password_dialog->windowFlags() & Qt::Tool);
        QCOMPARE(panel.password_dialog->password_input->maxLength(), 6);
        QCOMPARE(panel.password_dialog->password_input->echoMode(), QLineEdit::Password);
    }

    // QtTest runs character_rules once per row. Each column's type must match the type named in
    // its QFETCH.
    void character_rules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("frame");
        // A blank is dropped but typing goes on. Four kept characters are under six, so the frame
        // is red.
        QTest::newRow("four then a blank") << "aB3x " << "aB3x" << red_frame;
        // The blank is dropped, and the six remaining characters fill the limit, so the frame
        // turns green.
        QTest::newRow("six") << "aB3x 9Z" << "aB3x9Z" << green_frame;
        QTest::newRow("punctuation and cyrillic") << "a.b,Жc" << "abc" << red_frame;
        // Every character is refused, so the field stays empty and its style sheet stays the empty
        // string.
        QTest::newRow("nothing allowed") << "!?Ж" << "" << "";
    }

    void character_rules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, frame);
        Monitoring_Pass_Input_Widget panel;
        QLineEdit *input = panel.password_dialog->password_input;
        panel.password_dialog->show();
        type_text(input, typed);
        QCOMPARE(input->text(), kept);
        QCOMPARE(input->styleSheet(), frame);

        // the same rules hold for the store itself
        panel.password_edit->insert(typed.left(6));
        QCOMPARE(panel.password_edit->text(), Monitoring_Password::filtered(typed.left(6)));
    }

    void pasted_and_deleted()
    {
        Monitoring_Pass_Input_Widget panel;
        QLineEdit *input = panel.password_dialog->password_input;
        // insert() goes through the same filter as typing, even while the dialog is hidden: "a-b"
        // keeps two characters, which is under six, so the frame is red.
        input->insert(QStringLiteral("a-b"));
        QCOMPARE(input->text(), QStringLiteral("ab"));
        QCOMPARE(input->styleSheet(), QLatin1String(red_frame));
        panel.password_dialog->show();
        // Two Backspaces remove both characters. An emptied field loses the frame rather than
        // turning red.
        QTest::keyClick(input, Qt::Key_Backspace);
        QTest::keyClick(input, Qt::Key_Backspace);
        QVERIFY(input->text().isEmpty());
        QVERIFY(input->styleSheet().isEmpty());
    }

    // Each click flips password_shown and switches the store between normal and password echo. The
    // button can be clicked while it is hidden.
    void eye_button()
    {
        Monitoring_Pass_Input_Widget panel;
        panel.eye_button->click();
        QVERIFY(panel.password_shown);
        QCOMPARE(panel.password_edit->echoMode(), QLineEdit::Normal);
        panel.eye_button->click();
        QVERIFY(!panel.password_shown);
        QCOMPARE(panel.password_edit->echoMode(), QLineEdit::Password);
    }

    void dialog_ok_and_cancel()
    {
        Monitoring_Pass_Input_Widget panel;
        panel.password_dialog->password_input->setText(QStringLiteral("Ab12"));
        // OK copies the text into the store without checking its length. Here four characters are
        // stored and password_entered is set.
        panel.password_dialog->ok_button->click();
        // stored whatever its length; the gate judges it
        QCOMPARE(panel.password_edit->text(), QStringLiteral("Ab12"));
        QVERIFY(panel.password_entered);
        QCOMPARE(panel.password_dialog->result(), int(QDialog::Accepted));

        // The flag is cleared by hand so the cancel path can show it never sets the flag.
        panel.password_entered = false;
        panel.password_dialog->password_input->setText(QStringLiteral("Zz9999"));
        // Cancel leaves both the store and the flag untouched, and the dialog ends Rejected.
        panel.password_dialog->cancel_button->click();
        QCOMPARE(panel.password_edit->text(), QStringLiteral("Ab12"));
        QVERIFY(!panel.password_entered);
        QCOMPARE(panel.password_dialog->result(), int(QDialog::Rejected));
        // the dialog keeps its text between uses
        QCOMPARE(panel.password_dialog->password_input->text(), QStringLiteral("Zz9999"));
    }

    void gate_cancelled_starts_nothing()
    {
        Monitoring_Pass_Input_Widget panel;
        Box_Script boxes;
        // Cancelling the dialog makes the gate return false. Only the dialog appeared; no error
        // box followed.
        boxes.expect(QString(), false);
        QVERIFY(!panel.password_gate());
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("dialog"));
        QVERIFY(!panel.password_entered);
        // and asks again next time
        boxes.expect(QString(), false);
        QVERIFY(!panel.password_gate());
        QCOMPARE(boxes.seen.size(), 2);
        BOX_SCRIPT_CLEAN(boxes);
    }

    void gate_with_a_good_password_asks_once()
    {
        Monitoring_Pass_Input_Widget panel;
        Box_Script boxes;
        // After one accepted six-character password, later gate calls return true without any box,
        // so only one box is ever seen.
        boxes.expect(QString(), true, type_and_ok(QStringLiteral("T3st01")));
        QVERIFY(panel.password_gate());
        QVERIFY(panel.password_entered);
        QCOMPARE(panel.password_edit->text(), QStringLiteral("T3st01"));
        QVERIFY(panel.password_gate());
        QVERIFY(panel.password_gate());
        QCOMPARE(boxes.seen.size(), 1);
        BOX_SCRIPT_CLEAN(boxes);
    }

    void dialog_opens_with_the_field_focused()
    {
        Monitoring_Pass_Input_Widget panel;
        Password_Input_Dialog *dialog = panel.password_dialog;
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->focusWidget(), static_cast<QWidget *>(dialog->password_input));
        QTest::keyClicks(dialog->password_input, QStringLiteral("Ab1"));
        // OK took the focus, as a click does; the refused text comes back selected in the field
        dialog->ok_button->setFocus();
        dialog->hide();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->focusWidget(), static_cast<QWidget *>(dialog->password_input));
        QCOMPARE(dialog->password_input->selectedText(), QStringLiteral("Ab1"));
        QVERIFY(dialog->ok_button->isDefault());
        dialog->hide();
    }

    void gate_refuses_a_short_password()
    {
        Monitoring_Pass_Input_Widget panel;
        Box_Script boxes;
        // The dialog is accepted with four characters. The gate then shows a critical "Ошибка"
        // box, frames the store red and clears password_entered, so it returns false.
        boxes.expect(QString(), true, type_and_ok(QStringLiteral("Ab12")));
        boxes.expect(QStringLiteral("Ошибка"));
        QVERIFY(!panel.password_gate());
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].kind, QStringLiteral("critical"));
        QCOMPARE(boxes.seen[1].text, wrong_password);
        QCOMPARE(panel.password_edit->styleSheet(), QLatin1String(red_frame));
        QVERIFY(!panel.password_entered);

        // the next operation asks with the dialog again
        boxes.expect(QString(), true, type_and_ok(QStringLiteral("Ab1234")));
        QVERIFY(panel.password_gate());
        QCOMPARE(boxes.seen.size(), 3);
        BOX_SCRIPT_CLEAN(boxes);
    }

    void gate_checks_a_stored_password_that_is_too_short()
    {
        Monitoring_Pass_Input_Widget panel;
        // With the flag already set, the gate skips the dialog but still checks the stored length.
        // Three characters fail, so only the error box appears and the flag is cleared.
        panel.password_edit->setText(QStringLiteral("abc"));
        panel.password_entered = true;
        Box_Script boxes;
        boxes.expect(QStringLiteral("Ошибка"));
        QVERIFY(!panel.password_gate());
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, wrong_password);
        QVERIFY(!panel.password_entered);
        BOX_SCRIPT_CLEAN(boxes);
    }

    void forgetting_clears_the_dialog_but_keeps_the_store()
    {
        Monitoring_Pass_Input_Widget panel;
        panel.password_dialog->password_input->setText(QStringLiteral("T3st01"));
        panel.password_dialog->ok_button->click();
        // Forgetting empties the dialog's field and clears the flag, but the store keeps the six
        // characters from the accepted dialog.
        panel.forget_entered_password();
        QVERIFY(!panel.password_entered);
        QVERIFY(panel.password_dialog->password_input->text().isEmpty());
        QCOMPARE(panel.password_edit->text(), QStringLiteral("T3st01"));
    }

    void password_bytes()
    {
        // bytes() always gives six bytes: shorter text is padded with zero bytes and longer text
        // is cut. byte_arguments lists each of the six bytes in decimal, so "Az9" gives 65, 122,
        // 57 and three zeros.
        QCOMPARE(Monitoring_Password::bytes(QStringLiteral("T3st01")), QByteArray("T3st01"));
        QCOMPARE(Monitoring_Password::bytes(QStringLiteral("ab")), QByteArray("ab\0\0\0\0", 6));
        QCOMPARE(Monitoring_Password::bytes(QStringLiteral("abcdefgh")), QByteArray("abcdef"));
        QCOMPARE(Monitoring_Password::byte_arguments(QStringLiteral("Az9")),
                 QStringList({"65", "122", "57", "0", "0", "0"}));
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because this Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(Test_Monitoring_Password_Panel)
#include "test_monitoring_password_panel.moc"
