/*
 * Runs one read at a time (journal, test summaries or control points) as a one-walk chain, decodes
 * its output on the thread pool and reports the outcome through the signal of that read's kind. A
 * ticket ties every deferred step to the read that scheduled it: start, stop, end_later and end
 * all move it on, so a decoding or queued end that finishes after a newer read or a stop is
 * dropped. Every outcome passes through end(), which clears the job before emitting, and walked()
 * and take() ignore a cleared job.
 */
#include "snmp/Snmp_Walk_Jobs.h"

#include "snmp/Snmp_Journal_Decoder.h"
#include "snmp/Snmp_Output.h"
#include "snmp/Snmp_Points_Decoder.h"
#include "snmp/Snmp_Test_Decoder.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent>

// what the decoding of one walk found
struct Snmp_Walk_Result
{
    bool answered = false;
    bool whole = false;
    // Count of parsed output lines; only the control points' progress uses it.
    int lines = 0;
    Event_Log_Rows rows;
    // Set only by the journal decoding.
    bool cut = false;
    Test_Summary_List tests;
    Control_Points points;
};

namespace {

const QString rule(44, QLatin1Char('-'));

// Converts the decoded rows one to one; a row the controller does not show becomes hidden, not
// dropped.
Event_Log_Rows log_rows_of(const Snmp_Journal &journal)
{
    QVector<Event_Log_Row> rows;
    rows.reserve(journal.rows.size());
    for (const Snmp_Journal_Row &r : journal.rows) {
        Event_Log_Row row;
        row.number = r.number;
        row.time = r.time;
        row.kind = r.kind;
        row.event = r.event;
        row.hidden = !r.shown;
        rows.append(row);
    }
    // the controller's own times: no zone to add
    return Event_Log_Rows::of_rows(rows, 0);
}

} // namespace

Snmp_Walk_Jobs::Snmp_Walk_Jobs(QObject *parent) : QObject(parent), walks(new Snmp_Walk_Chain(this))
{
    qRegisterMetaType<Journal_End>();
    connect(walks, &Snmp_Walk_Chain::ended, this, &Snmp_Walk_Jobs::walked);
    // Each walk start sets the progress to a fixed step: 400 for the journal, 100 for the points;
    // the tests have no progress signal.
    connect(walks, &Snmp_Walk_Chain::walk_started, this, [this]() {
        if (job == Job::Event_Log)
            emit event_log_progress(400);
        else if (job == Job::Points)
            emit points_progress(100);
        if (notes_the_steps())
            qDebug().noquote() << "Запрос направлен";
    });
}

Snmp_Walk_Jobs::~Snmp_Walk_Jobs()
{
    stop();
    // a decoding still running works on its own copy; it is let finish
    for (QFutureWatcherBase *decoding :
         findChildren<QFutureWatcherBase *>(QString(), Qt::FindDirectChildrenOnly))
        decoding->waitForFinished();
}

// The access reaches the chain only through start(); the MIB folder goes straight to the chain.
void Snmp_Walk_Jobs::set_access(const Snmp_Connection_Settings &given, const QString &mib_folder)
{
    access = given;
    walks->mib_folder = mib_folder;
}

void Snmp_Walk_Jobs::set_step_gap(int ms)
{
    walks->step_gap_ms = ms;
}

void Snmp_Walk_Jobs::read_event_log()
{
    qDebug().noquote() << "ЧИТАЕМ ЖУРНАЛ";
    qDebug().noquote() << rule;
    start(Job::Event_Log, Snmp_Journal_Decoder::table());
}

void Snmp_Walk_Jobs::read_tests(Test_Files::Kind kind)
{
    tests_kind = kind;
    if (kind == Test_Files::Kind::Standard) {
        qDebug().noquote() << "ЧИТАЕМ СТАНДАРТНЫЕ БАТАРЕЙНЫЕ ТЕСТЫ";
        qDebug().noquote() << rule;
    } else {
        qDebug().noquote() << "ЧИТАЕМ КОРОТКИЕ БАТАРЕЙНЫЕ ТЕСТЫ";
        qDebug().noquote() << rule;
    }
    start(Job::Tests, Snmp_Test_Decoder::table(kind));
}

void Snmp_Walk_Jobs::read_control_points(const Test_Summary &summary)
{
    points_of = summary;
    start(Job::Points, Snmp_Points_Decoder::table(Snmp_Points_Decoder::test_number(summary.place)));
}

bool Snmp_Walk_Jobs::start(Job what, const QString &walked_table)
{
    // The chain is stopped and the ticket moved on before the job changes, so the read this one
    // replaces never reports.
    table = walked_table;
    walks->stop();
    ++ticket;
    job = what;
    cancel_asked = false;
    if (notes_the_steps())
        qDebug().noquote() << "Направляем запрос через" << walks->step_gap_ms << "мс";
    if (access.version == Snmp_Connection_Settings::Version::V2c)
        qDebug().noquote() << "SNMP v2C";
    // The stored access stays as given; only this walk's copy takes this object's timeout and
    // retries.
    Snmp_Connection_Settings walk_access = access;
    walk_access.timeout_seconds = timeout_seconds;
    walk_access.retries = retries;
    // no table for it, or access the tools cannot take: nothing is asked, nothing answers
    if (table.isEmpty()
        || !walks->start(walk_access, {Snmp_Walk{table, Snmp_Command_Line::Walk_Form::Hex}})) {
        // Even a read that cannot start reports Failed, but on a later turn, so the caller never
        // hears back inside the call.
        end_later(Journal_End::Failed);
        return false;
    }
    return true;
}

// the standard tests' and the control points' walks tell their steps; the short tests' and the
// journal's do not
bool Snmp_Walk_Jobs::notes_the_steps() const
{
    return job == Job::Points || (job == Job::Tests && tests_kind == Test_Files::Kind::Standard);
}

void Snmp_Walk_Jobs::cancel()
{
    if (job == Job::None || cancel_asked)
        return;
    cancel_asked = true;
    // a read changes nothing on the agent: the walk under way is killed, never waited out, and
    // its output (or the decoding of it) is dropped
    walks->stop();
    // end_later moves the ticket on, so a decoding already running is dropped when it finishes.
    end_later(Journal_End::Cancelled);
}

void Snmp_Walk_Jobs::stop()
{
    // Unlike cancel, no signal follows: a queued end or a decoding in flight finds another ticket
    // and is dropped.
    ++ticket;
    job = Job::None;
    cancel_asked = false;
    walks->stop();
}

void Snmp_Walk_Jobs::walked(Snmp_Chain_End how, const QVector<QByteArray> &outputs)
{
    if (job == Job::None)
        return;
    // A Cut end or a cancel outranks any outputs; an unanswered chain or one with no output is
    // Failed.
    if (how == Snmp_Chain_End::Cut || cancel_asked) {
        end(Journal_End::Cancelled, nullptr);
        return;
    }
    if (how != Snmp_Chain_End::Answered || outputs.isEmpty()) {
        qDebug().noquote() << "no answer to the walk of" << table;
        end(Journal_End::Failed, nullptr);
        return;
    }
    if (job == Job::Event_Log)
        qDebug().noquote() << rule << "\nЖУРНАЛ ПРОЧИТАН";
    else if (notes_the_steps())
        qDebug().noquote() << "Получили ответ";
    decode(outputs.first());
}

void Snmp_Walk_Jobs::decode(const QByteArray &output)
{
    // Everything the job needs is copied here, so the pool thread reads no member a later read or
    // stop could change; mine tells the handler whether this read is still current.
    const quint64 mine = ticket;
    const Job what = job;
    const Test_Files::Kind kind = tests_kind;
    // Without a newest_slot callback the tests decode as if the newest were in slot 0.
    const int slot = newest_slot ? newest_slot(kind) : 0;
    const Test_Summary summary = points_of;
    auto *decoding = new QFutureWatcher<Snmp_Walk_Result>(this);
    connect(decoding, &QFutureWatcher<Snmp_Walk_Result>::finished, this, [this, decoding, mine]() {
        decoding->deleteLater();
        if (mine == ticket)
            take(decoding->result());
    });
    decoding->setFuture(QtConcurrent::run([output, what, kind, slot, summary]() {
        Snmp_Walk_Result result;
        const QVector<Snmp_Line> lines = Snmp_Output::parse(output);
        result.lines = lines.size();
        switch (what) {
        case Job::Event_Log: {
            const Snmp_Journal journal = Snmp_Journal_Decoder::decode(lines);
            result.answered = journal.answered;
            result.whole = journal.whole;
            result.cut = journal.cut;
            result.rows = log_rows_of(journal);
            break;
        }
        case Job::Tests: {
            Snmp_Test_Read read = Snmp_Test_Decoder::decode(lines, kind, slot);
            result.answered = read.answered;
            result.whole = read.whole;
            result.tests = read.list;
            break;
        }
        case Job::Points: {
            const Snmp_Points_Read read = Snmp_Points_Decoder::decode(lines, summary);
            result.answered = read.answered;
            result.whole = read.whole;
            result.points = read.points;
            break;
        }
        case Job::None:
            break;
        }
        return result;
    }));
}

void Snmp_Walk_Jobs::take(const Snmp_Walk_Result &result)
{
    if (job == Job::None)
        return;
    // only the agent's word that it has no such table: nothing was read
    if (!result.answered) {
        qDebug().noquote() << "the agent has no" << table;
        end(Journal_End::Failed, nullptr);
        return;
    }
    // a table cut short or with rows missing columns: nothing of it is shown
    if (!result.whole) {
        qDebug().noquote() << "the walk of" << table << "is not whole";
        end(Journal_End::Failed, nullptr);
        return;
    }
    if (job == Job::Event_Log) {
        if (result.cut)
            qDebug().noquote() << "the journal holds more entries than the log shows; the first"
                               << result.rows.size() << "are shown";
        // 2097 plus one per row, capped at 12288: 500 rows give 2597, 11000 rows give 12288.
        emit event_log_progress(qMin(2097 + result.rows.size(), 12288));
    } else if (job == Job::Points) {
        // 100 plus one per parsed line, capped at 344: 200 lines give 300.
        emit points_progress(qMin(100 + result.lines, 344));
    } else if (tests_kind == Test_Files::Kind::Standard) {
        qDebug().noquote() << "Вышли из цикла";
    }
    end(Journal_End::Done, &result);
}

void Snmp_Walk_Jobs::end_later(Journal_End how)
{
    // This ticket also voids any decoding or earlier queued end, so only the latest outcome is
    // reported.
    const quint64 mine = ++ticket;
    QTimer::singleShot(0, this, [this, mine, how]() {
        if (mine == ticket)
            end(how, nullptr);
    });
}

void Snmp_Walk_Jobs::end(Journal_End how, const Snmp_Walk_Result *result)
{
    // Job, cancel flag and ticket are reset before any signal, so a slot that starts a new read
    // from inside the signal begins clean.
    const Job ended = job;
    job = Job::None;
    cancel_asked = false;
    ++ticket;
    walks->stop();
    // Failed and Cancelled ends carry this empty result: no rows, tests or points, and cut false.
    static const Snmp_Walk_Result nothing;
    const Snmp_Walk_Result &found = result ? *result : nothing;
    switch (ended) {
    case Job::Event_Log:
        emit event_log_read(how, found.rows, found.cut);
        break;
    case Job::Tests:
        // tests_kind is never reset, so it still names the kind this read walked.
        if (tests_kind == Test_Files::Kind::Standard && how == Journal_End::Done)
            qDebug().noquote() << "Начало заполнения данных";
        emit tests_read(tests_kind, how, found.tests);
        if (tests_kind == Test_Files::Kind::Standard && how == Journal_End::Done)
            qDebug().noquote() << "Финиш";
        break;
    case Job::Points:
        emit points_read(how, found.points);
        break;
    case Job::None:
        break;
    }
}
