/*
 * Turns a walk of the extended journal table into rows. Journal lines are sorted into the four
 * known columns by their base name and tracked by Snmp_Table_Shape; a row then takes its cell from
 * each column only when that column's line at the same position has the matching index. The mode
 * and event values become texts through kind_text and event_text, which share the mode number. The
 * Number column gives the row count, capped at max_rows.
 */
#include "snmp/Snmp_Journal_Decoder.h"

#include "link/Event_Mask_Table.h"
#include "snmp/Snmp_Output.h"
#include "snmp/Snmp_Poll_Decoder.h"
#include "snmp/Snmp_Table_Shape.h"

#include <QHash>

#include <algorithm>

namespace {

enum Column { Number, Time, Mode, Event, Column_Count };

const QString column_names[Column_Count] = {
    QStringLiteral("psExtJournalNumber"), QStringLiteral("psExtJournalTime"),
    QStringLiteral("psExtJournalMode"), QStringLiteral("psExtJournalEvent")};

int column_of(const QString &base)
{
    for (int c = 0; c < Column_Count; ++c)
        if (base == column_names[c])
            return c;
    return -1;
}

// the texts of the codes of the alarm-mask rows, and the journal's own codes
const QHash<QByteArray, QString> &code_texts()
{
    // Built once, on the first call. Alarm codes are paired with Event_Mask_Table rows by
    // position, up to the shorter list; the journal's own codes are added only when absent, so a
    // mask-row text wins on a clash.
    static const QHash<QByteArray, QString> texts = [] {
        QHash<QByteArray, QString> t;
        const QStringList &codes = Snmp_Poll_Decoder::snmp_known_event_codes();
        const QVector<Event_Mask_Row> &rows = Event_Mask_Table::rows();
        for (int i = 0; i < codes.size() && i < rows.size(); ++i)
            t.insert(codes.at(i).toLatin1(), rows.at(i).text);
        const std::pair<const char *, const char *> own[] = {
            {"512", "Включение КРД-7"},
            {"513", "Сохранение настроек"},
            {"514", "Установка часов"},
            {"515", "Запуск батарейного теста"},
            {"516", "Запуск выравнивающего заряда"},
            {"517", "Запуск кортокого теста АБ"},
            {"136", "Контакторы в ручном режиме"}};
        for (const auto &o : own)
            if (!t.contains(o.first))
                t.insert(o.first, QString::fromUtf8(o.second));
        return t;
    }();
    return texts;
}

bool journal_line(const Snmp_Line &line)
{
    return line.base.startsWith(QLatin1String("psExtJournal"));
}

} // namespace

QString Snmp_Journal_Decoder::kind_text(const QByteArray &value, quint16 *mode_number, bool *shown)
{
    *mode_number = 0;
    *shown = true;
    // The fixed codes 0 to 4 are tested first, so they leave the mode number at 0.
    if (value == "0")
        return QStringLiteral("Окончание события");
    if (value == "1")
        return QStringLiteral("Возникновение события");
    if (value == "2")
        return QStringLiteral("Факт события");
    if (value == "4")
        return QStringLiteral("Ошибка считывания");
    if (value == "3") {
        *shown = false;
        return QString();
    }
    bool ok = false;
    // Other values are read as a number whose bits 0 and 1 choose the kind. "6" gives "Факт
    // события" with mode number 6, "7" (both bits) is hidden, and an unparseable value gives 0 and
    // the end-of-event text.
    const quint16 m = value.toUShort(&ok);
    *mode_number = ok ? m : 0;
    const bool bit0 = *mode_number & 1, bit1 = *mode_number & 2;
    if (bit1 && bit0) {
        *shown = false;
        return QString();
    }
    if (bit1)
        return QStringLiteral("Факт события");
    return bit0 ? QStringLiteral("Возникновение события") : QStringLiteral("Окончание события");
}

QString Snmp_Journal_Decoder::event_text(const QByteArray &value, quint16 m)
{
    // A known code's text always wins over the bit decoding below.
    const auto known = code_texts().constFind(value);
    if (known != code_texts().constEnd())
        return *known;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok)
        return QString();
    // The four dotted parts come from mode bits 2–9; mode bits 10–15 with value bits 16–17 above
    // them; value bits 18–25; and value bits 26–29 with value bits 12–15 above them.
    const quint32 v = quint32(number & 0xFFFFFFFF);
    const quint32 a = (m >> 2) & 0xFF;
    const quint32 b = ((m >> 10) & 0x3F) | (((v >> 16) & 3) << 6);
    const quint32 c = (v >> 18) & 0xFF;
    const quint32 d = ((v >> 26) & 0xF) | (((v >> 12) & 0xF) << 4);
    const QString address = QStringLiteral("%1.%2.%3.%4").arg(a).arg(b).arg(c).arg(d);
    // The value's top two bits choose the text: 3 and 2 add the address, 1 is fixed, and 0 gives
    // no text.
    switch (v >> 30) {
    case 3:
        return QStringLiteral("Сохранение настроек (MB: ") + address + QLatin1Char(')');
    case 2:
        return QStringLiteral("Сохранение настроек (SNMPv3: ") + address + QLatin1Char(')');
    case 1:
        return QStringLiteral("Сброс пароля меню");
    default:
        return QString();
    }
}

Snmp_Journal Snmp_Journal_Decoder::decode(const QVector<Snmp_Line> &lines)
{
    Snmp_Journal journal;
    // Pointers into lines, used only while lines is alive within this call.
    QVector<const Snmp_Line *> columns[Column_Count];
    Snmp_Table_Shape shape(Column_Count);
    for (const Snmp_Line &line : lines) {
        // A cut line marks the shape short even when it is not a journal line.
        if (line.cut)
            shape.cut_short();
        if (!journal_line(line))
            continue;
        // an empty table is walked as its own name with "No Such Instance"; an agent without
        // the table says "No Such Object" or ends its view there
        if (line.exception == Snmp_Line::Exception::No_Such_Instance)
            journal.answered = true;
        if (line.missing())
            continue;
        journal.answered = true;
        const int c = column_of(line.base);
        // Journal columns other than the four are ignored.
        if (c >= 0) {
            columns[c].append(&line);
            shape.add(c, line.instance);
        }
    }
    journal.whole = shape.whole();
    const int entries = columns[Number].size();
    // Row count from the Number column alone, capped at max_rows; cut records that more came.
    const int n = std::min(entries, max_rows);
    journal.cut = entries > max_rows;
    journal.rows.resize(n);

    const auto matching = [&columns](int c, int i) -> const Snmp_Line * {
        if (i >= columns[c].size())
            return nullptr;
        const Snmp_Line *line = columns[c].at(i);
        // Row 0 takes "…Time.1" only. If the first Time line is "…Time.2" (a gap), row 0's time
        // stays empty, and so does that of every later row fed from the shifted list.
        return line->index(0) == i + 1 && line->instance.indexOf(QLatin1Char('.')) < 0 ? line
                                                                                      : nullptr;
    };
    for (int i = 0; i < n; ++i) {
        Snmp_Journal_Row &row = journal.rows[i];
        if (matching(Number, i))
            row.number = QString::number(i + 1);
        if (const Snmp_Line *time = matching(Time, i))
            row.time = Snmp_Output::snmp_date_string(QString::fromLatin1(time->octets()));
        // Stays 0 when the mode cell is missing, so event_text then decodes with mode bits of 0.
        quint16 mode_number = 0;
        if (const Snmp_Line *mode = matching(Mode, i))
            row.kind = kind_text(mode->value, &mode_number, &row.shown);
        if (const Snmp_Line *event = matching(Event, i))
            row.event = event_text(event->value, mode_number);
    }
    return journal;
}

Snmp_Journal Snmp_Journal_Decoder::decode_output(const QByteArray &output)
{
    return decode(Snmp_Output::parse(output));
}
