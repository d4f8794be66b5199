/*
 * Builds the contactor settings tab and moves its values between a Settings_File_Image, a
 * Device_Settings record and SNMP set requests. fill loads the count, the control mode and each
 * contactor's voltage, time and capacity into the editors, and records what each editor shows next
 * to the stored value in an As_Read. While an editor is untouched, the *_value helpers therefore
 * return the stored value. write_to_settings writes every field, while append_snmp_write_requests
 * sends only fields whose editor is enabled and whose 16-bit value differs from the image.
 * snmp_lock is set by disable_absent and cleared by enable_all_controls; while it is set, the
 * count cannot re-enable the boxes.
 */
#include "settings/Contactors_Widget.h"

#include "link/Device_Settings.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "settings/Form_Widgets.h"
#include "settings/SNMP_Set_Request_List.h"
#include "widgets/CustomComboBox.h"
#include "widgets/CustomDoubleSpinBox.h"
#include "widgets/CustomSpinBox.h"
#include "widgets/Accessible_Names.h"
#include "widgets/Style_Sheet.h"
#include "settings/Snmp_Presence.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {

// Looks up a field descriptor by its name in Settings_Field_Table.
const Settings_Field &field(const char *name)
{
    return Settings_Field_Table::field(name);
}

// One entry per contactor, in box order. Each entry becomes the middle of the SNMP object names
// built in append_snmp_write_requests; for example, "LLVD1" gives "stLLVD1DisconnectedTime.0".
const char *const names[] = {"BLVD", "LLVD1", "LLVD2", "LLVD3"};

} // namespace

Contactors_Widget::Contactors_Widget(QWidget *parent) : QWidget(parent)
{
    count_combo = Form_Widgets::combo({QStringLiteral("-"), QStringLiteral("BLVD"), QStringLiteral("BLVD, LLVD1"),
                                       QStringLiteral("BLVD, LLVD1, LLVD2"),
                                       QStringLiteral("BLVD, LLVD1, LLVD2, LLVD3")});
    count_combo->setFont(Form_Widgets::bold_font());
    count_combo->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    // List position equals code here, so the index that the activated signal passes straight to
    // contactors_count_change_slot is also the contactor count.
    count_codes = {0, 1, 2, 3, 4};
    mode_combo = Form_Widgets::combo({QStringLiteral("Автоматический"), QStringLiteral("Ручной")});
    mode_codes = {0, 1};
    revert_button = Form_Widgets::revert_button();

    const QStringList titles{QStringLiteral("Батарейный BLVD"), QStringLiteral("Нагрузочный LLVD 1"),
                             QStringLiteral("Нагрузочный LLVD 2"), QStringLiteral("Нагрузочный LLVD 3")};
    for (int k = 0; k < contactors; ++k) {
        QGroupBox *box = new QGroupBox(titles.at(k));
        box->setFont(Form_Widgets::font());
        box->setStyleSheet(active_box_style());
        // Voltage is shown in volts with two decimals; fill divides the stored hundredths by 100.
        CustomDoubleSpinBox *voltage = Form_Widgets::double_spin(0.00, 99.99, 2, 0.01);
        CustomSpinBox *time = Form_Widgets::spin(0, 720, QStringLiteral("От 0 до 720"));
        CustomSpinBox *capacity = Form_Widgets::spin(0, 99, QStringLiteral("От 0 до 99"));
        QGridLayout *grid = new QGridLayout(box);
        grid->addWidget(Form_Widgets::label(QStringLiteral("Напряжение отключения, В")), 0, 0);
        grid->addWidget(voltage, 0, 1);
        grid->addWidget(Form_Widgets::label(QStringLiteral("Время отключения, мин")), 1, 0);
        grid->addWidget(time, 1, 1);
        grid->addWidget(Form_Widgets::label(QStringLiteral("Емкость отключения, %")), 2, 0);
        grid->addWidget(capacity, 2, 1);
        boxes << box;
        voltage_spins << voltage;
        time_spins << time;
        capacity_spins << capacity;
    }
    blvd_box = boxes.at(0);
    llvd1_box = boxes.at(1);
    llvd2_box = boxes.at(2);
    llvd3_box = boxes.at(3);
    // One As_Read per contactor, indexed like boxes, so fill and the *_value helpers can use k
    // directly.
    voltage_read.resize(contactors);
    time_read.resize(contactors);
    capacity_read.resize(contactors);

    QWidget *top = new QWidget;
    QGridLayout *top_grid = new QGridLayout(top);
    top_grid->addWidget(Form_Widgets::label(QStringLiteral("Количество контакторов")), 0, 0);
    top_grid->addWidget(count_combo, 0, 1);
    top_grid->addItem(Form_Widgets::spacer(), 0, 2);
    top_grid->addWidget(Form_Widgets::label(QStringLiteral("Режим управления контакторами")), 1, 0);
    top_grid->addWidget(mode_combo, 1, 1);

    QWidget *content = new QWidget;
    QGridLayout *grid = new QGridLayout(content);
    grid->setSpacing(40);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(top, 0, 0, 1, 2);
    grid->addWidget(blvd_box, 1, 0);
    grid->addWidget(llvd1_box, 1, 1);
    grid->addWidget(llvd2_box, 2, 0);
    grid->addWidget(llvd3_box, 2, 1);
    QGridLayout *bottom = new QGridLayout;
    bottom->setSpacing(5);
    bottom->addWidget(Form_Widgets::line(), 0, 0, 1, 2);
    bottom->addWidget(revert_button, 1, 0);
    grid->addLayout(bottom, 3, 0, 1, 2);
    QScrollArea *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    QGridLayout *tab_grid = new QGridLayout(this);
    tab_grid->addWidget(scroll, 0, 0);

    // Every box starts disabled and in the inactive style until fill applies the real count.
    contactors_count_change_slot(0);
    // activated fires only on a user's choice, so the index fill sets does not reach this slot;
    // fill calls the slot itself.
    connect(count_combo, QOverload<int>::of(&QComboBox::activated), this,
            &Contactors_Widget::contactors_count_change_slot);
    // These signals also fire when fill sets the editors, so a fill can enable the revert button
    // too.
    connect(count_combo, &QComboBox::currentTextChanged, this, &Contactors_Widget::activate_reset_btn_slot);
    connect(mode_combo, &QComboBox::currentTextChanged, this, &Contactors_Widget::activate_reset_btn_slot);
    for (int k = 0; k < contactors; ++k) {
        connect(voltage_spins.at(k), QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &Contactors_Widget::activate_reset_btn_slot);
        connect(time_spins.at(k), QOverload<int>::of(&QSpinBox::valueChanged), this,
                &Contactors_Widget::activate_reset_btn_slot);
        connect(capacity_spins.at(k), QOverload<int>::of(&QSpinBox::valueChanged), this,
                &Contactors_Widget::activate_reset_btn_slot);
    }
    Accessible_Names::name_by_labels(this);
}

Contactors_Widget::~Contactors_Widget() = default;

void Contactors_Widget::activate_reset_btn_slot()
{
    revert_button->setEnabled(true);
}

void Contactors_Widget::contactors_count_change_slot(int count)
{
    // While locked, the boxes keep the state disable_absent left them in. A count outside 0..4
    // changes nothing.
    if (snmp_lock || count < 0 || count > contactors)
        return;
    for (int k = 0; k < contactors; ++k) {
        // The first count boxes are enabled, in BLVD-first order: count 2 enables BLVD and LLVD1
        // and greys out LLVD2 and LLVD3.
        boxes.at(k)->setEnabled(k < count);
        Style_Sheet::set(boxes.at(k), k < count ? active_box_style() : inactive_box_style());
    }
}

void Contactors_Widget::on_off_widget(int group_index)
{
    // With a battery, every box gets the active style here. fill then calls
    // contactors_count_change_slot, which gives the boxes beyond the count the inactive style
    // again.
    for (QGroupBox *box : qAsConst(boxes))
        Style_Sheet::set(box, group_index != 0 ? active_box_style() : inactive_box_style());
    // Group index 0 disables the whole tab, and with it every editor's isEnabled, so
    // append_snmp_write_requests then sends nothing from this tab.
    setEnabled(group_index != 0);
}

void Contactors_Widget::fill(const Settings_File_Image &image)
{
    // Large group counts are capped at 5 before the int cast; any non-zero count enables the tab.
    on_off_widget(int(qMin<qint64>(image.value(field("battery_group_count")), 5)));
    const qint64 count = image.value(field("contactor_count"));
    count_combo->setCurrentIndex(Form_Widgets::index_of(count_codes, count));
    // Remembers whatever index the combo ended up on, together with the stored code. A code absent
    // from count_codes therefore still goes back as read while the selection stays untouched.
    count_read.remember(count_combo->currentIndex(), count);
    // A stored count of 5 or more becomes 5, and a negative one stays negative. The slot ignores
    // both, so the boxes keep their previous enabled state.
    contactors_count_change_slot(int(qMin<qint64>(count, 5)));
    const qint64 mode = image.value(field("contactor_control_mode"));
    mode_combo->setCurrentIndex(Form_Widgets::index_of(mode_codes, mode));
    mode_read.remember(mode_combo->currentIndex(), mode);
    // Other mode codes emit nothing.
    if (mode == 0 || mode == 1)
        emit hand_control_filled(mode == 1);
    for (int k = 0; k < contactors; ++k) {
        const qint64 voltage = image.value(field("contactor_disconnect_voltage"), k);
        // Stored in hundredths, so 4850 shows as 48.50 V. A value above 9999 is clamped by the
        // spin to 99.99, but remember keeps the original stored value beside it, so it goes back
        // unchanged while the spin is untouched.
        voltage_spins.at(k)->setValue(double(voltage) / 100);
        voltage_read[k].remember(voltage_spins.at(k)->value(), voltage);
        const qint64 time = image.value(field("contactor_disconnect_time"), k);
        time_spins.at(k)->setValue(int(time));
        time_read[k].remember(time_spins.at(k)->value(), time);
        const qint64 capacity = image.value(field("contactor_disconnect_capacity"), k);
        capacity_spins.at(k)->setValue(int(capacity));
        capacity_read[k].remember(capacity_spins.at(k)->value(), capacity);
    }
}

qint64 Contactors_Widget::count_value() const
{
    const int i = count_combo->currentIndex();
    // With no selection (index below 0), the edited value falls back to the stored one; otherwise
    // the list position is mapped to its code.
    return count_read.value(i, i < 0 ? count_read.stored() : count_codes.at(i));
}

qint64 Contactors_Widget::mode_value() const
{
    const int i = mode_combo->currentIndex();
    return mode_read.value(i, i < 0 ? mode_read.stored() : mode_codes.at(i));
}

qint64 Contactors_Widget::voltage_value(int k) const
{
    const double v = voltage_spins.at(k)->value();
    // The shown volts are scaled by 100 to match fill and cut to 16 bits. While the spin still
    // shows what fill put there, the stored value is returned instead.
    return voltage_read.at(k).value(v, quint16(SNMP_Set_Request_List::scaled(v, 100)));
}

qint64 Contactors_Widget::time_value(int k) const
{
    // Shown and edited are the same number, because the spin's integer is the field value itself.
    return time_read.at(k).value(time_spins.at(k)->value(), time_spins.at(k)->value());
}

qint64 Contactors_Widget::capacity_value(int k) const
{
    return capacity_read.at(k).value(capacity_spins.at(k)->value(), capacity_spins.at(k)->value());
}

void Contactors_Widget::write_to_settings(Device_Settings &settings) const
{
    // Writes every field, whether its editor is enabled or not.
    settings.set_value(field("contactor_count"), count_value());
    settings.set_value(field("contactor_control_mode"), mode_value());
    for (int k = 0; k < contactors; ++k) {
        settings.set_value(field("contactor_disconnect_voltage"), voltage_value(k), k);
        settings.set_value(field("contactor_disconnect_time"), time_value(k), k);
        settings.set_value(field("contactor_disconnect_capacity"), capacity_value(k), k);
    }
}

void Contactors_Widget::append_snmp_write_requests(const Settings_File_Image &image,
                                                   SNMP_Set_Request_List &list) const
{
    const auto number = [&](QWidget *editor, qint64 value, const char *name, int element,
                            const QString &object) {
        // isEnabled is also false when a parent box or the tab is disabled, so spins of contactors
        // beyond the count are skipped. Both sides are cut to 16 bits before comparing and
        // sending.
        if (editor->isEnabled() && quint16(value) != quint16(image.value(field(name), element)))
            list.add_snmp_set_request(object, QString::number(quint16(value)));
    };
    number(count_combo, count_value(), "contactor_count", 0, QStringLiteral("stLVDsNumber.0"));
    number(mode_combo, mode_value(), "contactor_control_mode", 0, QStringLiteral("stContactorControl.0"));
    for (int k = 0; k < contactors; ++k) {
        const QString name = QString::fromLatin1(names[k]);
        number(voltage_spins.at(k), voltage_value(k), "contactor_disconnect_voltage", k,
               QStringLiteral("st%1DisconnectedVoltage.0").arg(name));
        number(time_spins.at(k), time_value(k), "contactor_disconnect_time", k,
               QStringLiteral("st%1DisconnectedTime.0").arg(name));
        number(capacity_spins.at(k), capacity_value(k), "contactor_disconnect_capacity", k,
               QStringLiteral("st%1DisconnectedCapacity.0").arg(name));
    }
}

void Contactors_Widget::disable_absent(const Snmp_Settings_Result &found)
{
    // When require returns false, the lock is set and all four boxes are disabled.
    // contactors_count_change_slot then leaves them disabled until enable_all_controls runs.
    if (Snmp_Presence::require(found, "stBLVDDisconnectedVoltage", {mode_combo}))
        return;
    snmp_lock = true;
    for (QGroupBox *box : qAsConst(boxes))
        box->setEnabled(false);
}

void Contactors_Widget::enable_all_controls()
{
    mode_combo->setEnabled(true);
    for (QGroupBox *box : qAsConst(boxes))
        box->setEnabled(true);
    snmp_lock = false;
    const int count = count_combo->currentIndex();
    // Reapplies the count from the combo; with nothing selected, all four boxes are enabled.
    contactors_count_change_slot(count >= 0 ? count_codes.at(count) : contactors);
}
