/*
 * Walks the four latest test files of one kind, one record request per step, and collects the
 * summary found in each. start() resets the state and begins Read_Steps; each step_due() calls
 * request(), whose verdict goes to take_reply(), which arms the next group, moves on through
 * next_file() or ends the read. end() is the single exit: it finishes the steps, drops what was
 * found unless the read is Done, emits finished() and then writes the closing log lines.
 */
#include "journal/Test_Summary_Read.h"

#include "journal/Zero_Point_Dump.h"
#include "link/Register_Request.h"

#include <QDebug>

Test_Summary_Read::Test_Summary_Read(Register_Link *link, QObject *parent)
    : QObject(parent), steps(new Read_Steps(link, this))
{
    connect(steps, &Read_Steps::step_due, this, &Test_Summary_Read::request);
    connect(steps, &Read_Steps::cancelled, this, [this]() { end(End::Cancelled); });
}

Test_Summary_Read::~Test_Summary_Read() = default;

void Test_Summary_Read::start(Test_Files::Kind kind, int newest_slot)
{
    // A start while a read runs is ignored; the read under way keeps its state.
    if (steps->running())
        return;
    found = Test_Summary_List();
    found.kind = kind;
    found.source = source;
    found.newest_slot = newest_slot;
    failed_outcome = Register_Verdict::Outcome::Good;
    files = Test_Files::read_order(kind, newest_slot);
    file_index = 0;
    record = 0;
    file_without_summary = false;
    steps->begin(step_gap_ms);
}

void Test_Summary_Read::cancel()
{
    steps->cancel();
}

void Test_Summary_Read::stop()
{
    steps->stop();
}

void Test_Summary_Read::request()
{
    // An invalid newest slot leaves files empty, so the first step ends the read Done with no
    // summaries.
    if (files.isEmpty()) {
        qDebug() << "battery tests: newest slot" << found.newest_slot << "names no file";
        end(End::Done);
        return;
    }
    qDebug().noquote() << "ЧИТАЕМ ФАЙЛ:" << files.at(file_index);
    // record is the record index within the file: 0, 16, ... 336, one request per group of 16.
    steps->send(Register_Request::point_one(files.at(file_index), quint16(record)),
                [this](const Register_Verdict &verdict) { take_reply(verdict); });
}

void Test_Summary_Read::take_reply(const Register_Verdict &verdict)
{
    // The first reply that is not good ends the whole read; failure() keeps its outcome for the
    // caller.
    if (!verdict.good()) {
        failed_outcome = verdict.outcome;
        qDebug() << "battery tests: file" << files.at(file_index) << "record" << record
                 << "not read";
        end(End::Failed);
        return;
    }
    const int file = files.at(file_index);
    const int place = Test_Files::place_of_file(found.kind, found.newest_slot, file);
    // over Modbus TCP the reader tells what it does with each record
    const bool notes = source == Link_Kind::Modbus_Tcp;
    switch (Test_Info_Record::classify(verdict.data)) {
    case Test_Info_Record::Kind::Empty:
        if (notes)
            qDebug().noquote() << "Идем дальше";
        break;
    case Test_Info_Record::Kind::Zero_Point:
        if (notes)
            qDebug().noquote() << "Идем дальше";
        // Zero points are kept only for short tests, and only for a file that has a place.
        if (found.kind == Test_Files::Kind::Short && place >= 0)
            found.zero_points[size_t(place)].append(Test_Info_Record::decode(verdict.data, false));
        break;
    case Test_Info_Record::Kind::Summary: {
        if (notes)
            qDebug().noquote() << "Записываем в структуру";
        Test_Summary summary;
        summary.file = file;
        summary.place = place;
        summary.record = Test_Info_Record::decode(verdict.data, true);
        qDebug().noquote() << "Считано из файла:" << file;
        found.summaries.append(summary);
        if (found.kind == Test_Files::Kind::Short && place >= 0) {
            Test_Info_Record copy = summary.record;
            // The copy closes the place's zero-point list; its rated capacity is cleared because
            // point records carry none.
            copy.rated_capacity = 0;
            found.zero_points[size_t(place)].append(copy);
        }
        // A summary ends this file at once; its remaining groups are not requested.
        file_without_summary = false;
        next_file();
        return;
    }
    }
    // Example: record 320 moves on to 336; after 336 the file has no more groups and is left
    // without a summary.
    if (record < Test_Files::last_group_record) {
        record += Test_Files::records_per_group;
        steps->step_after(step_gap_ms);
        return;
    }
    file_without_summary = true;
    next_file();
}

void Test_Summary_Read::next_file()
{
    // After the last file in the order the read ends Done.
    if (file_index + 1 >= files.size()) {
        end(End::Done);
        return;
    }
    ++file_index;
    record = 0;
    steps->step_after(step_gap_ms);
}

void Test_Summary_Read::end(End how)
{
    steps->finish();
    const bool done = how == End::Done;
    const bool standard = found.kind == Test_Files::Kind::Standard;
    // the last file's records were all read through
    const bool read_through = done && file_without_summary;
    const int count = found.summaries.size();
    // a short tests read ends with its zero points, which nothing shows
    if (done && !standard) {
        if (read_through && source == Link_Kind::Modbus_Tcp)
            qDebug().noquote() << "Все прочитано";
        for (const QString &line : Zero_Point_Dump::lines(found))
            qDebug().noquote() << line;
    }
    // On Failed or Cancelled the partial list is replaced by an empty one with the same kind,
    // source and slot, so result() shows nothing of the partial read.
    if (how != End::Done) {
        const Test_Files::Kind kind = found.kind;
        const int slot = found.newest_slot;
        found = Test_Summary_List();
        found.kind = kind;
        found.source = source;
        found.newest_slot = slot;
    }
    // finished() comes after finish(), so running() is already false and a listener may start
    // another read from its slot.
    emit finished(how);
    // after the window has shown the standard tests
    if (read_through && standard) {
        if (source == Link_Kind::Modbus_Tcp)
            qDebug().noquote() << "Все прочитано";
        else
            qDebug().noquote() << "(2)Количество структур:" << count;
    }
}
