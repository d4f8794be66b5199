// The alarm texts in display order and what the alarm page lists from the live bits and masks.

#include "parameters/Alarm_Table_Content.h"
#include "parameters/Alarm_Texts.h"

#include <QSet>
#include <QtTest>

namespace {

// Builds eight mask sets with every bit of every field set, so whichever column a mask feeds lets
// every live bit through.
std::array<Alarm_Bit_Set, 8> all_masks()
{
    std::array<Alarm_Bit_Set, 8> m;
    for (Alarm_Bit_Set &s : m)
        s.fields.fill(~quint64(0));
    return m;
}

} // namespace

class Test_Alarm_Texts : public QObject
{
    Q_OBJECT
private slots:
    void three_hundred_texts_one_bit_each();
    void texts_of_bits_data();
    void texts_of_bits();
    void display_order_is_field_then_bit();
    void table_content_data();
    void table_content();
    void relay_five_and_six_have_their_own_masks();
};

// Keys each entry as field * 64 + bit. A field is a quint64 of at most 64 bits, so the key is
// unique per pair, and 300 entries giving 300 distinct keys means no two texts share a bit.
void Test_Alarm_Texts::three_hundred_texts_one_bit_each()
{
    const QVector<Alarm_Texts::Entry> &e = Alarm_Texts::entries();
    QCOMPARE(e.size(), 300);
    QSet<int> bits;
    for (const Alarm_Texts::Entry &x : e) {
        // width() times 8 is the field's bit count, so a field of 4 bytes admits bits 0 to 31
        // only.
        QVERIFY(x.bit < 8 * Alarm_Bit_Set::width(x.field));
        bits.insert(x.field * 64 + x.bit);
    }
    QCOMPARE(bits.size(), 300);
}

void Test_Alarm_Texts::texts_of_bits_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("bit");
    QTest::addColumn<QString>("text");
    QTest::newRow("controller") << 0 << 0 << "Неисправность контроллера КРД-7 (Р-7)";
    QTest::newRow("breaker 1") << 1 << 3 << "Отключен аппарат защиты нагрузки 1";
    QTest::newRow("breaker 52") << 1 << 54 << "Отключен аппарат защиты нагрузки 52";
    QTest::newRow("overload") << 1 << 56 << "Перегрузка системы";
    QTest::newRow("equalizing") << 2 << 5 << "Батарея в режиме в режиме выравнивающего заряда";
    QTest::newRow("battery breaker 4") << 2 << 10 << "Отключен аппарат защиты батареи группы 4";
    QTest::newRow("monoblock 2") << 2 << 16 << "Авария моноблока группы 2 батареи (с СКЭБ)";
    QTest::newRow("charge 5 A") << 2 << 28 << "Ток заряда меньше 5А";
    QTest::newRow("short test") << 2 << 30 << "Идет короткий тест батареи";
    QTest::newRow("hand mode") << 3 << 8 << "Контакторы в ручном режиме";
    QTest::newRow("module 1") << 4 << 0 << "Авария ДЗУ 1";
    QTest::newRow("module 65") << 5 << 0 << "Авария ДЗУ 65";
    QTest::newRow("module 180") << 6 << 51 << "Авария ДЗУ 180";
    QTest::newRow("no reserve") << 6 << 52 << "Нет резерва ДЗУ";
    QTest::newRow("lightning") << 7 << 4 << "Авария грозозащиты";
    QTest::newRow("T2 low") << 8 << 0 << "Пониженная температура датчика Т2";
    QTest::newRow("dry 16") << 9 << 15 << "Авария сухого контакта 16";
    QTest::newRow("BMS link") << 9 << 31 << "Нет связи с BMS";
}

// With exactly one bit set, texts() must return that one text and nothing more, so a text placed
// on a neighbouring bit fails here.
void Test_Alarm_Texts::texts_of_bits()
{
    QFETCH(int, field);
    QFETCH(int, bit);
    QFETCH(QString, text);
    Alarm_Bit_Set set;
    set.set_bit(field, bit);
    QCOMPARE(Alarm_Texts::texts(set), QStringList{text});
}

// Bits are set out of order, field 9 before field 0, so the result must follow field then bit
// rather than the order of the set_bit calls.
void Test_Alarm_Texts::display_order_is_field_then_bit()
{
    Alarm_Bit_Set set;
    set.fields[1] = ~quint64(0);  // every load bit, also those without a text
    set.set_bit(9, 0);
    set.set_bit(0, 0);
    set.set_bit(2, 11);            // no text
    const QStringList texts = Alarm_Texts::texts(set);
    // One text comes from field 0, 57 of field 1's 64 bits carry a text, and one comes from field
    // 9. Field 2 bit 11 adds nothing.
    QCOMPARE(texts.size(), 1 + 57 + 1);
    QCOMPARE(texts.first(), QStringLiteral("Неисправность контроллера КРД-7 (Р-7)"));
    QCOMPARE(texts.at(3), QStringLiteral("Активна термокомпенсация"));
    QCOMPARE(texts.at(4), QStringLiteral("Отключен аппарат защиты нагрузки 1"));
    // Breakers 1 to 52 sit on field 1 bits 3 to 54, so they fill indices 4 to 55 with no gap.
    // Indices 1 to 3 therefore hold the texts of field 1 bits 0 to 2.
    QCOMPARE(texts.at(55), QStringLiteral("Отключен аппарат защиты нагрузки 52"));
    QCOMPARE(texts.last(), QStringLiteral("Авария сухого контакта 1"));
}

void Test_Alarm_Texts::table_content_data()
{
    QTest::addColumn<int>("relay_count");
    QTest::addColumn<int>("relay_rows");
    QTest::addColumn<int>("relays_shown");
    // relay 4 lists three texts, relays 1 to 3 one each
    QTest::newRow("count 3") << 3 << 1 << 3;
    // Counting four relays brings in relay 4, whose three phase texts make the tallest relay
    // column 3 rows.
    QTest::newRow("count 4") << 4 << 3 << 4;
    QTest::newRow("count 0: no relay column") << 0 << 0 << 0;
    // A count of 7 gives no relay rows and -1 for relays_shown, the value this row expects when
    // the relay column's visibility is left as it was.
    QTest::newRow("count 7: none, visibility kept") << 7 << 0 << -1;
}

void Test_Alarm_Texts::table_content()
{
    QFETCH(int, relay_count);
    QFETCH(int, relay_rows);
    QFETCH(int, relays_shown);
    Alarm_Bit_Set live;
    // Field 7 bits 0 to 2 give the phase 1 to 3 alarm texts checked below.
    live.set_bit(7, 0);
    live.set_bit(7, 1);
    live.set_bit(7, 2);
    std::array<Alarm_Bit_Set, 8> masks;
    // texts[i] is built from masks[i]. Index 0 stays empty, index 1 is level 2, and indices 2 to 5
    // are relays 1 to 4. So relay 2, with mask 0x2, lists phase 2 alone, as texts[3] checks.
    masks[1].fields[7] = 0x7;   // level 2: the three phases, level 1 nothing
    masks[2].fields[7] = 0x1;
    masks[3].fields[7] = 0x2;
    masks[4].fields[7] = 0x4;
    masks[5].fields[7] = 0x7;
    const Alarm_Table_Content c = Alarm_Table_Content::build(live, masks, relay_count);
    QVERIFY(c.texts[0].isEmpty());
    QCOMPARE(c.texts[1], (QStringList{"Авария фазы 1", "Авария фазы 2", "Авария фазы 3"}));
    // alarm_rows follows the level columns: the three phase texts in texts[1] give 3.
    QCOMPARE(c.alarm_rows, 3);
    QCOMPARE(c.relay_rows, relay_rows);
    QCOMPARE(c.relays_shown, relays_shown);
    QCOMPARE(c.texts[3], QStringList{"Авария фазы 2"});

    // alarms only in relay columns: the alarm table stays empty
    std::array<Alarm_Bit_Set, 8> relays_only = masks;
    relays_only[1] = Alarm_Bit_Set();
    // Relay columns still list phases here, yet alarm_rows is 0, so relay texts never count toward
    // the alarm table.
    QCOMPARE(Alarm_Table_Content::build(live, relays_only, relay_count).alarm_rows, 0);
    // a live alarm with every mask clear is listed nowhere
    const Alarm_Table_Content none = Alarm_Table_Content::build(live, {}, relay_count);
    // {} value-initialises all eight masks, leaving every bit clear.
    for (const QStringList &column : none.texts)
        QVERIFY(column.isEmpty());
}

// Live field 9 bits 0 to 15 are dry contacts 1 to 16. masks[6] feeds relay 5 and masks[7] feeds
// relay 6, so a clear masks[7] must leave relay 6 empty instead of borrowing relay 5's mask.
void Test_Alarm_Texts::relay_five_and_six_have_their_own_masks()
{
    Alarm_Bit_Set live;
    live.fields[9] = 0xFFFF;
    std::array<Alarm_Bit_Set, 8> masks;
    masks[6].fields[9] = 0x000F;  // relay 5: dry contacts 1 to 4
    const Alarm_Table_Content c = Alarm_Table_Content::build(live, masks, 6);
    QCOMPARE(c.texts[6].size(), 4);
    QVERIFY(c.texts[7].isEmpty());
    // relay_rows is the tallest shown relay column, here relay 5's four contacts.
    QCOMPARE(c.relay_rows, 4);
    // With every mask set, relay 6 lists all sixteen live contacts. Only the low 16 bits of field
    // 9 are live.
    QCOMPARE(Alarm_Table_Content::build(live, all_masks(), 6).texts[7].size(), 16);
}

QTEST_GUILESS_MAIN(Test_Alarm_Texts)
#include "test_alarm_texts.moc"
