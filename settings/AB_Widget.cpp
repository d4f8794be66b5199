/*
 * Builds the battery settings tab and carries its values between a settings file image, the
 * editors and the controller. fill decodes each image field into an editor and records in an
 * As_Read both the shown value and the stored raw one; each *_value getter hands its record the
 * editor's current state and the raw value re-encoded from it. write_to_settings copies all of
 * them into a Device_Settings, while append_snmp_write_requests queues sets only for enabled
 * editors that differ from the image. Enablement follows the group count, the checkable boxes and
 * the SKEB/BMS exclusion, and snmp_lock, set by disable_absent, keeps the group count from undoing
 * that lock.
 */
#include "settings/AB_Widget.h"

#include "link/Device_Settings.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "settings/Form_Widgets.h"
#include "settings/SNMP_Set_Request_List.h"
#include "widgets/CustomComboBox.h"
#include "widgets/CustomDoubleSpinBox.h"
#include "widgets/CustomSpinBox.h"
#include "widgets/Accessible_Names.h"
#include "widgets/Cell_Widget_Table.h"
#include "snmp/Snmp_Settings_Decoder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>

namespace {

// Rows of the SKEB table and of the per-group words. The group count combo offers 0 to 4, so its
// index equals the count, and show_group_rows accepts 0..group_rows.
constexpr int group_rows = 4;

// Looks a field descriptor up by name in Settings_Field_Table; every read and write in this file
// names its field this way.
const Settings_Field &field(const char *name)
{
    return Settings_Field_Table::field(name);
}

// Tooltip text of a range with two decimals, e.g. 39.6 and 57.6 give "от 39.60 до 57.60".
QString from_to(double minimum, double maximum)
{
    return QStringLiteral("от %1 до %2").arg(minimum, 0, 'f', 2).arg(maximum, 0, 'f', 2);
}

// Checkable boxes start unchecked, which keeps their contents disabled until fill or the user
// checks them.
QGroupBox *group_box(const QString &title, bool checkable)
{
    QGroupBox *box = new QGroupBox(title);
    box->setFont(Form_Widgets::font());
    box->setCheckable(checkable);
    if (checkable)
        box->setChecked(false);
    return box;
}

// Encodes a spin value for the device. The helper's result is cut to its low 16 bits and read as
// unsigned, so the returned number lies in 0..65535.
qint64 scaled(double value, int scale)
{
    return qint64(quint16(SNMP_Set_Request_List::scaled(value, scale)));
}

// the code of the combo's current entry; -1 without one
qint64 code_at(const QComboBox *combo, const QVector<qint16> &codes)
{
    const int i = combo->currentIndex();
    // An index past the end of codes also yields -1, so a combo with more entries than codes never
    // reads out of range.
    return i >= 0 && i < codes.size() ? codes.at(i) : -1;
}

} // namespace

// 26 rated shunt currents in amperes. fill and shunt_value use an entry's position as its device
// code, so 15 A is code 0 and 5000 A is code 25; the order must not change.
QStringList AB_Widget::shunt_table_texts()
{
    QStringList texts;
    for (int a : {15, 20, 25, 30, 40, 45, 50, 60, 75, 90, 100, 150, 200, 250, 300, 400, 500, 600,
                  750, 1000, 1500, 2000, 2500, 3000, 4000, 5000})
        texts << QString::number(a);
    return texts;
}

AB_Widget::AB_Widget(QWidget *parent) : QWidget(parent)
{
    // Every combo keeps a parallel code vector: position i in the texts is sent as codes[i], and
    // Form_Widgets::index_of turns a stored code back into a position.
    shunt_texts = shunt_table_texts();
    for (int i = 0; i < shunt_texts.size(); ++i)
        shunt_codes << qint16(i);
    // Block sizes of 1, 3 and 6 elements are coded 0, 1 and 2, not by their own number.
    block_texts = QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6")};
    block_codes = {0, 1, 2};
    // Channels shown as 1..8 are coded 0..7, which fills the three low bits of a group word.
    for (int i = 0; i < 8; ++i) {
        channel_texts << QString::number(i + 1);
        channel_codes << qint16(i);
    }
    // Code 0, "Нет", means no Li-Ion battery and disables the BMS count editor.
    li_ion_texts = QStringList{QStringLiteral("Нет"), QStringLiteral("ZTT"), QStringLiteral("Delta"),
                               QStringLiteral("Coslight")};
    li_ion_codes = {0, 1, 2, 3};

    group_count_combo = Form_Widgets::combo({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                             QStringLiteral("3"), QStringLiteral("4")}, 50);
    element_count_spin = Form_Widgets::spin(11, 30, QStringLiteral("От 11 до 30"));
    shunt_combo = Form_Widgets::combo(shunt_texts, 80);
    capacity_spin = Form_Widgets::spin(5, 5000, QStringLiteral("от 5 до 5000"));
    charge_current_spin = Form_Widgets::double_spin(0.10, 1.00, 2, 0.01, QStringLiteral("от 0.10 до 1.00"));
    float_voltage_spin = Form_Widgets::double_spin(0, 100, 2, 0.01);
    deep_discharge_spin = Form_Widgets::double_spin(0, 100, 2, 0.01);
    individual_shunt_check = new QCheckBox;
    individual_shunt_check->setFont(Form_Widgets::font());
    boost_group = group_box(QStringLiteral("Ускоренный заряд"), true);
    boost_voltage_spin = Form_Widgets::double_spin(0, 100, 2, 0.01);
    boost_time_spin = Form_Widgets::spin(0, 24, QStringLiteral("от 1 до 24, 0 - неограниченно"));
    // Not checkable: the equalize charge has no enable bit in battery_flags.
    equalize_group = group_box(QStringLiteral("Выравнивающий заряд"), false);
    equalize_voltage_spin = Form_Widgets::double_spin(0, 100, 2, 0.01);
    equalize_time_spin = Form_Widgets::spin(0, 24, QStringLiteral("от 1 до 24, 0 - неограниченно"));
    thermocomp_group = group_box(QStringLiteral("Термокомпенсация"), true);
    thermocomp_spin = Form_Widgets::double_spin(3.5, 5.5, 1, 0.1, QStringLiteral("от 3.5 до 5.5"));
    skeb_group = group_box(QStringLiteral("Контроль элементов АБ (СКЭБ)"), true);
    block_combo = Form_Widgets::combo(block_texts, 50);
    block_combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    deviation_up_spin = Form_Widgets::double_spin(0.05, 1.80, 2, 0.01, QStringLiteral("от 0.05 до 1.80"));
    deviation_down_spin = Form_Widgets::double_spin(0.05, 1.80, 2, 0.01, QStringLiteral("от 0.05 до 1.80"));
    bms_group = group_box(QStringLiteral("BMS"), false);
    li_ion_combo = Form_Widgets::combo(li_ion_texts);
    bms_count_spin = new CustomSpinBox;
    bms_count_spin->setFont(Form_Widgets::font());
    bms_count_spin->setRange(1, 16);
    revert_button = Form_Widgets::revert_button();

    // the address and channel editors sit in the table's cells: a table that exposes them
    skeb_table = new Cell_Widget_Table(group_rows, 3);
    skeb_table->setAccessibleName(QStringLiteral("Начальный адрес для группы"));
    skeb_table->setFont(Form_Widgets::font());
    skeb_table->verticalHeader()->hide();
    skeb_table->setHorizontalHeaderLabels({QStringLiteral("Группа АБ"), QStringLiteral("Адрес СКЭБ"),
                                           QStringLiteral("Канал")});
    skeb_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    skeb_table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: #DCDCDC;}"));
    skeb_table->horizontalHeader()->setFont(Form_Widgets::font());
    skeb_table->setMaximumHeight(122);
    // Each row gets a fixed group label, an address spin limited to 0..15 so that it fits four
    // bits of the group word, and a channel combo. The editors are also kept in vectors indexed by
    // row.
    for (int r = 0; r < group_rows; ++r) {
        skeb_table->setRowHeight(r, 20);
        QTableWidgetItem *item = new QTableWidgetItem(QStringLiteral("Группа ") + QString::number(r + 1));
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        skeb_table->setItem(r, 0, item);
        CustomSpinBox *address = Form_Widgets::spin(0, 15, QStringLiteral("от 0 до 15"), 0);
        CustomComboBox *channel = Form_Widgets::combo(channel_texts);
        skeb_table->setCellWidget(r, 1, address);
        skeb_table->setCellWidget(r, 2, channel);
        address->setAccessibleName(QStringLiteral("Адрес СКЭБ, ") + item->text());
        channel->setAccessibleName(QStringLiteral("Канал, ") + item->text());
        skeb_address_spins << address;
        skeb_channel_combos << channel;
    }
    skeb_channel_read.resize(group_rows);
    skeb_address_read.resize(group_rows);
    skeb_word_read.resize(group_rows);

    QLabel *element_label = Form_Widgets::label(QStringLiteral("2В элементов в группе, В"));
    QLabel *capacity_label = Form_Widgets::label(QStringLiteral("Емкость одной группы АБ, Ач"));
    QLabel *charge_label = Form_Widgets::label(QStringLiteral("Зарядный ток АБ, С10"));
    QLabel *float_label = Form_Widgets::label(QStringLiteral("Напряжение содержания АБ, В"));
    QLabel *deep_label = Form_Widgets::label(QStringLiteral("Напряжение глубокого разряда, В"));
    QLabel *shunt_label = Form_Widgets::label(QStringLiteral("Номинальный ток шунта АБ, А"));
    QLabel *individual_label = Form_Widgets::label(QStringLiteral("Индивидуальный шунт групп АБ"));

    QGridLayout *left = new QGridLayout;
    left->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    left->addWidget(Form_Widgets::label(QStringLiteral("Количество групп АБ")), 0, 0);
    left->addWidget(group_count_combo, 0, 1);
    left->addWidget(element_label, 1, 0);
    left->addWidget(element_count_spin, 1, 1);
    left->addWidget(capacity_label, 2, 0);
    left->addWidget(capacity_spin, 2, 1);
    left->addWidget(charge_label, 3, 0);
    left->addWidget(charge_current_spin, 3, 1);
    left->addWidget(float_label, 4, 0);
    left->addWidget(float_voltage_spin, 4, 1);
    left->addWidget(deep_label, 5, 0);
    left->addWidget(deep_discharge_spin, 5, 1);
    left->addWidget(equalize_group, 6, 0, 1, 2);

    QGridLayout *right = new QGridLayout;
    right->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    right->addWidget(shunt_label, 0, 0);
    right->addWidget(shunt_combo, 0, 1);
    right->addWidget(individual_label, 1, 0);
    right->addWidget(individual_shunt_check, 1, 1);
    right->addWidget(thermocomp_group, 2, 0, 1, 2);
    right->addWidget(boost_group, 3, 0, 1, 2);

    boost_time_label = Form_Widgets::label(QStringLiteral("Максимальная длительность, ч"));
    QGridLayout *boost_grid = new QGridLayout(boost_group);
    boost_grid->addWidget(Form_Widgets::label(QStringLiteral("Напряжение, В")), 0, 0);
    boost_grid->addWidget(boost_voltage_spin, 0, 1);
    boost_grid->addWidget(boost_time_label, 1, 0);
    boost_grid->addWidget(boost_time_spin, 1, 1);
    QGridLayout *equalize_grid = new QGridLayout(equalize_group);
    equalize_grid->addWidget(Form_Widgets::label(QStringLiteral("Напряжение, В")), 0, 0);
    equalize_grid->addWidget(equalize_voltage_spin, 0, 1);
    equalize_grid->addWidget(Form_Widgets::label(QStringLiteral("Максимальная длительность, ч")), 1, 0);
    equalize_grid->addWidget(equalize_time_spin, 1, 1);
    QGridLayout *thermocomp_grid = new QGridLayout(thermocomp_group);
    thermocomp_grid->addWidget(Form_Widgets::label(QStringLiteral("Коэффициент, мВ/эл/С")), 0, 0);
    thermocomp_grid->addWidget(thermocomp_spin, 0, 1);

    QGridLayout *skeb_grid = new QGridLayout(skeb_group);
    skeb_grid->setAlignment(Qt::AlignLeft);
    QLabel *block_label = Form_Widgets::label(QStringLiteral("2В элементов в блоке"));
    block_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    skeb_grid->addWidget(block_label, 0, 0);
    skeb_grid->addWidget(block_combo, 0, 1);
    skeb_grid->addWidget(Form_Widgets::plain_label(QStringLiteral("Допустимые отклонения напряжения:")), 1, 0);
    skeb_grid->addWidget(Form_Widgets::label(QStringLiteral("Вверх, В")), 2, 0);
    skeb_grid->addWidget(deviation_up_spin, 2, 1);
    skeb_grid->addWidget(Form_Widgets::label(QStringLiteral("Вниз, В")), 3, 0);
    skeb_grid->addWidget(deviation_down_spin, 3, 1);
    QLabel *table_label = Form_Widgets::plain_label(QStringLiteral("Начальный адрес для группы"));
    table_label->setAlignment(Qt::AlignCenter);
    skeb_grid->addWidget(table_label, 0, 2);
    skeb_grid->addWidget(skeb_table, 1, 2, 3, 1);

    QGridLayout *bms_grid = new QGridLayout(bms_group);
    bms_grid->addWidget(Form_Widgets::plain_label(QStringLiteral("Li-Ion АБ")), 0, 0);
    bms_grid->addWidget(li_ion_combo, 0, 1);
    bms_grid->addWidget(Form_Widgets::plain_label(QStringLiteral("Количество BMS")), 1, 0);
    bms_grid->addWidget(bms_count_spin, 1, 1);

    QWidget *content = new QWidget;
    QGridLayout *main_grid = new QGridLayout(content);
    main_grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    main_grid->addLayout(left, 0, 0);
    main_grid->addItem(Form_Widgets::spacer(), 0, 1);
    main_grid->addLayout(right, 0, 2);
    main_grid->addItem(Form_Widgets::spacer(), 0, 3);
    main_grid->addWidget(skeb_group, 1, 0, 1, 3);
    main_grid->addWidget(bms_group, 2, 0);
    main_grid->addWidget(Form_Widgets::line(), 3, 0, 1, 3);
    main_grid->addWidget(revert_button, 4, 0);
    QScrollArea *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    QGridLayout *tab_grid = new QGridLayout(this);
    tab_grid->addWidget(scroll, 0, 0);

    // Editors that only make sense with at least one battery group; show_group_rows disables all
    // of them when the count is 0. The BMS box is left out because it also depends on SKEB.
    group_dependent = {element_label, element_count_spin, shunt_label, shunt_combo, capacity_label,
                       capacity_spin, charge_label, charge_current_spin, float_label, float_voltage_spin,
                       deep_label, deep_discharge_spin, individual_label, individual_shunt_check,
                       boost_group, boost_time_label, equalize_group, thermocomp_group, skeb_group};

    // Called directly before any connection exists, so the voltage ranges match the starting
    // element count without the edit signals marking the tab as changed.
    two_v_elem_count_change_slot(element_count_spin->value());

    connect(element_count_spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &AB_Widget::two_v_elem_count_change_slot);
    connect(group_count_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AB_Widget::show_hide_groups_ab);
    // Any edit of any editor, including a value set by fill, enables the revert button. The
    // checkable boxes report only through clicked, which Qt emits on a user click and not on
    // setChecked.
    for (QComboBox *combo : {static_cast<QComboBox *>(group_count_combo), static_cast<QComboBox *>(shunt_combo),
                             static_cast<QComboBox *>(block_combo), static_cast<QComboBox *>(li_ion_combo)})
        connect(combo, &QComboBox::currentTextChanged, this, &AB_Widget::activate_reset_btn_slot);
    for (QComboBox *combo : qAsConst(skeb_channel_combos))
        connect(combo, &QComboBox::currentTextChanged, this, &AB_Widget::activate_reset_btn_slot);
    QVector<QSpinBox *> spins{element_count_spin, capacity_spin, boost_time_spin, equalize_time_spin,
                              bms_count_spin};
    for (QSpinBox *s : qAsConst(skeb_address_spins))
        spins << s;
    for (QSpinBox *s : qAsConst(spins))
        connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, &AB_Widget::activate_reset_btn_slot);
    for (QDoubleSpinBox *s : {static_cast<QDoubleSpinBox *>(charge_current_spin),
                              static_cast<QDoubleSpinBox *>(float_voltage_spin),
                              static_cast<QDoubleSpinBox *>(deep_discharge_spin),
                              static_cast<QDoubleSpinBox *>(boost_voltage_spin),
                              static_cast<QDoubleSpinBox *>(equalize_voltage_spin),
                              static_cast<QDoubleSpinBox *>(thermocomp_spin),
                              static_cast<QDoubleSpinBox *>(deviation_up_spin),
                              static_cast<QDoubleSpinBox *>(deviation_down_spin)})
        connect(s, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &AB_Widget::activate_reset_btn_slot);
    connect(individual_shunt_check, &QCheckBox::stateChanged, this, &AB_Widget::activate_reset_btn_slot);
    for (QGroupBox *box : {boost_group, thermocomp_group, skeb_group})
        connect(box, &QGroupBox::clicked, this, &AB_Widget::activate_reset_btn_slot);
    connect(li_ion_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AB_Widget::li_ion_battery_combo_change);
    // SKEB and BMS exclude each other. This reacts only to a user click, so fill calls
    // skeb_enabled_slot itself.
    connect(skeb_group, &QGroupBox::clicked, this, &AB_Widget::skeb_enabled_slot);

    // Applies the starting Li-Ion choice and group count once, since no change signal has fired
    // for them yet.
    li_ion_battery_combo_change(li_ion_combo->currentIndex());
    if (!snmp_lock)
        show_group_rows(group_count_combo->currentIndex());
    Accessible_Names::name_by_labels(this);
}

AB_Widget::~AB_Widget() = default;

void AB_Widget::activate_reset_btn_slot()
{
    revert_button->setEnabled(true);
}

// Device voltage limits are per 2 V element, so each range is the per-element bound times n. For n
// = 24, float voltage becomes 39.60..57.60 V, boost and equalize 55.20..57.60 V, and deep
// discharge 40.80..52.08 V. Setting a range also clamps the spin's value into it.
void AB_Widget::two_v_elem_count_change_slot(int n)
{
    const double count = n;
    const struct
    {
        CustomDoubleSpinBox *spin;
        double low, high;
    } ranges[] = {{float_voltage_spin, 1.65, 2.4},
                  {boost_voltage_spin, 2.3, 2.4},
                  {equalize_voltage_spin, 2.3, 2.4},
                  {deep_discharge_spin, 1.7, 2.17}};
    for (const auto &r : ranges) {
        r.spin->setRange(r.low * count, r.high * count);
        // The tooltip reads the limits back from the spin rather than using the products, so it
        // shows what the spin actually accepts.
        r.spin->setToolTip(from_to(r.spin->minimum(), r.spin->maximum()));
    }
}

void AB_Widget::show_hide_groups_ab(int index)
{
    // While snmp_lock is set, the group count must not re-enable editors that disable_absent
    // turned off.
    if (snmp_lock)
        return;
    show_group_rows(index);
}

void AB_Widget::show_group_rows(int n)
{
    // Only 0..group_rows is acted on. Index -1 of a blank combo, or the 5 that fill passes for a
    // stored count above 4, leaves rows and enablement as they were.
    if (n < 0 || n > group_rows)
        return;
    // Rows at or past n are hidden, e.g. n = 2 shows groups 1 and 2 only.
    for (int r = 0; r < group_rows; ++r)
        skeb_table->setRowHidden(r, r >= n);
    const bool on = n > 0;
    for (QWidget *w : qAsConst(group_dependent))
        w->setEnabled(on);
    // With no groups BMS is off. With groups it is turned on only when SKEB is unchecked, and
    // otherwise left as it is.
    if (!on)
        bms_group->setEnabled(false);
    else if (!skeb_group->isChecked())
        bms_group->setEnabled(true);
}

void AB_Widget::li_ion_battery_combo_change(int index)
{
    // Only code 0, "Нет", disables the count; any other index, including -1, enables it.
    bms_count_spin->setEnabled(index != 0);
}

void AB_Widget::skeb_enabled_slot(bool checked)
{
    // Switching SKEB on resets the Li-Ion choice to "Нет" and disables the whole BMS box.
    if (checked) {
        li_ion_combo->setCurrentIndex(0);
        bms_group->setEnabled(false);
    } else {
        bms_group->setEnabled(true);
    }
}

// Fills every As_Read record that the *_value getters and group_word_value read. A value an editor
// cannot show is still remembered raw next to what the editor shows.
void AB_Widget::fill(const Settings_File_Image &image)
{
    const qint64 groups = image.value(field("battery_group_count"));
    // A stored count above 4 leaves the combo blank (index -1); the raw count is still remembered
    // for group_count_value.
    group_count_combo->setCurrentIndex(groups <= 4 ? int(groups) : -1);
    group_count_read.remember(group_count_combo->currentIndex(), groups);
    // Called explicitly because setCurrentIndex emits nothing when the index is already the read
    // one. Capping at 5 keeps the int cast in range, and show_group_rows ignores 5.
    show_hide_groups_ab(int(qMin<qint64>(groups, 5)));

    const qint64 elements = image.value(field("elements_per_group"));
    // Set before any voltage: the value change re-runs two_v_elem_count_change_slot, so the
    // voltage ranges already fit this element count when fill_scaled sets them, and a read voltage
    // is not clamped to the old range. The spin clamps to 11..30, e.g. a stored 40 shows 30 while
    // 40 is remembered.
    element_count_spin->setValue(int(qMin<qint64>(elements, 1000)));
    element_count_read.remember(element_count_spin->value(), elements);

    const qint64 shunt = image.value(field("battery_shunt"));
    shunt_combo->setCurrentIndex(Form_Widgets::index_of(shunt_codes, shunt));
    shunt_read.remember(shunt_combo->currentIndex(), shunt);

    const qint64 capacity = image.value(field("group_capacity"));
    capacity_spin->setValue(int(capacity));
    capacity_read.remember(capacity_spin->value(), capacity);

    // Shows the stored integer divided by the field's scale, e.g. 5400 with scale 100 as 54.00,
    // and remembers both values.
    const auto fill_scaled = [&image](CustomDoubleSpinBox *spin, As_Read<double> &read, const char *name) {
        const qint64 stored = image.value(field(name));
        spin->setValue(double(stored) / field(name).scale);
        read.remember(spin->value(), stored);
    };
    fill_scaled(charge_current_spin, charge_current_read, "charge_current_limit");
    fill_scaled(float_voltage_spin, float_voltage_read, "float_voltage");
    fill_scaled(deep_discharge_spin, deep_discharge_read, "critical_low_voltage");

    const qint64 flags = image.value(field("battery_flags"));
    // Bit 3 has no editor; it is kept as read so that flags_value writes it back unchanged. Bits
    // 0, 1, 2 and 4 drive the shunt check, boost, thermocompensation and SKEB boxes.
    battery_fuse_flag = (flags >> 3) & 1;
    individual_shunt_check->setChecked(flags & 1);
    boost_group->setChecked(flags & 2);

    fill_scaled(boost_voltage_spin, boost_voltage_read, "boost_voltage");
    const qint64 boost_time = image.value(field("boost_charge_time"));
    boost_time_spin->setValue(int(boost_time));
    boost_time_read.remember(boost_time_spin->value(), boost_time);
    fill_scaled(equalize_voltage_spin, equalize_voltage_read, "equalize_voltage");
    const qint64 equalize_time = image.value(field("equalize_time"));
    equalize_time_spin->setValue(int(equalize_time));
    equalize_time_read.remember(equalize_time_spin->value(), equalize_time);

    thermocomp_group->setChecked(flags & 4);
    fill_scaled(thermocomp_spin, thermocomp_read, "thermocompensation_coefficient");

    // setChecked does not emit clicked, so the SKEB/BMS rule is applied by calling the slot, and
    // other parts are told through cell_monitoring_filled.
    const bool cell_monitor = flags & 16;
    skeb_group->setChecked(cell_monitor);
    skeb_enabled_slot(cell_monitor);
    emit cell_monitoring_filled(cell_monitor);

    const qint64 block = image.value(field("elements_per_block"));
    block_combo->setCurrentIndex(Form_Widgets::index_of(block_codes, block));
    block_read.remember(block_combo->currentIndex(), block);

    fill_scaled(deviation_up_spin, deviation_up_read, "max_block_voltage_above_avg");
    fill_scaled(deviation_down_spin, deviation_down_read, "max_block_voltage_below_avg");

    // Each group word packs the channel code in bits 0..2 and the SKEB address in bits 3..6; e.g.
    // word 43 gives channel code 3, shown as "4", and address 5. The whole word is remembered too,
    // so bits above 6 survive when neither part is edited.
    for (int r = 0; r < group_rows; ++r) {
        const qint64 word = image.value(field("cell_monitor_group_words"), r);
        skeb_address_spins[r]->setValue(int((word >> 3) & 0xF));
        skeb_channel_combos[r]->setCurrentIndex(Form_Widgets::index_of(channel_codes, word & 7));
        skeb_address_read[r].remember(skeb_address_spins[r]->value(), (word >> 3) & 0xF);
        skeb_channel_read[r].remember(skeb_channel_combos[r]->currentIndex(), word & 7);
        skeb_word_read[r].remember(0, word);
    }

    // Read after the SKEB slot above, so the file's Li-Ion type replaces the "Нет" that switching
    // SKEB on selects.
    const qint64 li_ion = image.value(field("bms_type"));
    li_ion_combo->setCurrentIndex(Form_Widgets::index_of(li_ion_codes, li_ion));
    li_ion_read.remember(li_ion_combo->currentIndex(), li_ion);
    const qint64 bms = image.value(field("bms_count"));
    bms_count_spin->setValue(int(bms));
    bms_count_read.remember(bms_count_spin->value(), bms);
    // A stored type 0 becomes index 0 and disables the BMS count; any positive type becomes 1 and
    // enables it.
    li_ion_battery_combo_change(int(qMin<qint64>(li_ion, 1)));
}

// A blank combo (index -1, a count above 4 in the file) hands back the remembered raw count
// instead of -1.
qint64 AB_Widget::group_count_value() const
{
    const int i = group_count_combo->currentIndex();
    return group_count_read.value(i, i < 0 ? group_count_read.stored() : i);
}

// Count-like values go out as the spin shows them, with no scaling.
qint64 AB_Widget::element_count_value() const
{
    return element_count_read.value(element_count_spin->value(), element_count_spin->value());
}

// A shunt position with no code falls back to the raw value read, never -1.
qint64 AB_Widget::shunt_value() const
{
    const qint64 code = code_at(shunt_combo, shunt_codes);
    return shunt_read.value(shunt_combo->currentIndex(), code < 0 ? shunt_read.stored() : code);
}

qint64 AB_Widget::capacity_value() const
{
    return capacity_read.value(capacity_spin->value(), capacity_spin->value());
}

// Voltages and currents are sent in hundredths, e.g. 0.25 C10 becomes 25 and 54.00 V becomes 5400,
// cut to 16 bits by scaled.
qint64 AB_Widget::charge_current_value() const
{
    return charge_current_read.value(charge_current_spin->value(), scaled(charge_current_spin->value(), 100));
}

qint64 AB_Widget::float_voltage_value() const
{
    return float_voltage_read.value(float_voltage_spin->value(), scaled(float_voltage_spin->value(), 100));
}

qint64 AB_Widget::deep_discharge_value() const
{
    return deep_discharge_read.value(deep_discharge_spin->value(), scaled(deep_discharge_spin->value(), 100));
}

qint64 AB_Widget::boost_voltage_value() const
{
    return boost_voltage_read.value(boost_voltage_spin->value(), scaled(boost_voltage_spin->value(), 100));
}

qint64 AB_Widget::boost_time_value() const
{
    return boost_time_read.value(boost_time_spin->value(), boost_time_spin->value());
}

qint64 AB_Widget::equalize_voltage_value() const
{
    return equalize_voltage_read.value(equalize_voltage_spin->value(),
                                       scaled(equalize_voltage_spin->value(), 100));
}

qint64 AB_Widget::equalize_time_value() const
{
    return equalize_time_read.value(equalize_time_spin->value(), equalize_time_spin->value());
}

// Thermocompensation is sent in tenths: 4.5 mV/el/C becomes 45.
qint64 AB_Widget::thermocomp_value() const
{
    return thermocomp_read.value(thermocomp_spin->value(), scaled(thermocomp_spin->value(), 10));
}

// Sends the block code (0, 1 or 2), not the element count; no entry falls back to the raw value
// read.
qint64 AB_Widget::block_value() const
{
    const qint64 code = code_at(block_combo, block_codes);
    return block_read.value(block_combo->currentIndex(), code < 0 ? block_read.stored() : code);
}

qint64 AB_Widget::deviation_up_value() const
{
    return deviation_up_read.value(deviation_up_spin->value(), scaled(deviation_up_spin->value(), 100));
}

qint64 AB_Widget::deviation_down_value() const
{
    return deviation_down_read.value(deviation_down_spin->value(), scaled(deviation_down_spin->value(), 100));
}

qint64 AB_Widget::li_ion_value() const
{
    const qint64 code = code_at(li_ion_combo, li_ion_codes);
    return li_ion_read.value(li_ion_combo->currentIndex(), code < 0 ? li_ion_read.stored() : code);
}

qint64 AB_Widget::bms_count_value() const
{
    return bms_count_read.value(bms_count_spin->value(), bms_count_spin->value());
}

// Rebuilds battery_flags with the bit layout that fill decodes; bits above 4 are always 0. E.g.
// individual shunt and SKEB checked, with the read fuse bit set, give 1 | 8 | 16 = 25.
quint16 AB_Widget::flags_value() const
{
    quint16 flags = 0;
    if (individual_shunt_check->isChecked())
        flags |= 1;
    if (boost_group->isChecked())
        flags |= 2;
    if (thermocomp_group->isChecked())
        flags |= 4;
    if (battery_fuse_flag & 1)
        flags |= 8;
    if (skeb_group->isChecked())
        flags |= 16;
    return flags;
}

// Packs a row's editors into a group word from scratch: channel code in bits 0..2, address in bits
// 3..6. A blank channel counts as 0, so channel "3" and address 5 give 2 | 40 = 42.
quint16 AB_Widget::group_word(int row) const
{
    const qint64 channel = code_at(skeb_channel_combos.at(row), channel_codes);
    return quint16(((channel < 0 ? 0 : channel) & 7) | ((skeb_address_spins.at(row)->value() & 0xF) << 3));
}

quint16 AB_Widget::group_word_value(int row, quint16 base) const
{
    const int channel_index = skeb_channel_combos.at(row)->currentIndex();
    const bool channel_kept = skeb_channel_read.at(row).unchanged(channel_index);
    const bool address_kept = skeb_address_read.at(row).unchanged(skeb_address_spins.at(row)->value());
    if (channel_kept && address_kept)
        return quint16(skeb_word_read.at(row).stored());
    const qint64 read_word = skeb_word_read.at(row).stored();
    const qint64 code = code_at(skeb_channel_combos.at(row), channel_codes);
    // A blank channel combo also keeps the read channel rather than writing 0.
    const quint16 channel = quint16(channel_kept || code < 0 ? (read_word & 7) : code);
    const quint16 address = quint16(address_kept ? ((read_word >> 3) & 0xF)
                                                 : (skeb_address_spins.at(row)->value() & 0xF));
    return quint16((base & 0xFF80) | channel | (address << 3));
}

// Writes every field whatever the editors' enablement. Group words get base 0, so an edited row
// loses bits 7..15 while an untouched row keeps its read word.
void AB_Widget::write_to_settings(Device_Settings &settings) const
{
    settings.set_value(field("battery_group_count"), group_count_value());
    settings.set_value(field("elements_per_group"), element_count_value());
    settings.set_value(field("battery_shunt"), shunt_value());
    settings.set_value(field("group_capacity"), capacity_value());
    settings.set_value(field("charge_current_limit"), charge_current_value());
    settings.set_value(field("float_voltage"), float_voltage_value());
    settings.set_value(field("critical_low_voltage"), deep_discharge_value());
    settings.set_value(field("battery_flags"), flags_value());
    settings.set_value(field("boost_voltage"), boost_voltage_value());
    settings.set_value(field("boost_charge_time"), boost_time_value());
    settings.set_value(field("equalize_voltage"), equalize_voltage_value());
    settings.set_value(field("equalize_time"), equalize_time_value());
    settings.set_value(field("thermocompensation_coefficient"), thermocomp_value());
    settings.set_value(field("elements_per_block"), block_value());
    settings.set_value(field("max_block_voltage_above_avg"), deviation_up_value());
    settings.set_value(field("max_block_voltage_below_avg"), deviation_down_value());
    for (int r = 0; r < group_rows; ++r)
        settings.set_value(field("cell_monitor_group_words"), group_word_value(r, 0), r);
    settings.set_value(field("bms_type"), li_ion_value());
    settings.set_value(field("bms_count"), bms_count_value());
}

// Queues one SNMP set per field whose value differs from the image, comparing as 16-bit words. A
// disabled editor, including one inside an unchecked or disabled box, is skipped, so locked or
// irrelevant fields send nothing.
void AB_Widget::append_snmp_write_requests(const Settings_File_Image &image,
                                           SNMP_Set_Request_List &list) const
{
    const auto number = [&](QWidget *editor, const char *name, qint64 value, const char *object) {
        if (!editor->isEnabled())
            return;
        if (quint16(value) != quint16(image.value(field(name))))
            list.add_snmp_set_request(QString::fromLatin1(object), QString::number(quint16(value)));
    };
    const qint64 flags = image.value(field("battery_flags"));
    // Flag bits go out as separate objects with "1" or "0", each compared with its own bit of the
    // image's battery_flags; bit 3 has no object here.
    const auto bit = [&](QWidget *editor, bool on, int b, const char *object) {
        if (editor->isEnabled() && on != bool((flags >> b) & 1))
            list.add_snmp_set_request(QString::fromLatin1(object), on ? QStringLiteral("1") : QStringLiteral("0"));
    };
    number(group_count_combo, "battery_group_count", group_count_value(), "stBatteryGroupsNumber.0");
    number(element_count_spin, "elements_per_group", element_count_value(), "st2VElementsPerGroup.0");
    number(shunt_combo, "battery_shunt", shunt_value(), "stBatteryShuntVal.0");
    number(capacity_spin, "group_capacity", capacity_value(), "stGroupCapacity.0");
    number(charge_current_spin, "charge_current_limit", charge_current_value(), "stChargeCurrentLimit.0");
    number(float_voltage_spin, "float_voltage", float_voltage_value(), "stFloatVoltage.0");
    number(deep_discharge_spin, "critical_low_voltage", deep_discharge_value(), "stCriticalLowVoltage.0");
    bit(individual_shunt_check, individual_shunt_check->isChecked(), 0, "stIndBatShuntEnable.0");
    bit(boost_group, boost_group->isChecked(), 1, "stBoostEnable.0");
    bit(thermocomp_group, thermocomp_group->isChecked(), 2, "stTermocompensationEnable.0");
    bit(skeb_group, skeb_group->isChecked(), 4, "stBlockElementControl.0");
    number(boost_voltage_spin, "boost_voltage", boost_voltage_value(), "stBoostVoltage.0");
    number(boost_time_spin, "boost_charge_time", boost_time_value(), "stFastChTime.0");
    number(equalize_voltage_spin, "equalize_voltage", equalize_voltage_value(), "stEqualizeVoltage.0");
    number(equalize_time_spin, "equalize_time", equalize_time_value(), "stEqualizeTime.0");
    number(thermocomp_spin, "thermocompensation_coefficient", thermocomp_value(),
           "stTermocompensationCoefficient.0");
    number(block_combo, "elements_per_block", block_value(), "st2VElementsPerBlock.0");
    number(deviation_up_spin, "max_block_voltage_above_avg", deviation_up_value(), "stMaxBlockVoltageAboveAvg.0");
    number(deviation_down_spin, "max_block_voltage_below_avg", deviation_down_value(),
           "stMaxBlockVoltageBelowAvg.0");
    // Group words use the image's own word as base, so bits 7..15 go back as the controller holds
    // them and only real changes are sent; e.g. an edit in the second row sends one
    // stGroup2SKEBPointer.0 request.
    if (skeb_table->isEnabled()) {
        for (int r = 0; r < group_rows; ++r) {
            const quint16 stored = quint16(image.value(field("cell_monitor_group_words"), r));
            const quint16 word = group_word_value(r, stored);
            if (word != stored)
                list.add_snmp_set_request(QStringLiteral("stGroup%1SKEBPointer.0").arg(r + 1),
                                          QString::number(word));
        }
    }
    number(li_ion_combo, "bms_type", li_ion_value(), "stBMSType.0");
    number(bms_count_spin, "bms_count", bms_count_value(), "stBMSAmount.0");
}

// The editors that disable_absent locks and enable_all_controls frees; the group count, shunt and
// BMS editors are not among them.
QVector<QWidget *> AB_Widget::battery_editors() const
{
    return {element_count_spin, capacity_spin,         charge_current_spin,   float_voltage_spin,
            deep_discharge_spin, individual_shunt_check, boost_group,           boost_voltage_spin,
            boost_time_spin,     equalize_voltage_spin,  equalize_time_spin,    thermocomp_group,
            thermocomp_spin,     skeb_group,             block_combo,           deviation_up_spin,
            deviation_down_spin, skeb_table};
}

void AB_Widget::disable_absent(const Snmp_Settings_Result &found)
{
    // the battery group is absent: locked against the tab's own rules
    if (found.has(QStringLiteral("stFloatVoltage")))
        return;
    // snmp_lock keeps show_hide_groups_ab from re-enabling these when the group count changes.
    snmp_lock = true;
    for (QWidget *w : battery_editors())
        w->setEnabled(false);
}

void AB_Widget::enable_all_controls()
{
    // Enabling each editor explicitly also enables those inside unchecked boxes, which the lines
    // below undo.
    for (QWidget *w : battery_editors())
        w->setEnabled(true);
    snmp_lock = false;
    // the tab's own rules again: the unchecked boxes' editors, the group count, the BMS
    for (QGroupBox *box : {boost_group, thermocomp_group, skeb_group}) {
        // Two setChecked calls leave the state as it was but make the box re-apply it to its
        // contents; one call with the same value would change nothing. They emit toggled, not
        // clicked, so neither the revert button nor skeb_enabled_slot fires.
        const bool checked = box->isChecked();
        box->setChecked(!checked);
        box->setChecked(checked);
    }
    show_group_rows(group_count_combo->currentIndex());
    // show_group_rows leaves the BMS box alone while SKEB is checked, so the SKEB/BMS exclusion is
    // restored here.
    if (skeb_group->isChecked() && group_count_combo->currentIndex() > 0)
        bms_group->setEnabled(false);
    li_ion_battery_combo_change(li_ion_combo->currentIndex());
}
