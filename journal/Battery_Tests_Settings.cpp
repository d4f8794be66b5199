/*
 * Builds and drives the battery test settings form: two group boxes of editors, the start and stop
 * buttons and a revert button, all inside one scroll area. fill loads a settings image into the
 * editors and remembers what each editor showed next to the raw stored value. values rebuilds the
 * fields from that, and write_to_settings and append_snmp_write_requests both work from values. An
 * edit puts an orange frame on its group and enables revert, and a fill clears the frames. The
 * four command buttons follow the last known procedure state rather than the fill.
 */
#include "journal/Battery_Tests_Settings.h"

#include "link/Device_Settings.h"
#include "link/Settings_File_Image.h"
#include "settings/Form_Widgets.h"
#include "settings/SNMP_Set_Request_List.h"
#include "widgets/CustomDoubleSpinBox.h"
#include "widgets/CustomSpinBox.h"
#include "widgets/Accessible_Names.h"
#include "widgets/Style_Sheet.h"
#include "settings/Snmp_Presence.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {

// Plain group title style; clear_edit_marks restores it to remove the orange frame that
// mark_edited puts on a group.
const char *const group_style = "QGroupBox { font-size: 14px; font-weight: bold; }";
// Same font as group_style, plus the orange border that marks a group holding unsaved edits.
const char *const edited_group_style = "QGroupBox { border: 2px solid orange; padding-top: 15px; "
                                       "font-size: 14px; font-weight: bold; }";

// Each first-start editor works in UTC, so its seconds equal the stored seconds since 1970 with no
// local offset. Its range is exactly what a quint32 field can hold.
QDateTimeEdit *start_editor()
{
    QDateTimeEdit *edit = new QDateTimeEdit;
    edit->setFont(Form_Widgets::font());
    edit->setTimeSpec(Qt::UTC);
    // With this range the seconds that values casts to quint32 always lie between 0 and
    // 0xFFFFFFFF, so the cast cannot wrap.
    edit->setDateTimeRange(Battery_Tests_Settings::earliest_start(),
                           Battery_Tests_Settings::latest_start());
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    return edit;
}

QPushButton *command_button(const QString &text)
{
    QPushButton *button = new QPushButton(text);
    button->setFont(Form_Widgets::font());
    // The Maximum policy keeps each button at the width of its text instead of stretching it
    // across its grid column.
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return button;
}

// Returns the editor's instant as seconds since 1970, the same unit the record's start fields use.
qint64 seconds_of(const QDateTimeEdit *edit)
{
    return edit->dateTime().toSecsSinceEpoch();
}

// Every conversion from stored seconds goes through this, so fill, the range limits and the SNMP
// start strings all use UTC.
QDateTime utc(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

}

QDateTime Battery_Tests_Settings::earliest_start()
{
    return utc(0);
}

QDateTime Battery_Tests_Settings::latest_start()
{
    // 0xFFFFFFFF is the largest quint32. The LL suffix makes it a 64-bit signed constant for the
    // qint64 parameter.
    return utc(0xFFFFFFFFLL);
}

Battery_Tests_Settings::Battery_Tests_Settings(QWidget *parent) : QWidget(parent)
{
    // The range 0 to 99.99 applies only until a fill. two_v_elements_update_slot then replaces it
    // with a range derived from the element count.
    short_end_voltage = Form_Widgets::double_spin(0, 99.99, 2, 0.01);
    short_duration = Form_Widgets::spin(0, 720, QStringLiteral("от 0 до 720"));
    short_periodic = new QCheckBox;
    short_period_days = Form_Widgets::spin(1, 60, QStringLiteral("от 1 до 60"));
    short_first_start = start_editor();
    standart_end_voltage = Form_Widgets::double_spin(0, 99.99, 2, 0.01);
    standart_fixed_current_on = new QCheckBox;
    standart_discharge_current = Form_Widgets::spin(5, 5000, QStringLiteral("от 5 до 5000"));
    // A fraction of C10 with two decimals, at most 0.05. The field stores it times 100, so 0.05 is
    // stored as 5.
    standart_min_current =
        Form_Widgets::double_spin(0, 0.05, 2, 0.01, QStringLiteral("от 0.00 до 0.05"));
    standart_periodic = new QCheckBox;
    standart_period_months = Form_Widgets::spin(1, 12, QStringLiteral("от 1 до 12"));
    standart_first_start = start_editor();
    min_current_amps_label = Form_Widgets::plain_label(QString());
    start_short_button = command_button(QStringLiteral("Запустить короткий тест"));
    stop_short_button = command_button(QStringLiteral("Прервать короткий тест"));
    start_standart_button = command_button(QStringLiteral("Запустить стандартный тест"));
    stop_standart_button = command_button(QStringLiteral("Прервать стандартный тест"));
    // mark_edited enables this button, and form_revert_button hands it out. Unlike the command
    // buttons it gets no form font.
    revert_button = new QPushButton(QStringLiteral("Отменить"));
    revert_button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    // Must come before connect_edit_marks. The mark lambdas capture short_group and
    // standart_group, which only build_layout creates.
    build_layout();

    // fill emits this signal after it sets two_v_element_count. The connection is direct in the
    // same thread, so the ranges change before fill sets any value.
    connect(this, &Battery_Tests_Settings::two_v_elements_update, this,
            &Battery_Tests_Settings::two_v_elements_update_slot);
    // Each edit of the minimum current rewrites the amperes label, using the group count and
    // capacity of the last fill.
    connect(standart_min_current, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &Battery_Tests_Settings::update_standart_min_amp_lbl_2);
    connect(short_periodic, &QCheckBox::stateChanged, this,
            &Battery_Tests_Settings::short_period_on_check_slot);
    connect(standart_periodic, &QCheckBox::stateChanged, this,
            &Battery_Tests_Settings::sandart_period_on_check_slot);
    connect(standart_fixed_current_on, &QCheckBox::stateChanged, this,
            &Battery_Tests_Settings::standart_fixed_amp_on_check_slot);
    // Connected after the editors hold their initial values, so construction marks nothing. fill
    // clears the marks that its own setValue calls cause.
    connect_edit_marks();
    // Every box is unchecked at this point. This disables both period and first-start pairs and
    // the discharge current.
    apply_enable_rules();
    // Runs after build_layout, because the names are taken from the labels placed beside the
    // editors.
    Accessible_Names::name_by_labels(this);
}

Battery_Tests_Settings::~Battery_Tests_Settings() = default;

void Battery_Tests_Settings::build_layout()
{
    short_group = new QGroupBox(QStringLiteral("Короткий тест"));
    standart_group = new QGroupBox(QStringLiteral("Стандартный тест"));
    short_group->setStyleSheet(QLatin1String(group_style));
    standart_group->setStyleSheet(QLatin1String(group_style));

    QGridLayout *short_grid = new QGridLayout(short_group);
    short_grid->setAlignment(Qt::AlignTop);
    // Each pair is a label text and its editor. The list order becomes the row order in column 0
    // and column 1.
    const QList<QPair<QString, QWidget *>> short_rows{
        {QStringLiteral("Напряжение завершения теста, В"), short_end_voltage},
        {QStringLiteral("Длительность, мин"), short_duration},
        {QStringLiteral("Запускать периодично"), short_periodic},
        {QStringLiteral("Период теста, дней"), short_period_days},
        {QStringLiteral("Первый запуск"), short_first_start}};
    for (int row = 0; row < short_rows.size(); ++row) {
        short_grid->addWidget(Form_Widgets::label(short_rows[row].first), row, 0);
        short_grid->addWidget(short_rows[row].second, row, 1);
    }

    QGridLayout *standart_grid = new QGridLayout(standart_group);
    standart_grid->setAlignment(Qt::AlignTop);
    standart_grid->setColumnMinimumWidth(0, 230);
    const QList<QPair<QString, QWidget *>> standart_rows{
        {QStringLiteral("Напряжение завершения теста, В"), standart_end_voltage},
        {QStringLiteral("Поддерживать заданный ток разряда"), standart_fixed_current_on},
        {QStringLiteral("Ток разряда, А"), standart_discharge_current},
        {QStringLiteral("Минимальный ток разряда, %С10"), standart_min_current},
        {QStringLiteral("Запускать периодично"), standart_periodic},
        {QStringLiteral("Период теста, месяцев"), standart_period_months},
        {QStringLiteral("Первый запуск"), standart_first_start}};
    for (int row = 0; row < standart_rows.size(); ++row) {
        standart_grid->addWidget(Form_Widgets::label(standart_rows[row].first), row, 0);
        // The first-start editor spans columns 1 to 3, the same columns the minimum-current row
        // uses for its spin box, amperes label and spacer.
        if (standart_rows[row].second == standart_first_start)
            standart_grid->addWidget(standart_first_start, row, 1, 1, 3);
        else
            standart_grid->addWidget(standart_rows[row].second, row, 1);
    }
    // Row 3 is the minimum-current row, index 3 in standart_rows. If that row moves in the list,
    // this index and the spacer's must move with it.
    standart_grid->addWidget(min_current_amps_label, 3, 2);
    standart_grid->addItem(Form_Widgets::spacer(), 3, 3);

    // Stacks a start button above its stop button in a grid aligned to the top left.
    const auto buttons = [](QPushButton *start, QPushButton *stop) {
        QGridLayout *grid = new QGridLayout;
        grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(start, 0, 0);
        grid->addWidget(stop, 1, 0);
        return grid;
    };

    // Rows of the content grid: short group and its buttons (0), a line (1), standard group and
    // its buttons (2), a line (3), revert (4).
    QWidget *content = new QWidget;
    QGridLayout *grid = new QGridLayout(content);
    grid->addWidget(short_group, 0, 0);
    grid->addLayout(buttons(start_short_button, stop_short_button), 0, 1);
    grid->addWidget(Form_Widgets::line(), 1, 0, 1, 2);
    grid->addWidget(standart_group, 2, 0);
    grid->addLayout(buttons(start_standart_button, stop_standart_button), 2, 1);
    grid->addWidget(Form_Widgets::line(), 3, 0, 1, 2);
    grid->addWidget(revert_button, 4, 0, Qt::AlignLeft);

    // The whole form scrolls when the page is smaller than its content, and the content widens to
    // fill the page otherwise.
    QScrollArea *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    QGridLayout *outer = new QGridLayout(this);
    outer->addWidget(scroll, 0, 0);
}

void Battery_Tests_Settings::connect_edit_marks()
{
    // Picks the change signal that matches the editor's Qt class. An editor that is none of the
    // four classes gets no edit mark.
    const auto mark = [this](QObject *editor, QGroupBox *group) {
        // Captures the group box, so each editor marks only the group it belongs to.
        const auto edited = [this, group]() { mark_edited(group); };
        if (auto *d = qobject_cast<QDoubleSpinBox *>(editor))
            connect(d, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, edited);
        else if (auto *s = qobject_cast<QSpinBox *>(editor))
            connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, edited);
        else if (auto *c = qobject_cast<QCheckBox *>(editor))
            connect(c, &QCheckBox::stateChanged, this, edited);
        else if (auto *t = qobject_cast<QDateTimeEdit *>(editor))
            connect(t, &QDateTimeEdit::dateTimeChanged, this, edited);
    };
    for (QObject *e : std::initializer_list<QObject *>{short_end_voltage, short_duration,
                                                       short_periodic, short_period_days,
                                                       short_first_start})
        mark(e, short_group);
    for (QObject *e : std::initializer_list<QObject *>{
             standart_end_voltage, standart_fixed_current_on, standart_discharge_current,
             standart_min_current, standart_periodic, standart_period_months,
             standart_first_start})
        mark(e, standart_group);
}

// Both edits and fill's own setValue calls arrive here. clear_edit_marks resets only the frames
// and leaves the revert button as it is.
void Battery_Tests_Settings::mark_edited(QGroupBox *group)
{
    Style_Sheet::set(group, QLatin1String(edited_group_style));
    revert_button->setEnabled(true);
}

void Battery_Tests_Settings::clear_edit_marks()
{
    Style_Sheet::set(short_group, QLatin1String(group_style));
    Style_Sheet::set(standart_group, QLatin1String(group_style));
}

// ---- ranges and enable rules ----

void Battery_Tests_Settings::two_v_elements_update_slot()
{
    // The range is n x 1.8 to n x 2.0 V. With 24 elements that is 43.20 to 48.00 V, and with 0
    // elements both ends are 0.
    const double lower = two_v_element_count * 1.8;
    const double upper = two_v_element_count * 2.0;
    const QString tip = QStringLiteral("от ") + QString::number(lower, 'f', 2)
                        + QStringLiteral(" до ") + QString::number(upper, 'f', 2);
    // Both end-voltage editors share the range. setRange clamps a value outside it, which is why
    // fill sets the range before the values.
    for (CustomDoubleSpinBox *spin : {short_end_voltage, standart_end_voltage}) {
        spin->setRange(lower, upper);
        spin->setToolTip(tip);
    }
}

void Battery_Tests_Settings::update_standart_min_amp_lbl_2(double value)
{
    // The amperes come from the fraction being edited and from the group count and capacity of the
    // last fill, not from any editor.
    min_current_amps_label->setText(
        Battery_Test_Fields::min_current_edit_text(value, filled.group_count, filled.group_capacity));
}

// The guards ask whether the end-voltage editor itself is usable (an SNMP agent without the
// test's objects disables it), not whether the page around the form is enabled: a fill or an
// enable runs while the page is still disabled.
void Battery_Tests_Settings::short_period_on_check_slot(int state)
{
    // 0 is Qt::Unchecked. Any other state, partially checked included, counts as on.
    if (state == 0) {
        short_period_days->setEnabled(false);
        short_first_start->setEnabled(false);
    } else if (short_end_voltage->isEnabledTo(this)) {
        short_period_days->setEnabled(true);
        short_first_start->setEnabled(true);
    }
}

void Battery_Tests_Settings::sandart_period_on_check_slot(int state)
{
    if (state == 0) {
        standart_period_months->setEnabled(false);
        standart_first_start->setEnabled(false);
    } else if (standart_end_voltage->isEnabledTo(this)) {
        standart_period_months->setEnabled(true);
        standart_first_start->setEnabled(true);
    }
}

void Battery_Tests_Settings::standart_fixed_amp_on_check_slot(int state)
{
    // The discharge current is editable only while fixed current is on. This slot has no
    // end-voltage guard, so it enables the editor whatever the agent offers.
    standart_discharge_current->setEnabled(state != 0);
}

void Battery_Tests_Settings::apply_enable_rules()
{
    // The slots are called directly because setChecked emits stateChanged only when the state
    // actually changes. An unchanged box would otherwise keep stale enable states.
    short_period_on_check_slot(short_periodic->isChecked() ? 1 : 0);
    sandart_period_on_check_slot(standart_periodic->isChecked() ? 1 : 0);
    standart_fixed_amp_on_check_slot(standart_fixed_current_on->isChecked() ? 1 : 0);
}

void Battery_Tests_Settings::disable_absent(const Snmp_Settings_Result &found)
{
    // no battery objects: the standard test and the commands are locked
    if (!Snmp_Presence::require(found, "stFloatVoltage",
                                {standart_end_voltage, standart_fixed_current_on,
                                 standart_discharge_current, standart_min_current,
                                 standart_periodic, standart_period_months, standart_first_start,
                                 start_short_button, stop_short_button, start_standart_button,
                                 stop_standart_button}))
        battery_control_unavailable = true;
    // The result is not kept. A missing short-test object disables only the short editors and
    // leaves battery_control_unavailable as it is.
    Snmp_Presence::require(found, "stShortTestVoltage",
                           {short_end_voltage, short_duration, short_periodic, short_period_days,
                            short_first_start});
}

void Battery_Tests_Settings::enable_all_controls()
{
    // All twelve editors are enabled first. apply_enable_rules then disables again the ones their
    // checkboxes turn off.
    for (QWidget *w : std::initializer_list<QWidget *>{
             short_end_voltage, short_duration, short_periodic, short_period_days,
             short_first_start, standart_end_voltage, standart_fixed_current_on,
             standart_discharge_current, standart_min_current, standart_periodic,
             standart_period_months, standart_first_start})
        w->setEnabled(true);
    // Cleared before show_known_procedure_state is called, because that method does nothing while
    // the flag is set.
    battery_control_unavailable = false;
    apply_enable_rules();
    // the run and stop buttons as the controller's state last known has them
    show_known_procedure_state();
}

void Battery_Tests_Settings::show_procedure_state(const Battery_Procedure_State &state)
{
    // Stored before it is shown, so that a later enable_all_controls can show the same state
    // again.
    known_procedures = state;
    show_known_procedure_state();
}

void Battery_Tests_Settings::show_command_confirmed(AB_Work_Command command)
{
    // With no known state all four buttons are already off, so there is nothing to narrow and
    // nothing is stored.
    if (!known_procedures)
        return;
    // A start of either test disables both starts, and a stop disables both stops.
    // Equalizing-charge commands return before the buttons are redrawn.
    switch (command) {
    case AB_Work_Command::Start_Standard_Test:
    case AB_Work_Command::Start_Short_Test:
        known_procedures->start_standard_enabled = false;
        known_procedures->start_short_enabled = false;
        break;
    case AB_Work_Command::Stop_Standard_Test:
    case AB_Work_Command::Stop_Short_Test:
        known_procedures->stop_standard_enabled = false;
        known_procedures->stop_short_enabled = false;
        break;
    case AB_Work_Command::Start_Equalizing_Charge:
    case AB_Work_Command::Stop_Equalizing_Charge:
        return;
    }
    show_known_procedure_state();
}

void Battery_Tests_Settings::forget_procedure_state()
{
    known_procedures.reset();
    show_known_procedure_state();
}

void Battery_Tests_Settings::show_known_procedure_state()
{
    if (battery_control_unavailable)
        return;
    // nothing known: neither a start nor a stop is known to be right
    const Battery_Procedure_State &state = known_procedures.value_or(Battery_Procedure_State{});
    const bool known = known_procedures.has_value();
    // A button is enabled only when a state is known and that state allows it. After
    // forget_procedure_state all four are off.
    start_standart_button->setEnabled(known && state.start_standard_enabled);
    stop_standart_button->setEnabled(known && state.stop_standard_enabled);
    start_short_button->setEnabled(known && state.start_short_enabled);
    stop_short_button->setEnabled(known && state.stop_short_enabled);
}

// ---- fill, collector, SNMP requests ----

void Battery_Tests_Settings::fill(const Settings_File_Image &image)
{
    // filled keeps the element count, group count and capacity for values and for the amperes
    // label of later edits.
    filled = Battery_Test_Fields::read(image);
    // the ranges first, so that no value read is pulled into an older range
    two_v_element_count = filled.element_count;
    emit two_v_elements_update();

    // Each helper sets the editor and then remembers what the editor shows together with the raw
    // stored value. values can then give back the raw value while the editor is unchanged.
    const auto volts = [](CustomDoubleSpinBox *spin, As_Read<double> &read, quint16 stored) {
        // Stored hundredths: 4321 shows as 43.21 V. A value outside the range is clamped, and the
        // clamped value is what gets remembered.
        spin->setValue(stored * 0.01);
        read.remember(spin->value(), stored);
    };
    const auto whole = [](CustomSpinBox *spin, As_Read<int> &read, quint16 stored) {
        spin->setValue(stored);
        read.remember(spin->value(), stored);
    };
    const auto flag = [](QCheckBox *box, As_Read<bool> &read, quint16 stored) {
        box->setChecked(stored != 0);
        // Any nonzero flag shows as checked. Because the raw value is remembered, an unchanged box
        // holding a stored 2 gives back 2 rather than 1.
        read.remember(box->isChecked(), stored);
    };
    const auto start = [](QDateTimeEdit *edit, As_Read<qint64> &read, quint32 stored) {
        // Every quint32 lies between earliest_start and latest_start, so the editor never clamps a
        // stored start.
        edit->setDateTime(utc(stored));
        read.remember(seconds_of(edit), stored);
    };
    volts(short_end_voltage, short_end_voltage_read, filled.short_end_voltage);
    whole(short_duration, short_duration_read, filled.short_duration);
    flag(short_periodic, short_periodic_read, filled.short_periodic);
    whole(short_period_days, short_period_read, filled.short_period_days);
    start(short_first_start, short_start_read, filled.short_first_start);
    volts(standart_end_voltage, standart_end_voltage_read, filled.standard_end_voltage);
    flag(standart_fixed_current_on, fixed_current_read, filled.fixed_current_on);
    whole(standart_discharge_current, discharge_current_read, filled.discharge_current);
    volts(standart_min_current, min_current_read, filled.min_current);
    flag(standart_periodic, standart_periodic_read, filled.standard_periodic);
    whole(standart_period_months, standart_period_read, filled.standard_period_months);
    start(standart_first_start, standart_start_read, filled.standard_first_start);

    // setValue above may already have set the edit-style text through the valueChanged connection.
    // This line replaces it with the fill's own format.
    min_current_amps_label->setText(filled.min_current_fill_text());
    // Applied only after all the values are set, because the period slots look at whether the
    // end-voltage editor is enabled.
    apply_enable_rules();
    // the fill's own changes are no edits
    clear_edit_marks();
}

Battery_Test_Fields Battery_Tests_Settings::values() const
{
    // Scales by 100 to the stored hundredths, so 45.00 V gives 4500 and a fraction of 0.05 gives
    // 5.
    const auto hundredths = [](double v) { return qint64(SNMP_Set_Request_List::scaled(v, 100)); };
    const auto flag = [](const QCheckBox *box) { return qint64(box->isChecked() ? 1 : 0); };
    // Starts from filled, so the battery values of the last fill pass through unchanged. Only the
    // twelve test fields are replaced below.
    Battery_Test_Fields f = filled;
    // The first argument is compared with what fill remembered. While it matches, the raw stored
    // value comes back; otherwise the second argument, computed from the editor, does.
    f.short_end_voltage = quint16(short_end_voltage_read.value(
        short_end_voltage->value(), hundredths(short_end_voltage->value())));
    f.short_duration = quint16(short_duration_read.value(short_duration->value(),
                                                         short_duration->value()));
    f.short_periodic = quint16(short_periodic_read.value(short_periodic->isChecked(),
                                                         flag(short_periodic)));
    f.short_period_days = quint16(short_period_read.value(short_period_days->value(),
                                                          short_period_days->value()));
    f.short_first_start = quint32(short_start_read.value(seconds_of(short_first_start),
                                                         seconds_of(short_first_start)));
    f.standard_end_voltage = quint16(standart_end_voltage_read.value(
        standart_end_voltage->value(), hundredths(standart_end_voltage->value())));
    f.fixed_current_on = quint16(fixed_current_read.value(standart_fixed_current_on->isChecked(),
                                                          flag(standart_fixed_current_on)));
    f.discharge_current = quint16(discharge_current_read.value(
        standart_discharge_current->value(), standart_discharge_current->value()));
    f.min_current = quint16(min_current_read.value(standart_min_current->value(),
                                                   hundredths(standart_min_current->value())));
    f.standard_periodic = quint16(standart_periodic_read.value(standart_periodic->isChecked(),
                                                               flag(standart_periodic)));
    f.standard_period_months = quint16(standart_period_read.value(
        standart_period_months->value(), standart_period_months->value()));
    f.standard_first_start = quint32(standart_start_read.value(seconds_of(standart_first_start),
                                                               seconds_of(standart_first_start)));
    return f;
}

void Battery_Tests_Settings::write_to_settings(Device_Settings &settings) const
{
    // write_tests writes only the twelve test fields and leaves the record's battery values as
    // they are.
    values().write_tests(settings);
}

void Battery_Tests_Settings::append_snmp_write_requests(const Settings_File_Image &image,
                                                        SNMP_Set_Request_List &list) const
{
    // The comparison is against a fresh read of the given image, not against filled. Only
    // differences from that image become requests.
    const Battery_Test_Fields now = values();
    const Battery_Test_Fields read = Battery_Test_Fields::read(image);
    const auto number = [&list](const QWidget *editor, quint16 value, quint16 stored,
                                const char *object) {
        // A disabled editor sends nothing even when its value differs, whether disable_absent or a
        // checkbox rule turned it off.
        if (editor->isEnabled() && value != stored)
            list.add_snmp_set_request(QLatin1String(object), QString::number(value));
    };
    const auto start = [&list](const QWidget *editor, quint32 value, quint32 stored,
                               const char *object) {
        // Start times are sent as UTC strings: day, month, four-digit year, hour, minute and
        // second, with no separators.
        if (editor->isEnabled() && value != stored)
            list.add_string_request(QLatin1String(object),
                                    utc(value).toString(QStringLiteral("ddMMyyyyHHmmss")));
    };
    // Each field goes to its own object with instance .0 as the raw stored number, so voltages go
    // out in hundredths.
    number(short_end_voltage, now.short_end_voltage, read.short_end_voltage, "stShortTestVoltage.0");
    number(short_duration, now.short_duration, read.short_duration, "stShortTestTimer.0");
    number(short_periodic, now.short_periodic, read.short_periodic, "stShortTestEnable.0");
    number(short_period_days, now.short_period_days, read.short_period_days, "stShortTestPeriod.0");
    start(short_first_start, now.short_first_start, read.short_first_start, "stShortTestStartTime.0");
    number(standart_end_voltage, now.standard_end_voltage, read.standard_end_voltage,
           "stEndTestVoltage.0");
    number(standart_fixed_current_on, now.fixed_current_on, read.fixed_current_on,
           "stFixedLoadCurEnable.0");
    number(standart_discharge_current, now.discharge_current, read.discharge_current,
           "stFixedLoadCur.0");
    number(standart_min_current, now.min_current, read.min_current, "stDischCur.0");
    number(standart_periodic, now.standard_periodic, read.standard_periodic, "stPeriodTestEnable.0");
    number(standart_period_months, now.standard_period_months, read.standard_period_months,
           "stTestPeriod.0");
    start(standart_first_start, now.standard_first_start, read.standard_first_start,
          "stTestStartTime.0");
}
