// A label whose text changes many times a second: always the latest text, drawn at most every
// 100 ms, and its size held so that a change does not lay out what holds it.
#include "app/Label_Repaint_Limiter.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// paint and layout events of the label and of the widget that holds it
class Event_Count : public QObject
{
public:
    int label_paints = 0;
    int layout_requests = 0;
    QObject *label = nullptr;
    QObject *holder = nullptr;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == label && event->type() == QEvent::Paint)
            ++label_paints;
        if (watched == holder && event->type() == QEvent::LayoutRequest)
            ++layout_requests;
        return false;
    }
};

struct Window
{
    QWidget holder;
    QLabel *label = new QLabel(QStringLiteral("000/000"));
    QLabel *neighbour = new QLabel(QStringLiteral("x"));
    Event_Count events;

    Window()
    {
        auto *layout = new QVBoxLayout(&holder);
        layout->addWidget(label);
        layout->addWidget(neighbour);
        label->setStyleSheet(QStringLiteral("QLabel{padding-left:6px; padding-top: 6px; color: blue}"));
        events.label = label;
        events.holder = &holder;
        label->installEventFilter(&events);
        holder.installEventFilter(&events);
        holder.show();
    }
};

QString counter(int sent, int received)
{
    return QStringLiteral("%1/%2").arg(sent, 3, 10, QLatin1Char('0')).arg(received, 3, 10, QLatin1Char('0'));
}

} // namespace

class Test_Label_Repaint_Limiter : public QObject
{
    Q_OBJECT
private slots:
    void a_burst_of_changes_is_drawn_at_a_human_rate();
    void a_text_that_needs_more_room_gets_it();
    void the_label_follows_when_its_holder_is_laid_out_anew();
    void a_hidden_label_takes_its_text();
};

void Test_Label_Repaint_Limiter::a_burst_of_changes_is_drawn_at_a_human_rate()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.holder));
    // a first interval that lets the layout place the label
    Label_Repaint_Limiter::set_text(w.label, counter(0, 1));
    QTest::qWait(2 * Label_Repaint_Limiter::interval_ms);
    const QSize placed = w.label->size();

    w.events.label_paints = 0;
    w.events.layout_requests = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= 60; ++i) {
        const QString text = counter(i, i - i % 2);
        Label_Repaint_Limiter::set_text(w.label, text);
        // the text is the latest at once
        QCOMPARE(w.label->text(), text);
        QTest::qWait(5);
    }
    const qint64 elapsed = clock.elapsed();
    // one paint an interval at most, and the first at once
    QVERIFY2(w.events.label_paints <= elapsed / Label_Repaint_Limiter::interval_ms + 2,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(w.events.label_paints).arg(elapsed)));
    QCOMPARE(w.events.layout_requests, 0);
    QCOMPARE(w.label->size(), placed);

    // the last change is drawn at the end of its interval
    const int paints = w.events.label_paints;
    QTRY_VERIFY_WITH_TIMEOUT(w.events.label_paints > paints, 5000);
    QCOMPARE(w.label->text(), counter(60, 60));

    // a change after a quiet interval is drawn as soon as the loop runs
    QTest::qWait(3 * Label_Repaint_Limiter::interval_ms);
    const int quiet = w.events.label_paints;
    Label_Repaint_Limiter::set_text(w.label, counter(0, 0));
    QCoreApplication::processEvents();
    QVERIFY(w.events.label_paints > quiet);
}

void Test_Label_Repaint_Limiter::a_text_that_needs_more_room_gets_it()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.holder));
    Label_Repaint_Limiter::set_text(w.label, counter(1, 0));
    QTest::qWait(2 * Label_Repaint_Limiter::interval_ms);
    Label_Repaint_Limiter::set_text(w.label, counter(1, 1));

    // past 999 the text is longer: the layout gives the label the room it asks for
    const QString longer = QStringLiteral("1234/1234");
    Label_Repaint_Limiter::set_text(w.label, longer);
    QCOMPARE(w.label->text(), longer);
    QTRY_VERIFY_WITH_TIMEOUT(w.label->width() >= w.label->fontMetrics().horizontalAdvance(longer), 5000);
    // and the size is held again afterwards
    QTest::qWait(3 * Label_Repaint_Limiter::interval_ms);
    const QSize wide = w.label->size();
    w.events.layout_requests = 0;
    Label_Repaint_Limiter::set_text(w.label, QStringLiteral("1235/1234"));
    QTest::qWait(Label_Repaint_Limiter::interval_ms);
    QCOMPARE(w.events.layout_requests, 0);
    QCOMPARE(w.label->size(), wide);
}

void Test_Label_Repaint_Limiter::the_label_follows_when_its_holder_is_laid_out_anew()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.holder));
    Label_Repaint_Limiter::set_text(w.label, counter(1, 0));
    QTest::qWait(2 * Label_Repaint_Limiter::interval_ms);
    Label_Repaint_Limiter::set_text(w.label, counter(1, 1));
    QTest::qWait(2 * Label_Repaint_Limiter::interval_ms);
    const int held = w.label->width();

    // a neighbour's longer text widens the holder: the label is as wide as its neighbour again,
    // as a label of its own would be
    w.neighbour->setText(QStringLiteral("Серийный номер: 2317045, версия ПО: 1.4"));
    QTRY_VERIFY_WITH_TIMEOUT(w.neighbour->width() > held, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(w.label->width(), w.neighbour->width(), 5000);
    Label_Repaint_Limiter::set_text(w.label, counter(2, 1));
    QCOMPARE(w.label->text(), counter(2, 1));
    QTest::qWait(2 * Label_Repaint_Limiter::interval_ms);
    QCOMPARE(w.label->width(), w.neighbour->width());
}

void Test_Label_Repaint_Limiter::a_hidden_label_takes_its_text()
{
    QLabel label;
    for (int i = 0; i < 5; ++i) {
        Label_Repaint_Limiter::set_text(&label, counter(i, i));
        QCOMPARE(label.text(), counter(i, i));
    }
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    Label_Repaint_Limiter::set_text(&label, counter(7, 7));
    QCOMPARE(label.text(), counter(7, 7));
}

QTEST_MAIN(Test_Label_Repaint_Limiter)
#include "test_label_repaint_limiter.moc"
