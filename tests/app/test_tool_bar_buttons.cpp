// The navigation buttons: caption styles, colours and the mouse.

#include "app/Click_Label.h"
#include "app/Tool_Bar_Button_With_Icon.h"
#include "widgets/Tool_Bar_Button.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// This builds the exact sheet a plain button's caption should carry. The sheets are compared as
// strings, so every character and space has to match what the button writes.
QString style(const QString &bg, const QString &text, const QString &hover)
{
    return "QLabel{background-color: " + bg + ";border-style: outset;padding: 6px;font: bold;color: "
        + text + ";padding-left: 6px}QLabel:hover{background-color: " + hover + "}";
}

// A caption beside an icon carries no text colour and a 2px left padding instead of 6px.
QString icon_style(const QString &bg, const QString &hover)
{
    return "QLabel{background-color: " + bg
        + ";border-style: outset;padding: 6px;font: bold;padding-left: 2px}QLabel:hover{"
          "background-color: "
        + hover + "}";
}

} // namespace

class Test_Tool_Bar_Buttons : public QObject
{
    Q_OBJECT

private slots:
    void construction()
    {
        Tool_Bar_Button b;
        QCOMPARE(b.left_inset, QStringLiteral("6px"));
        QCOMPARE(b.background_color, QStringLiteral("#dde4e4"));
        QCOMPARE(b.normal_color, QStringLiteral("#dde4e4"));
        QCOMPARE(b.active_color, QStringLiteral("#cbe4eb"));
        QCOMPARE(b.alarm_color, QStringLiteral("#f5c8c8"));
        QCOMPARE(b.text_color, QStringLiteral("black"));
        QCOMPARE(b.normal_text_color, QStringLiteral("black"));
        QCOMPARE(b.alarm_text_color, QStringLiteral("red"));
        QVERIFY(b.caption->text().isEmpty());
        // The hover colour, #bed5ea, is not a field of the button; it shows up only in the sheet.
        QCOMPARE(b.caption->styleSheet(), style("#dde4e4", "black", "#bed5ea"));
        // Setting the text changes only the caption, not its sheet.
        b.set_text("Параметры");
        QCOMPARE(b.caption->text(), QStringLiteral("Параметры"));
        QCOMPARE(b.caption->styleSheet(), style("#dde4e4", "black", "#bed5ea"));

        Tool_Bar_Button_With_Icon i;
        QCOMPARE(i.left_inset, QStringLiteral("2px"));
        QVERIFY(!i.picture.isNull());
        QCOMPARE(i.picture_label->styleSheet(), QStringLiteral("QLabel{padding-left: 8px}"));
        QCOMPARE(i.caption->styleSheet(), icon_style("#dde4e4", "#bed5ea"));
        QCOMPARE(i.caption->parentWidget(), &i);
        QCOMPARE(i.caption->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    }

    void colour_setters_keep_text_colour_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QString>("background");
        QTest::newRow("active") << "active" << "#cbe4eb";
        QTest::newRow("alarm") << "alarm" << "#f5c8c8";
        QTest::newRow("normal") << "normal" << "#dde4e4";
    }

    void colour_setters_keep_text_colour()
    {
        QFETCH(QString, setter);
        QFETCH(QString, background);
        Tool_Bar_Button b;
        // The text is turned red and the background set to alarm first, so each setter starts from
        // a state that differs from its own. The setter has to change only the background and
        // leave the text red.
        b.text_color = b.alarm_text_color;
        b.set_alarm_color();
        if (setter == "active")
            b.set_active_color();
        else if (setter == "alarm")
            b.set_alarm_color();
        else
            b.set_normal_color();
        QCOMPARE(b.background_color, background);
        QCOMPARE(b.text_color, QStringLiteral("red"));
        QCOMPARE(b.caption->styleSheet(), style(background, "red", "#bed5ea"));
    }

    void left_press_clicks_other_buttons_do_nothing()
    {
        Tool_Bar_Button b;
        b.set_text("Настройки");
        b.show();
        // The spy is attached before the connection, and the connection makes a click recolour the
        // button, as it would in the window.
        QSignalSpy spy(&b, &Tool_Bar_Button::btn_clicked);
        // the slot behind the button recolours it before the pressed style is drawn
        connect(&b, &Tool_Bar_Button::btn_clicked, &b, &Tool_Bar_Button::set_active_color);

        for (Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
            // Right and middle presses and releases must neither emit nor change the sheet.
            QTest::mousePress(b.caption, other);
            QTest::mouseRelease(b.caption, other);
        }
        QCOMPARE(spy.count(), 0);
        QCOMPARE(b.caption->styleSheet(), style("#dde4e4", "black", "#bed5ea"));

        // Pressing alone emits, before any release. While pressed, the sheet has the active
        // background and the darker hover #8cc8ea.
        QTest::mousePress(b.caption, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(b.caption->styleSheet(), style("#cbe4eb", "black", "#8cc8ea"));
        // Releasing does not emit again; it only brings the hover colour back to #bed5ea.
        QTest::mouseRelease(b.caption, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(b.caption->styleSheet(), style("#cbe4eb", "black", "#bed5ea"));

        // the button of the page already shown clicks again
        QTest::mouseClick(b.caption, Qt::LeftButton);
        QCOMPARE(spy.count(), 2);
    }

    void icon_button_only_caption_reacts()
    {
        Tool_Bar_Button_With_Icon i;
        i.set_text("Мониторинг");
        i.show();
        QSignalSpy spy(&i, &Tool_Bar_Button_With_Icon::btn_clicked);
        connect(&i, &Tool_Bar_Button_With_Icon::btn_clicked, &i,
                &Tool_Bar_Button_With_Icon::set_active_color);

        // A left click on the picture emits nothing; only the caption reacts, and only to the left
        // button.
        QTest::mouseClick(i.picture_label, Qt::LeftButton);
        QTest::mouseClick(i.caption, Qt::RightButton);
        QCOMPARE(spy.count(), 0);

        QTest::mousePress(i.caption, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(i.caption->styleSheet(), icon_style("#cbe4eb", "#8cc8ea"));
        QTest::mouseRelease(i.caption, Qt::LeftButton);
        QCOMPARE(i.caption->styleSheet(), icon_style("#cbe4eb", "#bed5ea"));
        // After set_normal_color the caption is back to the default icon sheet, its hover colour
        // unchanged.
        i.set_normal_color();
        QCOMPARE(i.caption->styleSheet(), icon_style("#dde4e4", "#bed5ea"));
    }
};

QTEST_MAIN(Test_Tool_Bar_Buttons)
#include "test_tool_bar_buttons.moc"
