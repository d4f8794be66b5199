// The outdated-protocol dialog: texts, link, size and how it closes.

#include "app/CustomMessageBox.h"
#include "support/Box_Script.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class Test_Custom_Message_Box : public QObject
{
    Q_OBJECT

private slots:
    // Box_Script handles the dialog that show_outdated_protocol opens. The expect callback copies
    // the label text and the size limits into outer variables, and they are checked after the call
    // returns. QVERIFY inside the lambda would only return from the lambda, so it could not stop
    // the test.
    void shown_through_the_dialog_helper()
    {
        Box_Script script;
        QString label_text;
        QSize min_size, max_size;
        script.expect("Ошибка", true, [&](QDialog *dialog) {
            QLabel *label = dialog->findChild<QLabel *>();
            QVERIFY(label);
            label_text = label->text();
            min_size = dialog->minimumSize();
            max_size = dialog->maximumSize();
        });
        CustomMessageBox::show_outdated_protocol();
        BOX_SCRIPT_CLEAN(script);
        QCOMPARE(script.seen.size(), 1);
        QCOMPARE(script.seen[0].kind, QStringLiteral("dialog"));
        QCOMPARE(script.seen[0].title, QStringLiteral("Ошибка"));
        // The plain text recorded by the script must be exactly three lines. The label's rich text
        // is then compared with it piece by piece, so the two forms must match except for the link
        // on the third line.
        const QStringList lines = script.seen[0].text.split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Версия протокола КРД-7 устарела и не поддерживается программой."));
        QVERIFY(lines[1].startsWith(QStringLiteral("Для этого используйте программу ")));
        QVERIFY(lines[1].endsWith(','));
        QVERIFY(lines[2].startsWith(QStringLiteral("которая доступна на сайте ")));

        // Splitting on "<br>" must also give three parts. The first two parts must equal the plain
        // lines. The third part must wrap the address from download_url in an anchor.
        const QStringList html = label_text.split("<br>");
        QCOMPARE(html.size(), 3);
        QCOMPARE(html[0], lines[0]);
        QCOMPARE(html[1], lines[1]);
        QVERIFY(html[2].startsWith(QStringLiteral("которая доступна на сайте <a href=\"")));
        QVERIFY(html[2].contains(QString::fromLatin1(CustomMessageBox::download_url())));
        QVERIFY(html[2].endsWith("</a>"));
        // Equal minimum and maximum sizes fix the dialog at 400 by 100, so it cannot be resized.
        QCOMPARE(min_size, QSize(400, 100));
        QCOMPARE(max_size, QSize(400, 100));
    }

    void dialog_layout_and_closing()
    {
        CustomMessageBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("Ошибка"));
        QVERIFY(box.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(box.windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(box.size(), QSize(400, 100));

        QLabel *label = box.findChild<QLabel *>();
        QVERIFY(label->openExternalLinks());
        QVERIFY(label->textInteractionFlags() & Qt::LinksAccessibleByMouse);
        QCOMPARE(label->textFormat(), Qt::RichText);

        const QList<QPushButton *> buttons = box.findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->text(), QStringLiteral("OK"));
        QCOMPARE(buttons[0]->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
        QCOMPARE(buttons[0]->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);

        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // the three lines fit the fixed width without being cut
        QVERIFY(label->geometry().bottom() < buttons[0]->geometry().top());
        // A size hint no wider than the box means no line of the rich text is wider than the fixed
        // 400 pixels.
        QVERIFY(label->sizeHint().width() <= box.width());

        QSignalSpy accepted(&box, &QDialog::accepted);
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QCOMPARE(accepted.count(), 1);
        // The OK button must both emit accepted and hide the dialog.
        QVERIFY(!box.isVisible());

        // The same dialog is shown again. Escape in a QDialog calls reject, so the rejected spy
        // must count exactly one.
        box.show();
        QSignalSpy rejected(&box, &QDialog::rejected);
        QTest::keyClick(&box, Qt::Key_Escape);
        QCOMPARE(rejected.count(), 1);
    }
};

QTEST_MAIN(Test_Custom_Message_Box)
#include "test_custom_message_box.moc"
