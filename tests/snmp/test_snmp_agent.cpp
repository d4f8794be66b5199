// The SNMP client end to end: the real net-snmp tools, run by the walk chain with their private
// snmp.conf, against krd7-sim's agent (snmpd with our pass_persist handler), decoded by the
// settings, poll and table codecs and compared with what the simulator's USB side serves for
// the same scenario; every security level; the secrets off the command line; an agent that is
// silent, stopped or cut short is no answer, in bounded time.

#include "link/Event_Mask_Table.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "link/Settings_Read_Image.h"
#include "parameters/General_Information_Record.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Poll_Block_Table.h"
#include "snmp/Snmp_Output.h"
#include "snmp/Snmp_Poll_Decoder.h"
#include "snmp/Snmp_Settings_Decoder.h"
#include "snmp/Snmp_Table_Decoder.h"
#include "snmp/Snmp_Tool_Runner.h"
#include "snmp/Snmp_Walk_Chain.h"
#include "tests/snmp/Snmp_Scenario.h"
#include "support/Sim_Process.h"
#include "tests/sim/Usb_Frame_Client.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtConcurrent>
#include <QtTest>

#include <unistd.h>

namespace {

using Map = Input_Register_Map;
using Settings = Snmp_Connection_Settings;

// the scenario's test credentials
Settings credentials(const QString &kind, quint16 port)
{
    return Snmp_Scenario::access(kind, port);
}

struct Chain_Result
{
    Snmp_Chain_End end = Snmp_Chain_End::No_Answer;
    QVector<QByteArray> outputs;
    qint64 ms = -1; // from the start to the end
    bool ended = false;
};

Chain_Result run_chain(Snmp_Walk_Chain &chain, const Settings &settings,
                       const QVector<Snmp_Walk> &list, int wait_ms = 180000)
{
    QSignalSpy ended(&chain, &Snmp_Walk_Chain::ended);
    QElapsedTimer clock;
    clock.start();
    Chain_Result r;
    if (!chain.start(settings, list))
        return r;
    r.ended = ended.wait(wait_ms);
    r.ms = clock.elapsed();
    if (r.ended) {
        r.end = ended.first().at(0).value<Snmp_Chain_End>();
        r.outputs = ended.first().at(1).value<QVector<QByteArray>>();
    }
    return r;
}

// the processes this test started that run program, by their process id
QList<qint64> children_named(const QString &program)
{
    QList<qint64> found;
    const QString me = QString::number(::getpid());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLocal8Bit(stat.readAll());
        // "pid (comm) state ppid ..."
        const int close = text.lastIndexOf(QLatin1Char(')'));
        const QString comm = text.mid(text.indexOf(QLatin1Char('(')) + 1,
                                      close - text.indexOf(QLatin1Char('(')) - 1);
        const QStringList rest = text.mid(close + 2).split(QLatin1Char(' '));
        if (comm == program && rest.value(1) == me)
            found << pid;
    }
    return found;
}

QByteArray proc_file(qint64 pid, const char *name)
{
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// the code of bit b of field f of an alarm set, as the controller numbers its events
int event_code(int field, int bit)
{
    static const int base[Alarm_Bit_Set::field_count] = {0,   32,  96,  128, 160,
                                                         224, 288, 352, 384, 416};
    return base[field] + bit;
}

} // namespace

Q_DECLARE_METATYPE(Snmp_Connection_Settings)

class Test_Snmp_Agent : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void settings_read_gives_the_usb_image_data();
    void settings_read_gives_the_usb_image();
    void poll_gives_the_usb_blocks();
    void tables_and_clock_give_the_usb_blocks();
    void wrong_credentials_are_no_answer_data();
    void wrong_credentials_are_no_answer();
    void secrets_stay_off_the_command_line();
    void silent_stopped_or_cut_agent_is_no_answer_data();
    void silent_stopped_or_cut_agent_is_no_answer();
    void silence_at_the_tools_own_time_out();
    void missing_group_and_view_ending_in_the_masks();

private:
    QByteArray usb_read(int function, const Register_Block &block);
    Settings_File_Image usb_settings();

    Sim_Process sim;
    Usb_Frame_Client usb;
    quint16 port = 0;
};

void Test_Snmp_Agent::initTestCase()
{
    port = Snmp_Scenario::start_with_agent(sim);
    QVERIFY2(port != 0, qPrintable(sim.error()));
    QVERIFY(usb.connect_to(sim.usb_path()));
}

void Test_Snmp_Agent::cleanupTestCase()
{
    usb.close();
    sim.stop();
}

void Test_Snmp_Agent::init()
{
    // the rows of a group share the simulator: each starts from the scenario, no fault set
    if (sim.running())
        QVERIFY(sim.control(QStringLiteral("reset")) == QLatin1String("ok"));
}

QByteArray Test_Snmp_Agent::usb_read(int function, const Register_Block &block)
{
    QByteArray data;
    for (const Register_Block &chunk : Map::chunks(block)) {
        QByteArray pdu(1, char(function));
        pdu.append(char(chunk.start >> 8)).append(char(chunk.start & 0xFF));
        pdu.append(char(chunk.count >> 8)).append(char(chunk.count & 0xFF));
        const QByteArray reply = usb.exchange(Usb_Frame_Client::frame(pdu));
        if (reply.size() != 3 + chunk.byte_count() || reply.at(1) != char(function))
            return QByteArray();
        data += reply.mid(3);
    }
    return data;
}

Settings_File_Image Test_Snmp_Agent::usb_settings()
{
    Settings_File_Image image;
    Settings_Read_Image::decode(usb_read(3, {0x5000, 887}), image);
    return image;
}

void Test_Snmp_Agent::settings_read_gives_the_usb_image_data()
{
    QTest::addColumn<QString>("kind");
    // two groups, each on one simulator
    for (const char *kind : {"SHA AES", "MD5 DES"})
        QTest::addRow("privacy/%s", kind) << QString::fromLatin1(kind);
    for (const char *kind : {"v2c", "SHA only", "none"})
        QTest::addRow("no privacy/%s", kind) << QString::fromLatin1(kind);
}

void Test_Snmp_Agent::settings_read_gives_the_usb_image()
{
    QFETCH(QString, kind);
    const Settings_File_Image usb_image = usb_settings();
    QVERIFY(usb_image.value("float_voltage") != 0);

    Snmp_Walk_Chain chain;
    chain.guarded = true;
    const Chain_Result r =
        run_chain(chain, credentials(kind, port), Snmp_Settings_Decoder::snmp_settings_objects());
    QVERIFY(r.ended);
    QCOMPARE(r.end, Snmp_Chain_End::Answered);
    QCOMPARE(r.outputs.size(), 42);

    // decoded on top of an image that differs from the controller's in every byte: what the
    // read carries comes out as the USB read has it, what it does not carry stays as it was
    Settings_File_Image base;
    QByteArray scrambled = usb_image.bytes();
    for (char &c : scrambled)
        c = char(c ^ 0xA5);
    base.set_bytes_at(0, scrambled.size(), scrambled);
    Settings_File_Image image = base;
    const Snmp_Settings_Result result =
        QtConcurrent::run([&r, &image] {
            return Snmp_Settings_Decoder::decode_outputs(r.outputs, image);
        }).result();
    QVERIFY(!result.outdated);
    QCOMPARE(result.protocol_version, quint16(612));
    QVERIFY(!result.masks_absent);
    QVERIFY(result.has("stFloatVoltage") && result.has("stDryContactsMode")
            && result.has("psSerial"));

    // words carried in part are looked at bit by bit below
    const QStringList in_part{"cell_monitor_group_words", "battery_flags", "mains_flags",
                              "rectifier_flags", "monitoring_flags"};
    QStringList not_carried;
    for (const Settings_Field &f : Settings_Field_Table::fields()) {
        if (f.type == Settings_Field_Type::Alarm_Bit_Set || in_part.contains(f.name))
            continue;
        const QByteArray got = image.field_bytes(f);
        if (got == usb_image.field_bytes(f))
            continue;
        QVERIFY2(got == base.field_bytes(f), f.name);
        not_carried << QString::fromLatin1(f.name);
    }
    // the fields the MIB has no object for, and the secrets, which are never stored
    for (const QString &name : not_carried)
        QVERIFY2(name == QLatin1String("header") || name.startsWith(QLatin1String("reserved_"))
                     || Settings_Field_Table::find(name)->is_secret(),
                 qPrintable(name));
    // words carried in part: the bits of their objects as USB has them
    const auto bits = [&](const char *field, quint16 mask) {
        return std::make_pair(image.value(field) & mask, usb_image.value(field) & mask);
    };
    QCOMPARE(bits("battery_flags", 0x1F).first, bits("battery_flags", 0x1F).second);
    QCOMPARE(bits("mains_flags", 0x7).first, bits("mains_flags", 0x7).second);
    QCOMPARE(bits("rectifier_flags", 0xFFF).first, bits("rectifier_flags", 0xFFF).second);
    QCOMPARE(bits("monitoring_flags", 0x3F80).first, bits("monitoring_flags", 0x3F80).second);
    for (int g = 0; g < 4; ++g)
        QCOMPARE(image.value("cell_monitor_group_words", g),
                 usb_image.value("cell_monitor_group_words", g));
    for (int column = 0; column < Event_Mask_Table::column_count; ++column) {
        const QByteArray usb_set = usb_image.alarm_mask(column);
        QByteArray got = Event_Mask_Table::rows_only(image.alarm_mask(column));
        QCOMPARE(got, Event_Mask_Table::rows_only(usb_set));
    }
    // the register bytes the settings pages take from a read
    QCOMPARE(Settings_Read_Image::encode(image).size(), Settings_Layout::read_image_size);
}

void Test_Snmp_Agent::poll_gives_the_usb_blocks()
{
    Snmp_Walk_Chain chain;
    chain.guarded = true;
    QVector<Snmp_Walk> groups = Snmp_Walk::hex_walks(Snmp_Poll_Decoder::snmp_parameter_groups());
    const Chain_Result r = run_chain(chain, credentials("SHA AES", port), groups);
    QVERIFY(r.ended);
    QCOMPARE(r.end, Snmp_Chain_End::Answered);
    QCOMPARE(r.outputs.size(), 14);

    // parsed and decoded off the GUI thread
    Snmp_Live_State state;
    const Snmp_Poll_Result pass = QtConcurrent::run([&r, &state] {
                                      return Snmp_Poll_Decoder::decode_outputs(r.outputs, state);
                                  }).result();

    const QVector<Register_Block> expected{
        Map::load,          Map::external_ammeters, Map::battery,      Map::contactors,
        Map::mains,         Map::temperatures,      Map::dry_contacts, Map::cell_group(1),
        Map::cell_group(2), Map::cell_group(3),     Map::cell_group(4)};
    QCOMPARE(pass.blocks.size(), expected.size());
    for (const Snmp_Block &b : pass.blocks) {
        const Register_Block &which = Poll_Block_Table::block(b.key).block;
        QVERIFY(expected.contains(which));
        QByteArray usb_block = usb_read(4, which);
        QCOMPARE(b.data.size(), usb_block.size());
        QByteArray got = b.data;
        // the state words carry only the bits the MIB has objects for
        const auto keep_bits = [&](int r, quint16 mask) {
            for (QByteArray *d : {&got, &usb_block}) {
                (*d)[2 * r] = char(quint8((*d)[2 * r]) & (mask >> 8));
                (*d)[2 * r + 1] = char(quint8((*d)[2 * r + 1]) & (mask & 0xFF));
            }
        };
        if (which == Map::battery)
            for (int g = 1; g <= 8; ++g)
                keep_bits(4 * g + 2, 0x000F);
        if (which == Map::contactors)
            for (int k = 0; k < 4; ++k)
                keep_bits(k, 0x0007);
        QVERIFY2(got == usb_block, Poll_Block_Table::block(b.key).name);
    }

    // the versions and the battery state of the general and battery blocks
    const QByteArray general = usb_read(4, Map::general_information);
    QVERIFY(pass.has_protocol_version && pass.has_software_version && pass.has_battery_state);
    QCOMPARE(pass.protocol_version, quint16(quint8(general[2]) << 8 | quint8(general[3])));
    QCOMPARE(pass.software_version, quint16(quint8(general[4]) << 8 | quint8(general[5])));
    const QByteArray battery = usb_read(4, Map::battery);
    QCOMPARE(pass.battery_state, quint16(quint8(battery[4]) << 8 | quint8(battery[5])));
    QVERIFY(pass.has_serial_number);

    // the active events in the controller's two degrees and per relay, as the live alarm bits
    // and the settings' masks tell them over USB
    const Alarm_Bit_Set live = Alarm_Bit_Set::from_wire(usb_read(4, Map::alarms), 12);
    const Settings_File_Image masks = usb_settings();
    QStringList alarm1, alarm2;
    std::array<int, 6> relay_counts{};
    for (int f = 0; f < Alarm_Bit_Set::field_count; ++f) {
        for (int b = 0; b < 8 * Alarm_Bit_Set::width(f); ++b) {
            if (!live.bit(f, b))
                continue;
            const QString text =
                Snmp_Poll_Decoder::event_text(QByteArray::number(event_code(f, b)));
            const bool hand_mode = event_code(f, b) == 136;
            if (Alarm_Bit_Set::from_image(masks.alarm_mask(0)).bit(f, b)
                || (hand_mode && Alarm_Bit_Set::from_image(masks.alarm_mask(1)).bit(f, b)))
                alarm1 << text;
            else if (Alarm_Bit_Set::from_image(masks.alarm_mask(1)).bit(f, b))
                alarm2 << text;
            for (int k = 0; k < 6; ++k)
                relay_counts[size_t(k)] +=
                    Alarm_Bit_Set::from_image(masks.alarm_mask(2 + k)).bit(f, b);
        }
    }
    QVERIFY(pass.has_alarms);
    QVERIFY(!alarm2.isEmpty());
    QCOMPARE(QSet<QString>(pass.alarm1_texts.begin(), pass.alarm1_texts.end()),
             QSet<QString>(alarm1.begin(), alarm1.end()));
    QCOMPARE(QSet<QString>(pass.alarm2_texts.begin(), pass.alarm2_texts.end()),
             QSet<QString>(alarm2.begin(), alarm2.end()));
    QVERIFY(pass.has_relay_event_amounts);
    for (int k = 0; k < 6; ++k)
        QCOMPARE(pass.relay_event_amounts[size_t(k)], relay_counts[size_t(k)]);
}

void Test_Snmp_Agent::tables_and_clock_give_the_usb_blocks()
{
    Snmp_Walk_Chain chain;
    const Chain_Result r = run_chain(chain, credentials("v2c", port),
                                     Snmp_Walk::hex_walks({"psDzuTable", "psBMSTable", "psTime"}));
    QVERIFY(r.ended);
    QCOMPARE(r.end, Snmp_Chain_End::Answered);
    Snmp_Live_State state;
    const QVector<Snmp_Block> rectifiers =
        Snmp_Table_Decoder::rectifiers(Snmp_Output::parse(r.outputs[0]), state);
    QCOMPARE(rectifiers.size(), 2);
    QCOMPARE(rectifiers[0].data, usb_read(4, Map::rectifiers));
    QCOMPARE(rectifiers[1].data, usb_read(4, Map::rectifiers_x1700));
    const QVector<Snmp_Block> bms =
        Snmp_Table_Decoder::bms(Snmp_Output::parse(r.outputs[1]), state);
    QCOMPARE(bms.size(), 1);
    // the MIB has the cells' voltages only: their other two registers read 0
    QByteArray usb_bms = usb_read(4, Map::bms);
    for (int u = 0; u < Snmp_Table_Decoder::bms_unit_count; ++u)
        for (int c = 0; c < Snmp_Table_Decoder::bms_cell_count; ++c) {
            const int r = 1 + Snmp_Table_Decoder::bms_unit_registers * u + 13 + 3 * c;
            usb_bms.replace(2 * (r + 1), 4, QByteArray(4, '\0'));
        }
    QCOMPARE(bms[0].data, usb_bms);

    // the clock as the controller shows it: its time shifted by its time zone
    Snmp_Clock clock;
    QVERIFY(Snmp_Table_Decoder::clock(Snmp_Output::parse(r.outputs[2]), &clock));
    General_Information_Record general =
        General_Information_Record::decode(usb_read(4, Map::general_information));
    const QDateTime usb_shown =
        QDateTime::fromString(general.clock_text(qint16(usb_settings().value("time_zone_code"))),
                              QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    QVERIFY(qAbs(clock.moment.toSecsSinceEpoch()
                 - QDateTime(usb_shown.date(), usb_shown.time(), Qt::UTC).toSecsSinceEpoch())
            <= 5);
}

void Test_Snmp_Agent::wrong_credentials_are_no_answer_data()
{
    QTest::addColumn<Settings>("settings");
    Settings community = credentials("v2c", port);
    community.read_community = QStringLiteral("krd7-wrong");
    community.timeout_seconds = 1;
    community.retries = 0;
    QTest::newRow("refused/wrong community") << community;
    Settings password = credentials("SHA AES", port);
    password.auth_password = QStringLiteral("Krd7Wrong1");
    QTest::newRow("refused/wrong v3 password") << password;
    Settings user = credentials("MD5 DES", port);
    user.user_name = QStringLiteral("krd7nobody");
    QTest::newRow("refused/unknown v3 user") << user;
    Settings short_password = credentials("SHA only", port);
    short_password.auth_password = QStringLiteral("short");
    QTest::newRow("refused/v3 password under 8 characters") << short_password;
}

void Test_Snmp_Agent::wrong_credentials_are_no_answer()
{
    QFETCH(Settings, settings);
    Snmp_Walk_Chain chain;
    const Chain_Result r = run_chain(chain, settings, Snmp_Walk::hex_walks({"psCommon", "psTime"}));
    QVERIFY(r.ended);
    QCOMPARE(r.end, Snmp_Chain_End::No_Answer);
    QVERIFY(r.outputs.isEmpty());
    QVERIFY2(r.ms < 15000, qPrintable(QString::number(r.ms)));
}

void Test_Snmp_Agent::secrets_stay_off_the_command_line()
{
    // the agent falls silent, so the tool stays long enough to be looked at
    QCOMPARE(sim.control(QStringLiteral("fault snmp * silent")), QStringLiteral("ok"));
    Settings settings = credentials("SHA AES", port);
    Snmp_Walk_Chain chain;
    QSignalSpy ended(&chain, &Snmp_Walk_Chain::ended);
    QVERIFY(chain.start(settings, Snmp_Walk::hex_walks({"psCommon"})));
    QList<qint64> tools;
    QTRY_VERIFY_WITH_TIMEOUT(!(tools = children_named("snmpbulkwalk")).isEmpty(), 10000);
    QCOMPARE(tools.size(), 1);
    const qint64 pid = tools.first();

    const QByteArray cmdline = proc_file(pid, "cmdline");
    QVERIFY(cmdline.contains("ZELMOR-KRD7::psCommon"));
    for (const QString &secret :
         {settings.user_name, settings.auth_password, settings.privacy_password})
        QVERIFY2(!cmdline.contains(secret.toUtf8()), qPrintable(secret));
    QString folder;
    for (const QByteArray &entry : proc_file(pid, "environ").split('\0'))
        if (entry.startsWith("SNMPCONFPATH=/etc/snmp:"))
            folder = QString::fromLocal8Bit(entry.mid(int(qstrlen("SNMPCONFPATH=/etc/snmp:"))));
    QVERIFY(!folder.isEmpty());
    QCOMPARE(QFileInfo(folder).permissions()
                 & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther
                    | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    QFile conf(folder + QStringLiteral("/snmp.conf"));
    QVERIFY(conf.open(QIODevice::ReadOnly));
    QVERIFY(conf.readAll().contains(settings.privacy_password.toUtf8()));

    // a disconnect ends the tool at once; nothing of the run stays
    chain.stop();
    QVERIFY(!QFileInfo::exists(folder));
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/%1/cmdline").arg(pid))
                                 || proc_file(pid, "cmdline").isEmpty(),
                             10000);
    QCOMPARE(ended.count(), 0);
}

void Test_Snmp_Agent::silent_stopped_or_cut_agent_is_no_answer_data()
{
    QTest::addColumn<QString>("fault");
    // each alone: an agent held silent is not shared with a later row
    QTest::newRow("silent agent") << "snmp * silent";
    // the walk prints the first cell group, then the agent falls silent: partial, not an answer
    QTest::newRow("cut short mid-walk") << "snmp psBlockVoltage silent";
    QTest::newRow("stopped agent") << "";
}

void Test_Snmp_Agent::silent_stopped_or_cut_agent_is_no_answer()
{
    QFETCH(QString, fault);
    if (fault.isEmpty())
        QVERIFY(sim.stop());
    else
        QCOMPARE(sim.control(QStringLiteral("fault ") + fault), QStringLiteral("ok"));
    Settings settings = credentials("v2c", port);
    settings.timeout_seconds = 1;
    settings.retries = 1;
    Snmp_Walk_Chain chain;
    chain.guarded = true;
    const Chain_Result r =
        run_chain(chain, settings, Snmp_Walk::hex_walks({"psBlockTable", "psTime"}));
    QVERIFY(r.ended);
    QCOMPARE(r.end, Snmp_Chain_End::No_Answer);
    QVERIFY(r.outputs.isEmpty());
    // the tools' own bound: two requests of a second each, and the run around them
    QVERIFY2(r.ms < 12000, qPrintable(QString::number(r.ms)));
}

void Test_Snmp_Agent::silence_at_the_tools_own_time_out()
{
    // the real time-out and retries: the walk ends by itself well within the runner's limit
    QCOMPARE(sim.control(QStringLiteral("fault snmp * silent")), QStringLiteral("ok"));
    Snmp_Walk_Chain chain;
    const Chain_Result r =
        run_chain(chain, credentials("v2c", port), Snmp_Walk::hex_walks({"psTime"}), 120000);
    QVERIFY(r.ended);
    QCOMPARE(r.end, Snmp_Chain_End::No_Answer);
    QVERIFY2(r.ms < 20000 + Snmp_Tool_Runner::default_time_limit_ms,
             qPrintable(QString::number(r.ms)));
}

void Test_Snmp_Agent::missing_group_and_view_ending_in_the_masks()
{
    // the battery group gone, and the view ending inside the second alarm mask: the read still
    // ends when the walks end, with what came
    QCOMPARE(sim.control(QStringLiteral("fault snmp psBatterySettings missing")),
             QStringLiteral("ok"));
    QCOMPARE(sim.control(QStringLiteral("fault snmp a2OverloadAlarm end_view")),
             QStringLiteral("ok"));
    Snmp_Walk_Chain chain;
    const Chain_Result r = run_chain(
        chain, credentials("v2c", port),
        Snmp_Walk::hex_walks({"psCommon", "psAlarmsMasks", "psBatterySettings", "psDZUSettings"}));
    QVERIFY(r.ended);
    QCOMPARE(r.end, Snmp_Chain_End::Answered);
    Settings_File_Image image;
    const Settings_File_Image usb_image = usb_settings();
    const Snmp_Settings_Result result = Snmp_Settings_Decoder::decode_outputs(r.outputs, image);
    QVERIFY(!result.outdated);
    QVERIFY(!result.masks_absent);
    QVERIFY(!result.has("stFloatVoltage"));
    QVERIFY(!result.has("stDZUNumber"));
    QCOMPARE(image.value("float_voltage"), qint64(0));
    QCOMPARE(Event_Mask_Table::rows_only(image.alarm_mask(0)),
             Event_Mask_Table::rows_only(usb_image.alarm_mask(0)));
    QVERIFY(result.has("a2OverloadAlarm"));
    QVERIFY(!result.has("a2BatteryDischarge"));
}

QTEST_GUILESS_MAIN(Test_Snmp_Agent)
#include "test_snmp_agent.moc"
