// The wheel-ignoring spin and combo boxes: the wheel scrolls the form, never the value.

#include "widgets/CustomComboBox.h"
#include "widgets/CustomDoubleSpinBox.h"
#include "widgets/CustomSpinBox.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

namespace {

// a tall form in a scroll area with the box at its top
struct Form {
    QScrollArea area;
    QWidget *content = new QWidget;

    explicit Form(QWidget *box)
    {
        QVBoxLayout *layout = new QVBoxLayout(content);
        layout->addWidget(box);
        layout->addSpacing(3000);
        area.setWidget(content);
        area.resize(300, 200);
        area.show();
    }
};

// a wheel turn over the widget, delivered as the window system would (so it may propagate)
bool turn_wheel(QWidget *w, int steps)
{
    const QPoint at = w->rect().center();
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(w, &event); // notify keeps the event spontaneous, sendEvent would not
    return event.isAccepted();
}

} // namespace

class Test_Custom_Boxes : public QObject
{
    Q_OBJECT

private slots:
    void wheel_changes_nothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("CustomSpinBox") << "spin";
        QTest::newRow("CustomDoubleSpinBox") << "double";
        QTest::newRow("CustomComboBox") << "combo";
    }

    void wheel_changes_nothing()
    {
        QFETCH(QString, kind);
        QWidget *box = nullptr;
        QScopedPointer<QSignalSpy> spy;
        std::function<QString()> value;
        if (kind == "spin") {
            auto *b = new CustomSpinBox;
            b->setRange(0, 100);
            b->setValue(50);
            spy.reset(new QSignalSpy(b, QOverload<int>::of(&QSpinBox::valueChanged)));
            value = [b] { return QString::number(b->value()); };
            box = b;
        } else if (kind == "double") {
            auto *b = new CustomDoubleSpinBox;
            b->setRange(0, 100);
            b->setValue(50.5);
            spy.reset(new QSignalSpy(b, QOverload<double>::of(&QDoubleSpinBox::valueChanged)));
            value = [b] { return QString::number(b->value()); };
            box = b;
        } else {
            auto *b = new CustomComboBox;
            b->addItems({"a", "b", "c", "d"});
            b->setCurrentIndex(1);
            spy.reset(new QSignalSpy(b, QOverload<int>::of(&QComboBox::currentIndexChanged)));
            value = [b] { return QString::number(b->currentIndex()); };
            box = b;
        }
        Form form(box);
        QVERIFY(QTest::qWaitForWindowExposed(&form.area));
        box->setFocus();
        const QString before = value();
        QScrollBar *bar = form.area.verticalScrollBar();
        QCOMPARE(bar->value(), 0);

        turn_wheel(box, 3);
        QCOMPARE(value(), before);
        QCOMPARE(spy->count(), 0);
        QVERIFY2(bar->value() > 0, "the wheel scrolls the form around the box");

        // the keyboard still works as in the base classes
        QTest::keyClick(box, Qt::Key_Down);
        QVERIFY(value() != before);
        QCOMPARE(spy->count(), 1);
    }

    void plain_box_takes_the_wheel()
    {
        // the same wheel on the toolkit's own box does change it: the fixture is sound
        auto *b = new QSpinBox;
        b->setRange(0, 100);
        b->setValue(50);
        Form form(b);
        QVERIFY(QTest::qWaitForWindowExposed(&form.area));
        b->setFocus();
        turn_wheel(b, 1);
        QVERIFY(b->value() != 50);
        QCOMPARE(form.area.verticalScrollBar()->value(), 0);
    }

    void meta_object_names()
    {
        CustomSpinBox s;
        CustomDoubleSpinBox d;
        CustomComboBox c;
        QCOMPARE(s.metaObject()->className(), "CustomSpinBox");
        QCOMPARE(d.metaObject()->className(), "CustomDoubleSpinBox");
        QCOMPARE(c.metaObject()->className(), "CustomComboBox");
    }
};

QTEST_MAIN(Test_Custom_Boxes)
#include "test_custom_boxes.moc"
