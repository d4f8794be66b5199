// The pause and cancel machinery of the register readers, between requests (no request is sent here:
// the requests and their replies are exercised end to end in test_usb_journal).
#include "journal/Read_Steps.h"
#include "link/Usb_Link.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

class Test_Read_Steps : public QObject
{
    Q_OBJECT
private slots:
    void cancel_in_the_pause_ends_at_once_and_once();
    void stop_reports_nothing_and_a_new_run_is_not_ended_by_the_old_cancel();
};

namespace {

// the steps as a reader holds them: a cancel ends the run with finish()
struct Reader
{
    Usb_Link link;
    Read_Steps steps{&link};
    QSignalSpy due{&steps, &Read_Steps::step_due};
    QSignalSpy ended{&steps, &Read_Steps::cancelled};

    Reader()
    {
        QObject::connect(&steps, &Read_Steps::cancelled, &steps, [this]() { steps.finish(); });
    }
};

// a timer started now that fires after the pause begun just before it
bool wait_past(int ms)
{
    QTimer past;
    past.setSingleShot(true);
    past.setTimerType(Qt::PreciseTimer);
    QSignalSpy fired(&past, &QTimer::timeout);
    past.start(ms);
    return fired.wait(ms + 5000);
}

}  // namespace

void Test_Read_Steps::cancel_in_the_pause_ends_at_once_and_once()
{
    Reader r;
    r.steps.begin(10);
    QVERIFY(r.due.wait(5000));
    QCOMPARE(r.due.size(), 1);

    // the next pause is long: the cancel must not wait for it, nor let its step come
    r.steps.step_after(60000);
    r.steps.cancel();
    r.steps.cancel();
    QVERIFY(r.steps.running());  // ends after the caller returns
    QVERIFY(r.ended.wait(1000));
    QVERIFY(!r.steps.running());
    QVERIFY(wait_past(50));
    QCOMPARE(r.ended.size(), 1);
    QCOMPARE(r.due.size(), 1);

    // a cancel with no run reports nothing
    r.steps.cancel();
    QVERIFY(wait_past(20));
    QCOMPARE(r.ended.size(), 1);
}

void Test_Read_Steps::stop_reports_nothing_and_a_new_run_is_not_ended_by_the_old_cancel()
{
    Reader r;
    r.steps.begin(20);
    r.steps.stop();
    QVERIFY(!r.steps.running());
    QVERIFY(wait_past(40));
    QCOMPARE(r.due.size(), 0);
    QCOMPARE(r.ended.size(), 0);

    // cancel, teardown and a new run before the cancel's end is due: the new run goes on
    r.steps.begin(1000);
    r.steps.cancel();
    r.steps.stop();
    r.steps.begin(30);
    QVERIFY(r.due.wait(5000));
    QCOMPARE(r.ended.size(), 0);
    QVERIFY(r.steps.running());
}

QTEST_GUILESS_MAIN(Test_Read_Steps)
#include "test_read_steps.moc"
