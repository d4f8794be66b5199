/*
 * Supplies what the SNMP tests need around the simulator. It builds connection settings for each
 * security kind and enters them on the connection page. It starts the simulator with its agent on
 * a port the system picks and reads that port back over the control socket. It loads the
 * scenario's controller and turns its event file into the records the ring shows. It also
 * computes, per record, the four journal cells the SNMP log must show, so tests compare the
 * window's rows against them.
 */
#include "tests/snmp/Snmp_Scenario.h"

#include "app/SNMP_Connection_Widget.h"
#include "journal/Event_Ring.h"
#include "journal/Event_Texts.h"
#include "sim/Scenario_Loader.h"
#include "sim/Snmp_Controller_View.h"
#include "snmp/Snmp_Poll_Decoder.h"
#include "support/Sim_Process.h"

#include <QComboBox>
#include <QLineEdit>

Snmp_Connection_Settings Snmp_Scenario::access(const QString &kind, quint16 port)
{
    using Settings = Snmp_Connection_Settings;
    Settings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = QString::number(port);
    if (kind == QLatin1String("v2c")) {
        s.version = Settings::Version::V2c;
        s.read_community = QStringLiteral("krd7-read");
        s.write_community = QStringLiteral("krd7-write");
        return s;
    }
    s.version = Settings::Version::V3;
    if (kind == QLatin1String("SHA AES")) {
        s.user_name = QStringLiteral("krd7sha");
        s.auth_protocol = Settings::sha;
        s.auth_password = QStringLiteral("Krd7ShaAuth");
        s.privacy_protocol = Settings::aes;
        s.privacy_password = QStringLiteral("Krd7ShaPriv");
    } else if (kind == QLatin1String("MD5 DES")) {
        s.user_name = QStringLiteral("krd7md5");
        s.auth_protocol = Settings::md5;
        s.auth_password = QStringLiteral("Krd7Md5Auth");
        s.privacy_protocol = Settings::des;
        s.privacy_password = QStringLiteral("Krd7Md5Priv");
    } else if (kind == QLatin1String("SHA only")) {
        s.user_name = QStringLiteral("krd7auth");
        s.auth_protocol = Settings::sha;
        s.auth_password = QStringLiteral("Krd7AuthOnly");
    } else {
        s.user_name = QStringLiteral("krd7none");
    }
    return s;
}

void Snmp_Scenario::fill_connection_page(SNMP_Connection_Widget *page, const Snmp_Connection_Settings &a)
{
    // Combo index 1 is v3 and 0 v2c. The protocol values go in as combo indexes, so their
    // numbering has to follow the combos' item order.
    page->version_combo->setCurrentIndex(a.version == Snmp_Connection_Settings::Version::V3 ? 1 : 0);
    page->ip_edit->setText(a.host);
    page->port_edit->setText(a.port);
    page->user_name_edit->setText(a.user_name);
    page->auth_protocol_combo->setCurrentIndex(a.auth_protocol);
    page->privacy_protocol_combo->setCurrentIndex(a.privacy_protocol);
    page->auth_password_edit->setText(a.auth_password);
    page->privacy_password_edit->setText(a.privacy_password);
    page->read_community_edit->setText(a.read_community);
    page->write_community_edit->setText(a.write_community);
}

quint16 Snmp_Scenario::start_with_agent(Sim_Process &sim, const QStringList &faults)
{
    // The agent is started on port 0 and the port it got is read back: "ok port=16161" gives
    // 16161, the text after the 8-character prefix. A failed start or any other answer gives 0.
    if (!sim.start(faults, {}, {QStringLiteral("--snmp"), QStringLiteral("0")}))
        return 0;
    const QString answer = sim.control(QStringLiteral("snmp"));
    if (!answer.startsWith(QLatin1String("ok port=")))
        return 0;
    return quint16(answer.mid(8).toUInt());
}

bool Snmp_Scenario::Data::load()
{
    QString error;
    if (!Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &data, &error))
        return false;
    zone = Snmp_Controller_View::time_zone(data);
    QVector<Event_Record> ring;
    // Each record's words become bytes, high byte first, before Event_Record::decode.
    // shown_records then uses input register 8, which the USB test reads as the newest event, to
    // give the shown records.
    for (int k = 0; k < File_Store::event_records; ++k) {
        QVector<quint16> w;
        data.files.read(File_Store::event_file, k, File_Store::event_record_words, &w);
        QByteArray bytes;
        for (quint16 v : w)
            bytes += char(v >> 8), bytes += char(v & 0xFF);
        ring.append(Event_Record::decode(bytes));
    }
    newest_first = Event_Ring::shown_records(ring, data.input.value(8));
    return true;
}

QStringList Snmp_Scenario::journal_row(const Event_Record &r, int row, int zone, bool *shown)
{
    // The top two bits of code pick the group; kind picks the kind text.
    const quint16 group = r.code & 0xC000;
    const quint16 mode = r.kind;
    QString kind;
    *shown = true;
    // Hidden: kind 3, or any kind above 4 whose low two bits are 3 (7, 11). Kind 4 is a read
    // error. Of the rest, bit 1 gives the fact text (2, 6); otherwise bit 0 chooses onset (1, 5)
    // or end (0).
    if (mode == 3 || (mode > 4 && (mode & 3) == 3))
        *shown = false;
    else if (mode == 4)
        kind = QStringLiteral("Ошибка считывания");
    else if (mode & 2)
        kind = QStringLiteral("Факт события");
    else
        kind = mode & 1 ? QStringLiteral("Возникновение события") : QStringLiteral("Окончание события");
    QString event;
    // Codes 512 to 517 index the list, so 514 gives the third text. A code no case covers leaves
    // the event cell empty.
    if (group == 0xC000 || group == 0x8000)
        event = Event_Texts::event_text(r);   // the same address text as over USB
    else if (group == 0x4000)
        event = QStringLiteral("Сброс пароля меню");
    else if (r.code >= 512 && r.code <= 517)
        event = QStringList{"Включение КРД-7", "Сохранение настроек", "Установка часов",
                            "Запуск батарейного теста", "Запуск выравнивающего заряда",
                            "Запуск кортокого теста АБ"}.at(r.code - 512);
    else if (r.code == 136 || Snmp_Poll_Decoder::snmp_known_event_codes().contains(QString::number(r.code)))
        event = Snmp_Poll_Decoder::event_text(QByteArray::number(r.code));
    // The row number shown is 1-based, and the time is formatted for zone, cast to qint16.
    return {QString::number(row + 1), Event_Texts::time_text(r.time, qint16(zone)), kind, event};
}
