// The event-log walk as a codec: the four columns matched per row, the kind and event texts of
// the SNMP journal (the 299 alarm-mask codes, the journal's own codes, the settings-save
// address), hidden rows, the cap of 10,000 rows, no answer told from an empty journal, and a
// whole journal told from one cut short or with entries missing a column.

#include "link/Event_Mask_Table.h"
#include "snmp/Snmp_Journal_Decoder.h"
#include "snmp/Snmp_Output.h"
#include "snmp/Snmp_Poll_Decoder.h"

#include <QtTest>

namespace {

// Builds one line of the walk's print for an integer object, with the module prefix and the
// newline: integer("psExtJournalMode.3", 0) gives "ZELMOR-KRD7::psExtJournalMode.3 = INTEGER:
// 0\n".
QByteArray integer(const QByteArray &object, qint64 value)
{
    return "ZELMOR-KRD7::" + object + " = INTEGER: " + QByteArray::number(value) + "\n";
}

// a controller date as the walk prints it with "-O x"
QByteArray date(int k, const QByteArray &digits)
{
    // The digits go in as text bytes, so "14" prints as "31 34", followed by a trailing space. The
    // tests expect the decoder to read them as day, month, year, hours, minutes and seconds:
    // "14032025061500" becomes "14.03.2025 06:15:00".
    return "ZELMOR-KRD7::psExtJournalTime." + QByteArray::number(k) + " = Hex-STRING: "
           + digits.toHex(' ').toUpper() + " \n";
}

// one whole entry, the columns in the walk's order left to the caller
struct Entry
{
    // Used twice: as the suffix of every column's object name, and as the value printed in the
    // number column.
    int index;
    QByteArray time;
    qint64 mode;
    qint64 event;
};

// Writes the columns one after another, each one complete: every number line, then every time,
// every kind, every event. A decoder therefore has to pair lines across four separate runs instead
// of reading one entry's fields together.
QByteArray walk(const QVector<Entry> &entries)
{
    QByteArray number, time, mode, event;
    for (const Entry &e : entries) {
        number += integer("psExtJournalNumber." + QByteArray::number(e.index), e.index);
        time += date(e.index, e.time);
        mode += integer("psExtJournalMode." + QByteArray::number(e.index), e.mode);
        event += integer("psExtJournalEvent." + QByteArray::number(e.index), e.event);
    }
    return number + time + mode + event;
}

// The four printed cells in column order, so a decoded row can be compared with one QStringList.
QStringList cells(const Snmp_Journal_Row &r)
{
    return {r.number, r.time, r.kind, r.event};
}

} // namespace

// Every slot passes text, or a walk built by the helpers above, straight to Snmp_Journal_Decoder's
// static functions. No agent or tool process is involved, so the suite runs without an application
// object.
class Test_Snmp_Journal_Decoder : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void events_data();
    void events();
    void every_mask_code_gives_its_row_text();
    void rows_of_a_walk();
    void columns_matched_on_their_own();
    void answered_or_not_data();
    void answered_or_not();
    void long_journal_stops_at_the_last_row();
    void whole_or_not_data();
    void whole_or_not();
};

// Values 0 to 4 have their own texts and report mode number 0. Above 4 the expected kind follows
// the low two bits and the whole value comes back as the mode number. For example, 5 & 3 = 1 reads
// like 1, 0xA302 & 3 = 2 reads like 2, and 7 & 3 = 3 hides the row. Values that are not a 16-bit
// number read like 0.
void Test_Snmp_Journal_Decoder::kinds_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("mode_number");
    QTest::newRow("plain/0") << QByteArray("0") << "Окончание события" << true << 0;
    QTest::newRow("plain/1") << QByteArray("1") << "Возникновение события" << true << 0;
    QTest::newRow("plain/2") << QByteArray("2") << "Факт события" << true << 0;
    QTest::newRow("plain/3 hidden") << QByteArray("3") << "" << false << 0;
    QTest::newRow("plain/4 read error, no bit rule") << QByteArray("4") << "Ошибка считывания" << true << 0;
    QTest::newRow("bits/5") << QByteArray("5") << "Возникновение события" << true << 5;
    QTest::newRow("bits/6") << QByteArray("6") << "Факт события" << true << 6;
    QTest::newRow("bits/7 hidden") << QByteArray("7") << "" << false << 7;
    QTest::newRow("bits/8") << QByteArray("8") << "Окончание события" << true << 8;
    QTest::newRow("bits/settings save 0xA302") << QByteArray("41730") << "Факт события" << true << 0xA302;
    QTest::newRow("bits/no 16-bit number") << QByteArray("70000") << "Окончание события" << true << 0;
    QTest::newRow("bits/no number") << QByteArray("x") << "Окончание события" << true << 0;
}

// Both outputs start at the opposite of what is expected (0xFFFF, !shown), so the comparisons
// prove that kind_text writes them rather than leaving them untouched.
void Test_Snmp_Journal_Decoder::kinds()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, kind);
    QFETCH(bool, shown);
    QFETCH(int, mode_number);
    quint16 m = 0xFFFF;
    bool row_shown = !shown;
    QCOMPARE(Snmp_Journal_Decoder::kind_text(value, &m, &row_shown), kind);
    QCOMPARE(row_shown, shown);
    QCOMPARE(int(m), mode_number);
}

// The mode number passed to event_text is the one kind_text reports. Among the large codes, the
// top two bits pick the text: 11 gives a settings save labelled MB, 10 one labelled SNMPv3, and 01
// the menu password reset.
void Test_Snmp_Journal_Decoder::events_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("mode_number");
    QTest::addColumn<QString>("event");
    QTest::newRow("mask code/340") << QByteArray("340") << 0 << "Нет резерва ДЗУ";
    QTest::newRow("mask code/0") << QByteArray("0") << 0 << "Неисправность контроллера КРД-7 (Р-7)";
    QTest::newRow("mask code/120") << QByteArray("120") << 0 << "Ток заряда меньше 1А";
    QTest::newRow("mask code/481") << QByteArray("481") << 0 << "Нет связи с BMS";
    QTest::newRow("own code/136") << QByteArray("136") << 0 << "Контакторы в ручном режиме";
    QTest::newRow("own code/512") << QByteArray("512") << 0 << "Включение КРД-7";
    QTest::newRow("own code/513") << QByteArray("513") << 0 << "Сохранение настроек";
    QTest::newRow("own code/514") << QByteArray("514") << 0 << "Установка часов";
    QTest::newRow("own code/515") << QByteArray("515") << 0 << "Запуск батарейного теста";
    QTest::newRow("own code/516") << QByteArray("516") << 0 << "Запуск выравнивающего заряда";
    QTest::newRow("own code/517") << QByteArray("517") << 0 << "Запуск кортокого теста АБ";
    QTest::newRow("no text/107") << QByteArray("107") << 0 << "";
    QTest::newRow("no text/999") << QByteArray("999") << 0 << "";
    QTest::newRow("no text/not a number") << QByteArray("abc") << 0 << "";
    // the scenario's settings saves: kind 0xA302 with 0xD0061000, kind 0x502A with 0xA078C000
    QTest::newRow("save/MB 192.168.1.20") << QByteArray("3490058240") << 0xA302
                                         << "Сохранение настроек (MB: 192.168.1.20)";
    // 2692268032 is 0xA078C000; the next row's signed print of it is 2692268032 − 4294967296 =
    // −1602699264.
    QTest::newRow("save/SNMPv3 10.20.30.200") << QByteArray("2692268032") << 0x502A
                                              << "Сохранение настроек (SNMPv3: 10.20.30.200)";
    // a signed print of the same 32 bits reads the same
    QTest::newRow("save/SNMPv3 printed signed") << QByteArray("-1602699264") << 0x502A
                                                << "Сохранение настроек (SNMPv3: 10.20.30.200)";
    QTest::newRow("save/every bit") << QByteArray("4294967295") << 0xFFFF
                                    << "Сохранение настроек (MB: 255.255.255.255)";
    // The first address byte is (mode >> 2) & 0xFF. Here 5 >> 2 = 1; for 0xA302, the shift gives
    // 0x28C0, whose low byte 0xC0 is the 192 above.
    QTest::newRow("save/a from the mode bits 2-9 only") << QByteArray("2147483648") << 0x0005
                                                        << "Сохранение настроек (SNMPv3: 1.0.0.0)";
    // 0x40000000 and 0x7FFFFFFF both have top bits 01, so any lower bits and any mode number still
    // give the reset text.
    QTest::newRow("reset/top bits 01") << QByteArray("1073741824") << 0 << "Сброс пароля меню";
    QTest::newRow("reset/whatever the other bits") << QByteArray("2147483647") << 0x1234
                                                   << "Сброс пароля меню";
}

// The mode number is narrowed to quint16, the width event_text takes.
void Test_Snmp_Journal_Decoder::events()
{
    QFETCH(QByteArray, value);
    QFETCH(int, mode_number);
    QFETCH(QString, event);
    QCOMPARE(Snmp_Journal_Decoder::event_text(value, quint16(mode_number)), event);
}

// The poll decoder's code list and Event_Mask_Table's rows are paired by position: code i must
// give exactly the text of row i.
void Test_Snmp_Journal_Decoder::every_mask_code_gives_its_row_text()
{
    const QStringList &codes = Snmp_Poll_Decoder::snmp_known_event_codes();
    // Fixing the count makes a code added to or dropped from the list fail here, before the
    // pairing by index quietly shifts.
    QCOMPARE(codes.size(), 299);
    for (int i = 0; i < codes.size(); ++i)
        QCOMPARE(Snmp_Journal_Decoder::event_text(codes[i].toLatin1(), 0),
                 Event_Mask_Table::rows().at(i).text);
    // Codes 160 to 339 are 180 consecutive codes, one for each ДЗУ alarm.
    QCOMPARE(Snmp_Journal_Decoder::event_text("160", 0), QStringLiteral("Авария ДЗУ 1"));
    QCOMPARE(Snmp_Journal_Decoder::event_text("339", 0), QStringLiteral("Авария ДЗУ 180"));
    QCOMPARE(Snmp_Journal_Decoder::event_text("86", 0),
             QStringLiteral("Отключен аппарат защиты нагрузки 52"));
}

// The psTestStartTime line after the table belongs to another object; the decoder must skip it and
// still give exactly five rows.
void Test_Snmp_Journal_Decoder::rows_of_a_walk()
{
    const QByteArray output = walk({{1, "14032025061500", 2, 514},
                                    {2, "14032025061200", 3, 999},
                                    {3, "14032025060200", 0x502A, 0xA078C000LL},
                                    {4, "01022025030405", 7, 98},
                                    {5, "31122024235959", 1, 107}})
                              + "ZELMOR-KRD7::psTestStartTime.1 = Hex-STRING: 30 \n";
    const Snmp_Journal j = Snmp_Journal_Decoder::decode_output(output);
    QVERIFY(j.answered);
    QVERIFY(!j.cut);
    QCOMPARE(j.rows.size(), 5);
    QCOMPARE(cells(j.rows[0]), QStringList({"1", "14.03.2025 06:15:00", "Факт события", "Установка часов"}));
    QVERIFY(j.rows[0].shown);
    // a hidden kind still has its event written
    QCOMPARE(cells(j.rows[1]), QStringList({"2", "14.03.2025 06:12:00", "", ""}));
    QVERIFY(!j.rows[1].shown);
    QCOMPARE(cells(j.rows[2]), QStringList({"3", "14.03.2025 06:02:00", "Факт события",
                                            "Сохранение настроек (SNMPv3: 10.20.30.200)"}));
    // Kind 7 hides the row (7 & 3 = 3), yet code 98 still gets its text written. This differs from
    // row 2, whose code 999 has no text.
    QCOMPARE(cells(j.rows[3]), QStringList({"4", "01.02.2025 03:04:05", "", "Батарея в режиме заряда"}));
    QVERIFY(!j.rows[3].shown);
    // Code 107 has no text, so a shown row can still carry an empty event.
    QCOMPARE(cells(j.rows[4]), QStringList({"5", "31.12.2024 23:59:59", "Возникновение события", ""}));
    QVERIFY(j.rows[4].shown);
}

// Mode.3 holds 0, which alone would read "Окончание события", yet the third row's kind is expected
// empty. A line is taken only where its index agrees with the row at its own position in the
// column, not by its index alone.
void Test_Snmp_Journal_Decoder::columns_matched_on_their_own()
{
    // number indexes 1, 2, 4: the third row's number is not written; the time column lacks its
    // first line, so every time is one off and none is written; the kind of row 2 is missing
    const QByteArray output = integer("psExtJournalNumber.1", 1) + integer("psExtJournalNumber.2", 2)
                              + integer("psExtJournalNumber.4", 4) + date(2, "01012025000000")
                              + date(3, "02012025000000") + integer("psExtJournalMode.1", 1)
                              + integer("psExtJournalMode.3", 0) + integer("psExtJournalEvent.1", 34)
                              + integer("psExtJournalEvent.2", 35) + integer("psExtJournalEvent.3", 36);
    const Snmp_Journal j = Snmp_Journal_Decoder::decode_output(output);
    // The row count follows the three number lines, even though one of them carries index 4.
    QCOMPARE(j.rows.size(), 3);
    QCOMPARE(cells(j.rows[0]), QStringList({"1", "", "Возникновение события", "Активна термокомпенсация"}));
    QCOMPARE(cells(j.rows[1]), QStringList({"2", "", "", "Отключен аппарат защиты нагрузки 1"}));
    QVERIFY(!j.rows[1].shown);
    QCOMPARE(cells(j.rows[2]), QStringList({"", "", "", "Отключен аппарат защиты нагрузки 2"}));
    // entries without all four columns: a journal that is not whole
    QVERIFY(!j.whole);

    // no number column: no row at all
    QVERIFY(Snmp_Journal_Decoder::decode_output(date(1, "01012025000000")).rows.isEmpty());
}

// Only no_such_instance on the table name, or real rows, count as an answer. no_such_object, an
// end of view on the table name, or other objects alone mean the agent gave nothing.
void Test_Snmp_Journal_Decoder::answered_or_not_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("rows");
    QTest::newRow("no answer/empty output") << QByteArray() << false << 0;
    QTest::newRow("no answer/blank lines") << QByteArray("\n\n") << false << 0;
    QTest::newRow("no answer/table not on the agent")
        << QByteArray("ZELMOR-KRD7::psExtJournalTable = " + Snmp_Output::no_such_object + "\n")
        << false << 0;
    QTest::newRow("no answer/view ends before it")
        << QByteArray("ZELMOR-KRD7::psExtJournalTable = " + Snmp_Output::end_of_view + "\n")
        << false << 0;
    QTest::newRow("no answer/another object only") << integer("psTestLength.1", 3) << false << 0;
    QTest::newRow("answered/empty table")
        << QByteArray("ZELMOR-KRD7::psExtJournalTable = " + Snmp_Output::no_such_instance + "\n")
        << true << 0;
    QTest::newRow("answered/rows, then the end of the view")
        << QByteArray(walk({{1, "01012025000000", 1, 34}}) + "ZELMOR-KRD7::psExtJournalEvent.1 = "
                      + Snmp_Output::end_of_view + "\n")
        << true << 1;
}

void Test_Snmp_Journal_Decoder::answered_or_not()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, answered);
    QFETCH(int, rows);
    const Snmp_Journal j = Snmp_Journal_Decoder::decode_output(output);
    QCOMPARE(j.answered, answered);
    QCOMPARE(j.rows.size(), rows);
}

// 10003 entries overrun max_rows by three. The rows kept are the first 10000, and the last of them
// has kind 10000 % 3 = 1, "Возникновение события".
void Test_Snmp_Journal_Decoder::long_journal_stops_at_the_last_row()
{
    QVector<Entry> entries;
    for (int k = 1; k <= 10003; ++k)
        entries.append({k, "01012025000000", k % 3, 98});
    const Snmp_Journal j = Snmp_Journal_Decoder::decode_output(walk(entries));
    QVERIFY(j.answered);
    QVERIFY(j.cut);
    QCOMPARE(j.rows.size(), Snmp_Journal_Decoder::max_rows);
    QCOMPARE(cells(j.rows.last()), QStringList({"10000", "01.01.2025 00:00:00", "Возникновение события",
                                                "Батарея в режиме заряда"}));
    // Exactly max_rows entries are not cut, so cut means that rows were dropped, not that the cap
    // was reached.
    entries.resize(10000);
    const Snmp_Journal full = Snmp_Journal_Decoder::decode_output(walk(entries));
    QVERIFY(!full.cut);
    QCOMPARE(full.rows.size(), 10000);
}

// A journal is whole when every entry has all four columns and the print ends on a complete line.
// An end of view counts as whole only after the last column's last index, or when named after the
// table.
void Test_Snmp_Journal_Decoder::whole_or_not_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("whole");
    const QByteArray three = walk({{1, "01012025000000", 1, 34}, {2, "01012025000100", 0, 34},
                                   {3, "01012025000200", 2, 514}});
    // Splitting after the trailing newline leaves an empty last piece. Dropping it leaves twelve
    // lines, three per column, in the order Number, Time, Mode, Event.
    QList<QByteArray> lines = three.split('\n');
    lines.removeLast();
    // Puts back the newline after every line, the last one included, so the joined text has no cut
    // line.
    const auto joined = [](const QList<QByteArray> &l) { return l.join('\n') + '\n'; };
    const QByteArray view_end = " = " + Snmp_Output::end_of_view + "\n";

    QTest::newRow("whole/every entry with its four columns") << three << true << true;
    QTest::newRow("whole/the view ends right after the last column")
        << QByteArray(three + "ZELMOR-KRD7::psExtJournalEvent.3" + view_end) << true << true;
    QTest::newRow("whole/the view's end named after the table")
        << QByteArray(three + "ZELMOR-KRD7::psExtJournalTable" + view_end) << true << true;
    QTest::newRow("whole/empty table")
        << QByteArray("ZELMOR-KRD7::psExtJournalTable = " + Snmp_Output::no_such_instance + "\n") << true << true;
    // Dropping two bytes removes "4\n" from the last line, leaving "INTEGER: 51" without its line
    // end.
    QTest::newRow("not whole/cut inside the last value") << three.chopped(2) << true << false;
    QTest::newRow("not whole/cut after a piece of a name")
        << QByteArray(three + "ZELMOR-KRD7::psExtJou") << true << false;
    // The first 80 bytes hold the 47-byte number line and 33 bytes of the time line, which stops
    // before its hex digits.
    QTest::newRow("not whole/cut inside a time")
        << QByteArray(walk({{1, "01012025000000", 1, 34}}).left(80)) << true << false;
    // the view ends after the numbers and times: forty entries with neither kind nor event
    QTest::newRow("not whole/the view ends inside the table")
        << QByteArray(joined(lines.mid(0, 6)) + "ZELMOR-KRD7::psExtJournalTime.3" + view_end) << true << false;
    QTest::newRow("not whole/the view ends inside the last column")
        << QByteArray(joined(lines.mid(0, 11)) + "ZELMOR-KRD7::psExtJournalEvent.2" + view_end) << true << false;
    QList<QByteArray> no_mode_2 = lines;
    no_mode_2.removeAt(7);
    QTest::newRow("not whole/an entry without its kind") << joined(no_mode_2) << true << false;
    // The first nine lines are the numbers, times and kinds; all three events are absent.
    QList<QByteArray> no_events = lines.mid(0, 9);
    QTest::newRow("not whole/no event column") << joined(no_events) << true << false;
}

// Both answered and whole are checked, so a print cut short still counts as an answer.
void Test_Snmp_Journal_Decoder::whole_or_not()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, answered);
    QFETCH(bool, whole);
    const Snmp_Journal j = Snmp_Journal_Decoder::decode_output(output);
    QCOMPARE(j.answered, answered);
    QCOMPARE(j.whole, whole);
}

QTEST_APPLESS_MAIN(Test_Snmp_Journal_Decoder)
#include "test_snmp_journal_decoder.moc"
