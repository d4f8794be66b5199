/*
 * Settings form for the temperature tab. It shows the sensor count, alarm limits, hysteresis and
 * T2 flag from a settings image, writes them back to the record and builds SNMP set requests for
 * the changed ones. fill() puts each stored number into its editor, then hands the editor's
 * resulting value and the stored number to an As_Read member. The *_value() helpers pass that
 * member the editor's current value and its encoding. Both write_to_settings() and
 * append_snmp_write_requests() read through those helpers. Temperatures are stored as tenths of
 * the shown value.
 */
#include "settings/Temperature_Widget.h"

#include "link/Device_Settings.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "settings/Form_Widgets.h"
#include "settings/SNMP_Set_Request_List.h"
#include "widgets/CustomComboBox.h"
#include "widgets/CustomDoubleSpinBox.h"
#include "widgets/Accessible_Names.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

const Settings_Field &field(const char *name)
{
    // Looks a field up by name in Settings_Field_Table; every name passed in this file is a
    // literal.
    return Settings_Field_Table::field(name);
}

qint64 tenths(double value)
{
    // The shown value is scaled by 10 through SNMP_Set_Request_List::scaled, then narrowed to
    // 16-bit signed and widened back, so the result lies in -32768..32767.
    return qint64(qint16(SNMP_Set_Request_List::scaled(value, 10)));
}

} // namespace

Temperature_Widget::Temperature_Widget(QWidget *parent) : QWidget(parent)
{
    sensor_count_combo = Form_Widgets::combo({QStringLiteral("1"), QStringLiteral("2")});
    sensor_count_combo->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    alarm_box = new QGroupBox(QStringLiteral("Сигнализация по температуре"));
    alarm_box->setFont(Form_Widgets::font());
    alarm_box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    max_temperature_spin = Form_Widgets::double_spin(-20.0, 60.0, 1, 0.1, QStringLiteral("От -20.0 до 60.0"));
    min_temperature_spin = Form_Widgets::double_spin(-20.0, 60.0, 1, 0.1, QStringLiteral("От -20.0 до 60.0"));
    hysteresis_spin = Form_Widgets::double_spin(0.0, 5.0, 1, 0.1, QStringLiteral("От 0.0 до 5.0"));
    max_temperature_spin->setValue(0.0);
    min_temperature_spin->setValue(0.0);
    use_t2_check = new QCheckBox(QStringLiteral("Использовать Т2 при термокомпенсации"));
    revert_button = Form_Widgets::revert_button();

    QWidget *count_row = new QWidget;
    QGridLayout *count_grid = new QGridLayout(count_row);
    QLabel *count_label = Form_Widgets::plain_label(QStringLiteral("Количество датчиков температуры"));
    count_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    count_grid->addWidget(count_label, 0, 0);
    count_grid->addWidget(sensor_count_combo, 0, 1);
    count_grid->addItem(Form_Widgets::spacer(), 0, 2);

    QGridLayout *box_grid = new QGridLayout(alarm_box);
    box_grid->addWidget(Form_Widgets::label(QStringLiteral("Максимальная температура")), 0, 0);
    box_grid->addWidget(max_temperature_spin, 0, 1);
    box_grid->addWidget(Form_Widgets::label(QStringLiteral("Минимальная температура")), 1, 0);
    box_grid->addWidget(min_temperature_spin, 1, 1);
    box_grid->addWidget(Form_Widgets::label(QStringLiteral("Гистерезис")), 2, 0);
    box_grid->addWidget(hysteresis_spin, 2, 1);
    box_grid->addWidget(use_t2_check, 3, 0, 1, 2);

    QGridLayout *bottom = new QGridLayout;
    bottom->setSpacing(5);
    QFrame *line = Form_Widgets::line();
    line->setFixedWidth(255);
    bottom->addWidget(line, 0, 0, 1, 2);
    bottom->addWidget(revert_button, 1, 0);

    QGridLayout *grid = new QGridLayout(this);
    grid->setSpacing(40);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(count_row, 0, 0);
    grid->addWidget(alarm_box, 1, 0);
    grid->addLayout(bottom, 2, 0);

    // activated fires only on a user's choice, so fill() calls the slot itself after setting the
    // index.
    connect(sensor_count_combo, QOverload<int>::of(&QComboBox::activated), this,
            &Temperature_Widget::temperature_sensor_count_change_slot);
    // Unlike activated, these signals also fire when fill() sets values, which is why the revert
    // button comes out enabled after a fill.
    connect(sensor_count_combo, &QComboBox::currentTextChanged, this, &Temperature_Widget::activate_reset_btn_slot);
    for (QDoubleSpinBox *s : {static_cast<QDoubleSpinBox *>(max_temperature_spin),
                              static_cast<QDoubleSpinBox *>(min_temperature_spin),
                              static_cast<QDoubleSpinBox *>(hysteresis_spin)})
        connect(s, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &Temperature_Widget::activate_reset_btn_slot);
    connect(use_t2_check, &QCheckBox::stateChanged, this, &Temperature_Widget::activate_reset_btn_slot);
    // Brings the alarm box in line with the index the combo starts with.
    temperature_sensor_count_change_slot(sensor_count_combo->currentIndex());
    Accessible_Names::name_by_labels(this);
}

Temperature_Widget::~Temperature_Widget() = default;

void Temperature_Widget::activate_reset_btn_slot()
{
    revert_button->setEnabled(true);
}

void Temperature_Widget::temperature_sensor_count_change_slot(int index)
{
    // Indices outside 0..1, such as -1 for an empty combo, leave the box as it is. Only index 1,
    // two sensors, enables the alarm settings.
    if (index == 0 || index == 1)
        alarm_box->setEnabled(index == 1);
}

void Temperature_Widget::fill(const Settings_File_Image &image)
{
    const qint64 count = image.value(field("temperature_sensor_count"));
    // A stored count other than 1 or 2 leaves the combo and the alarm box unchanged, but
    // remember() still gets the raw stored count.
    if (count == 1 || count == 2) {
        sensor_count_combo->setCurrentIndex(int(count) - 1);
        temperature_sensor_count_change_slot(int(count) - 1);
    }
    sensor_count_read.remember(sensor_count_combo->currentIndex(), count);
    // Each value is read back from the spin after setValue, so remember() sees it after the spin's
    // range clamp. Example: stored 253 shows 25.3, while stored 700 shows 60.0 and remember()
    // still gets 700.
    const auto fill_tenths = [&image](CustomDoubleSpinBox *spin, As_Read<double> &read, const char *name) {
        const qint64 stored = image.value(field(name));
        spin->setValue(double(stored) / 10);
        read.remember(spin->value(), stored);
    };
    fill_tenths(max_temperature_spin, max_read, "temperature_max");
    fill_tenths(min_temperature_spin, min_read, "temperature_min");
    fill_tenths(hysteresis_spin, hysteresis_read, "temperature_hysteresis");
    const qint64 t2 = image.value(field("thermocompensation_use_t2"));
    // Any nonzero stored value checks the box; use_t2_value() encodes checked as 1 and unchecked
    // as 0.
    use_t2_check->setChecked(t2 != 0);
    use_t2_read.remember(use_t2_check->isChecked(), t2);
}

qint64 Temperature_Widget::sensor_count_value() const
{
    const int i = sensor_count_combo->currentIndex();
    // Combo index i encodes as count i + 1, so index 1 gives 2.
    return sensor_count_read.value(i, i + 1);
}

qint64 Temperature_Widget::max_value() const
{
    return max_read.value(max_temperature_spin->value(), tenths(max_temperature_spin->value()));
}

qint64 Temperature_Widget::min_value() const
{
    return min_read.value(min_temperature_spin->value(), tenths(min_temperature_spin->value()));
}

qint64 Temperature_Widget::hysteresis_value() const
{
    return hysteresis_read.value(hysteresis_spin->value(), tenths(hysteresis_spin->value()));
}

qint64 Temperature_Widget::use_t2_value() const
{
    return use_t2_read.value(use_t2_check->isChecked(), use_t2_check->isChecked() ? 1 : 0);
}

void Temperature_Widget::write_to_settings(Device_Settings &settings) const
{
    // Writes the same encoded values that the SNMP requests compare, whether or not an editor is
    // enabled.
    settings.set_value(field("temperature_sensor_count"), sensor_count_value());
    settings.set_value(field("temperature_max"), max_value());
    settings.set_value(field("temperature_min"), min_value());
    settings.set_value(field("temperature_hysteresis"), hysteresis_value());
    settings.set_value(field("thermocompensation_use_t2"), use_t2_value());
}

void Temperature_Widget::append_snmp_write_requests(const Settings_File_Image &image,
                                                    SNMP_Set_Request_List &list) const
{
    const auto number = [&](QWidget *editor, qint64 value, const char *name, const char *object) {
        // isEnabled() is also false when an ancestor is disabled. So with one sensor, the disabled
        // alarm box keeps its limits, hysteresis and T2 flag out of the requests. An enabled
        // editor adds a request only when its encoded value differs from the image's stored
        // number.
        if (editor->isEnabled() && value != image.value(field(name)))
            list.add_snmp_set_request(QString::fromLatin1(object), QString::number(value));
    };
    // The object names are passed as they stand, with the .0 instance suffix.
    number(sensor_count_combo, sensor_count_value(), "temperature_sensor_count", "stNumberTemperatureSensors.0");
    number(max_temperature_spin, max_value(), "temperature_max", "stHightTemperatureTherehold.0");
    number(min_temperature_spin, min_value(), "temperature_min", "stLowTemperatureTherehold.0");
    number(hysteresis_spin, hysteresis_value(), "temperature_hysteresis", "stTemperatureGisteresis.0");
    number(use_t2_check, use_t2_value(), "thermocompensation_use_t2", "stTermocompT2.0");
}
