/*
 * Builds the main live-parameters page and keeps it current from the live model. on_block_changed
 * hands each changed block to a show_ function, which reads counts from the settings image and
 * writes labels through Live_Style's set_text and set_style. The contactor switches are driven
 * through a Switch_Look snapshot: current_look reads the widgets, mode_look applies the hand or
 * automatic mode, state_look applies the controller's positions, and apply_look writes the result
 * back. The flags settings_read_only, hand_control_allowed, boxes_synced and hand_change_pending
 * tie those steps together across calls. bind must be called before any update is shown.
 */
#include "parameters/General_Parameters_Tab.h"

#include "parameters/Battery_Procedure_State.h"
#include "parameters/Custom_Check_Box.h"
#include "parameters/Live_Settings.h"
#include "parameters/Live_Style.h"
#include "parameters/Live_Values_Model.h"
#include "widgets/Picture_Label.h"
#include "widgets/Pictures.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>

#include <algorithm>

using Live_Style::set_style;
using Live_Style::set_text;

namespace {

// These two styles are shared by many panels as the normal and alarm backgrounds.
const char *const white = "QLabel{background-color: white}";
const char *const red = "QLabel{background-color: #ff6464}";

QString general(double value)
{
    // Up to 6 significant digits, trailing zeros dropped.
    return QString::number(value, 'g', 6);
}

QString fixed(double value, int decimals)
{
    // A fixed number of decimals, trailing zeros kept: 5.2 with 2 decimals gives "5.20".
    return QString::number(value, 'f', decimals);
}

} // namespace

const QString General_Parameters_Tab::active_switch_style = QStringLiteral(
    "QCheckBox {    width: 40px;    height: 18px;    background-color: lightgray;    "
    "border-radius: 8px;}QCheckBox::checked {    background-color: green;}QCheckBox::indicator {"
    "    width: 16px;    height: 16px;    border-radius: 8px;    background-color: darkgrey;    "
    "position: relative;    left: 18px;}QCheckBox::indicator:checked {    background-color: "
    "white;    position: relative;    left: 6px;}");
// The hidden style paints the track, indicator and checked state white, so the switch vanishes on
// the white surface yet keeps its place in the grid.
const QString General_Parameters_Tab::hidden_switch_style = QStringLiteral(
    "QCheckBox {    width: 40px;    height: 18px;    background-color: white;    "
    "border-radius: 8px;}QCheckBox::checked {    background-color: white;}QCheckBox::indicator {"
    "    width: 16px;    height: 16px;    border-radius: 8px;    background-color: white;    "
    "position: relative;    left: 18px;}QCheckBox::indicator:checked {    background-color: "
    "white;    position: relative;    left: 6px;}");
const QString General_Parameters_Tab::locked_switch_style = QStringLiteral(
    "QCheckBox {    width: 40px;    height: 18px;    background-color: lightgray;    "
    "border-radius: 8px;}QCheckBox::checked {    background-color: darkgrey;}"
    "QCheckBox::indicator {    width: 16px;    height: 16px;    border-radius: 8px;    "
    "background-color: gray;    position: relative;    left: 18px;}"
    "QCheckBox::indicator:checked {    background-color: white;    position: relative;    "
    "left: 6px;}");
// mode_look uses this style when hand mode is chosen but the settings are read-only; state_look
// then replaces it with locked_switch_style.
const QString General_Parameters_Tab::locked_switch_style_2 = QStringLiteral(
    "QCheckBox {    width: 40px;    height: 18px;    background-color: lightrey;    "
    "border-radius: 8px;}QCheckBox::checked {    background-color: darkgrey;}"
    "QCheckBox::indicator {    width: 16px;    height: 16px;    border-radius: 8px;    "
    "background-color: grey;    position: relative;    left: 18px;}"
    "QCheckBox::indicator:checked {    background-color: white;    position: relative;    "
    "left: 6px;}");

// The label has no parent until a layout takes it; every framed label uses label_font.
QLabel *General_Parameters_Tab::framed_label(const QString &text)
{
    QLabel *label = new QLabel(text);
    label->setFrameStyle(QFrame::Panel | QFrame::Plain);
    label->setFont(label_font);
    return label;
}

QLabel *General_Parameters_Tab::title_label(const QString &text)
{
    QLabel *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("QLabel{font: bold}"));
    label->setFont(label_font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

General_Parameters_Tab::General_Parameters_Tab(QWidget *parent) : QWidget(parent)
{
    // label_font must be set before framed_label and title_label are called, since both apply it.
    label_font = QFont(QStringLiteral("MS Shell Dlg 2"), 10);
    // The order of the pictures is the load state index used by show_load.
    for (const char *name : {"images/skeb_state_ok.png", "images/skeb_state_overheat.png",
                             "images/skeb_state_v_low.png", "images/skeb_state_v_high.png",
                             "images/skeb_state_err.png"})
        load_state_pixmaps.append(QPixmap(Pictures::path(QLatin1String(name))));
    // state_styles is indexed by a state code: 0 white, 1 red, and 2 and 3 two further colours;
    // battery groups use a copy of it.
    state_styles = QStringList{QLatin1String(white), QLatin1String(red),
                               QStringLiteral("QLabel{background-color: #ffca9a}"),
                               QStringLiteral("QLabel{background-color: #ffb900}")};
    group_state_styles = state_styles;
    // For the mains, states 1 and 2 are both red.
    mains_state_styles = QStringList{QLatin1String(white), QLatin1String(red), QLatin1String(red),
                                     QStringLiteral("QLabel{background-color: #ffb900}")};
    // The texts are indexed by the battery state code 0..9 in show_battery.
    battery_state_texts = QStringList{
        QStringLiteral("Заряд АБ"), QStringLiteral("АБ в содержании"),
        QStringLiteral("Ускоренный заряд АБ"), QStringLiteral("Выравнивающий заряд АБ"),
        QStringLiteral("Разряд АБ"), QStringLiteral("Батарея разряжена"),
        QStringLiteral("Идет стандартный тест АБ"), QStringLiteral("Нет батареи"),
        QStringLiteral("Аварийный режим работы"), QStringLiteral("Идет короткий тест АБ")};

    // info panel
    clock_label = new QLabel(QString());
    clock_label->setFont(label_font);
    // the whole date and time, whatever the font
    clock_label->setMinimumWidth(std::max(
        120, QFontMetrics(label_font).horizontalAdvance(QStringLiteral("00.00.0000 00:00:00")) + 4));
    spare_info_label = new QLabel(QString());
    temperature_2_label = new QLabel(QString());
    temperature_2_label->setFont(label_font);
    QGridLayout *info_grid = new QGridLayout;
    info_grid->setAlignment(Qt::AlignTop);
    info_grid->addWidget(clock_label, 0, 0);
    info_grid->addWidget(spare_info_label, 1, 0);
    info_grid->addWidget(temperature_2_label, 2, 0);

    // load panel
    load_title_label = new QLabel(QStringLiteral("Нагрузка"));
    load_title_label->setStyleSheet(QStringLiteral("QLabel{font: bold}"));
    load_title_label->setFont(label_font);
    load_voltage_label = framed_label(QStringLiteral("-"));
    load_current_label = framed_label(QStringLiteral("-"));
    load_state_picture_label = new QLabel;
    // The picture label is sized from the first picture, so switching pictures does not move the
    // layout.
    load_state_picture_label->setFixedSize(load_state_pixmaps.first().size());
    QGridLayout *load_grid = new QGridLayout;
    load_grid->setAlignment(Qt::AlignCenter);
    load_grid->setVerticalSpacing(2);
    load_grid->addWidget(load_title_label, 0, 0);
    load_grid->addWidget(load_voltage_label, 1, 0);
    load_grid->addWidget(load_current_label, 2, 0);
    load_grid->addWidget(load_state_picture_label, 1, 1);
    load_grid->setRowStretch(3, 1);

    // temperature panel
    temperature_1_label = new QLabel(QString());
    temperature_1_label->setFont(label_font);
    temperature_1_average_label = new QLabel(QString());
    temperature_1_average_label->setFont(label_font);
    QGridLayout *temperature_grid = new QGridLayout;
    temperature_grid->setAlignment(Qt::AlignTop);
    temperature_grid->addWidget(temperature_1_label, 0, 0);
    temperature_grid->addWidget(temperature_1_average_label, 1, 0);

    // scheme
    const QPixmap scheme(Pictures::path(QStringLiteral("images/scheme_pict.png")));
    scheme_picture_label = new Picture_Label;
    scheme_picture_label->setPixmap(scheme);
    scheme_picture_label->setFixedSize(scheme.size());

    // load protection devices
    QGridLayout *breaker_grid = new QGridLayout;
    breaker_grid->setAlignment(Qt::AlignTop);
    // the title wraps rather than widening the panel beyond its devices
    QLabel *breaker_title = title_label(QStringLiteral("Аппараты защиты нагрузки"));
    breaker_title->setWordWrap(true);
    breaker_grid->addWidget(breaker_title, 0, 0, 1, 4);
    // The 52 breakers are placed in four columns of 13 under the title row: QH14 goes to row 1,
    // column 1.
    for (int n = 1; n <= 52; ++n) {
        QLabel *label = new QLabel(QStringLiteral("QH") + QString::number(n));
        label->setFixedSize(50, 25);
        label->setFrameStyle(QFrame::Panel | QFrame::Plain);
        breaker_labels.append(label);
        breaker_grid->addWidget(label, (n - 1) % 13 + 1, (n - 1) / 13);
    }

    // battery panel
    battery_title_label = title_label(QStringLiteral("Аккумуляторная батарея"));
    battery_current_label = framed_label(QStringLiteral("-"));
    battery_current_label->setMaximumWidth(80);
    battery_state_label = new QLabel(QStringLiteral("ЗАРЯД"));
    battery_state_label->setFont(label_font);
    thermal_compensation_label = new QLabel(QString());
    thermal_compensation_label->setStyleSheet(QStringLiteral("QLabel{font: bold}"));
    thermal_compensation_label->setFont(label_font);
    QGridLayout *group_grid = new QGridLayout;
    group_grid->setSpacing(0);
    // Each of the four group rows holds name, state, voltage and current, the order show_battery
    // uses.
    for (int g = 0; g < 4; ++g) {
        const QStringList texts{QStringLiteral("Группа ") + QString::number(g + 1),
                                QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")};
        for (int c = 0; c < 4; ++c) {
            battery_group_rows[size_t(g)][size_t(c)] = framed_label(texts[c]);
            group_grid->addWidget(battery_group_rows[size_t(g)][size_t(c)], g, c);
        }
    }
    equalize_button = new QPushButton(QStringLiteral("Запустить выравнивающий заряд"));
    equalize_button->setStyleSheet(QStringLiteral(
        "QPushButton{background-color: #dde4e4;border-style: outset;border-width: 2px;"
        "border-radius: 10px;border-color: #abadb1;font: 12px;padding: 6px;}"
        "QPushButton:hover{background-color: #d5ead5}"
        "QPushButton:pressed{background-color: #c8eac8}"));
    QGridLayout *battery_grid = new QGridLayout;
    battery_grid->setAlignment(Qt::AlignTop);
    battery_grid->addWidget(battery_title_label, 0, 0, 1, 2);
    battery_grid->addWidget(battery_current_label, 1, 0);
    battery_grid->addWidget(battery_state_label, 1, 1);
    battery_grid->addWidget(thermal_compensation_label, 2, 0, 1, 2);
    battery_grid->addLayout(group_grid, 3, 0, 1, 2);
    battery_grid->addWidget(equalize_button, 4, 0, 1, 2);

    // contactors panel
    hand_control_title_label = title_label(QStringLiteral("Ручное управление"));
    QGridLayout *name_grid = new QGridLayout;
    name_grid->setSpacing(0);
    QGridLayout *switch_grid = new QGridLayout;
    switch_grid->setAlignment(Qt::AlignTop);
    switch_grid->setVerticalSpacing(2);
    const QStringList names{QStringLiteral("Батарейный BLVD"), QStringLiteral("Нагрузочный LLVD1"),
                            QStringLiteral("Нагрузочный LLVD2"),
                            QStringLiteral("Нагрузочный LLVD3")};
    // Each contactor gets a name and a state label on the left, and an on label, a switch and an
    // off label on the right, all at index i of their lists.
    for (int i = 0; i < 4; ++i) {
        QLabel *name = framed_label(names[i]);
        name->setFixedWidth(150);
        QLabel *state = framed_label(QString());
        state->setFixedWidth(70);
        contactor_name_labels.append(name);
        contactor_state_labels.append(state);
        name_grid->addWidget(name, i, 0);
        name_grid->addWidget(state, i, 1);
        QLabel *on = new QLabel(QStringLiteral("Вкл"));
        QLabel *off = new QLabel(QStringLiteral("Откл"));
        for (QLabel *l : {on, off}) {
            l->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
            l->setFont(label_font);
        }
        // Every switch starts in the active style; mode_look, state_look and show_contactors
        // change it later.
        Custom_Check_Box *box = new Custom_Check_Box;
        box->setAccessibleName(QStringLiteral("Ручное управление: ") + names[i]);
        box->setFixedWidth(40);
        box->setStyleSheet(active_switch_style);
        hand_on_labels.append(on);
        hand_off_labels.append(off);
        hand_control_boxes.append(box);
        switch_grid->addWidget(on, i, 0);
        switch_grid->addWidget(box, i, 1);
        switch_grid->addWidget(off, i, 2);
    }
    QWidget *contactors_panel = new QWidget;
    contactors_panel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    QGridLayout *contactors_grid = new QGridLayout(contactors_panel);
    contactors_grid->setAlignment(Qt::AlignTop);
    contactors_grid->addWidget(title_label(QStringLiteral("Контакторы")), 0, 0);
    // The expanding spacer pushes the hand-control column to the right edge of the panel.
    contactors_grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Maximum),
                             0, 1);
    contactors_grid->addWidget(hand_control_title_label, 0, 2);
    contactors_grid->addLayout(name_grid, 1, 0);
    contactors_grid->addLayout(switch_grid, 1, 2);

    // mains panel
    QGridLayout *phase_grid = new QGridLayout;
    phase_grid->setSpacing(0);
    for (int p = 0; p < 3; ++p) {
        QLabel *name = framed_label(QStringLiteral("L") + QString::number(p + 1));
        QLabel *value = framed_label(QStringLiteral("-"));
        value->setFixedWidth(70);
        mains_phase_labels.append(name);
        mains_value_labels.append(value);
        phase_grid->addWidget(name, p, 0);
        phase_grid->addWidget(value, p, 1);
    }
    QGridLayout *mains_grid = new QGridLayout;
    mains_grid->setAlignment(Qt::AlignTop);
    mains_grid->addWidget(title_label(QStringLiteral("Сеть")), 0, 0);
    mains_grid->addLayout(phase_grid, 1, 0);

    // dry contacts panel
    QGridLayout *dry_grid = new QGridLayout;
    dry_grid->addWidget(title_label(QStringLiteral("Сухие контакты")), 0, 0, 1, 4);
    QGridLayout *dry_columns[4];
    for (int c = 0; c < 4; ++c) {
        dry_columns[c] = new QGridLayout;
        dry_columns[c]->setSpacing(0);
        dry_grid->addLayout(dry_columns[c], 1, c);
    }
    // The 16 contacts fill four columns of four: contact 6 goes to column 1, row 1.
    for (int k = 1; k <= 16; ++k) {
        QLabel *name = framed_label(QStringLiteral("СК ") + QString::number(k));
        QLabel *state = framed_label(QString());
        dry_contact_name_labels.append(name);
        dry_contact_state_labels.append(state);
        dry_columns[(k - 1) / 4]->addWidget(name, (k - 1) % 4, 0);
        dry_columns[(k - 1) / 4]->addWidget(state, (k - 1) % 4, 1);
    }

    // distribution cabinets panel
    QGridLayout *cabinet_rows = new QGridLayout;
    cabinet_rows->setSpacing(0);
    for (int c = 1; c <= 4; ++c) {
        QLabel *name = framed_label(QStringLiteral("№") + QString::number(c));
        QLabel *current = framed_label(QStringLiteral("- A"));
        QLabel *link = framed_label(QStringLiteral("Нет связи"));
        cabinet_name_labels.append(name);
        cabinet_current_labels.append(current);
        cabinet_link_labels.append(link);
        cabinet_rows->addWidget(name, c - 1, 0);
        cabinet_rows->addWidget(current, c - 1, 1);
        cabinet_rows->addWidget(link, c - 1, 2);
    }
    QGridLayout *cabinet_grid = new QGridLayout;
    QLabel *cabinet_title = title_label(QStringLiteral("Распределительные шкафы"));
    cabinet_title->setWordWrap(true);
    cabinet_grid->addWidget(cabinet_title, 0, 0);
    cabinet_grid->addLayout(cabinet_rows, 1, 0);

    separator_line = new QFrame;
    separator_line->setFrameStyle(QFrame::HLine);

    // the main grid on a white scrollable surface
    QWidget *surface = new QWidget;
    surface->setStyleSheet(QStringLiteral("QWidget{background-color: white}"));
    QGridLayout *main_grid = new QGridLayout(surface);
    main_grid->addLayout(info_grid, 0, 0);
    main_grid->addLayout(mains_grid, 1, 0);
    main_grid->addWidget(contactors_panel, 0, 1);
    main_grid->addWidget(scheme_picture_label, 1, 1);
    main_grid->addLayout(load_grid, 1, 2);
    main_grid->addLayout(temperature_grid, 2, 2);
    // The breaker panel spans rows 0 to 3 of the last column, beside the info, scheme, battery and
    // separator rows.
    main_grid->addLayout(breaker_grid, 0, 3, 4, 1);
    main_grid->addLayout(battery_grid, 2, 1);
    main_grid->addWidget(separator_line, 3, 0, 1, 4);
    main_grid->addLayout(dry_grid, 4, 0, 1, 3);
    main_grid->addLayout(cabinet_grid, 4, 3);

    QScrollArea *scroll = new QScrollArea;
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background-color: white}"));
    scroll->setWidget(surface);
    // With a resizable widget the surface grows with the scroll area, and scroll bars appear only
    // below its minimum size.
    scroll->setWidgetResizable(true);
    QGridLayout *outer = new QGridLayout(this);
    outer->addWidget(scroll, 0, 0);
}

General_Parameters_Tab::~General_Parameters_Tab() = default;

void General_Parameters_Tab::bind(const Live_Values_Model *values,
                                  const Settings_File_Image *image, const QComboBox *combo)
{
    // Rebinding drops the old model's connections before the new one is connected.
    if (model)
        disconnect(model, nullptr, this, nullptr);
    model = values;
    settings = image;
    // The combo may be null; every reader then takes mode 0.
    mode_combo = combo;
    connect(model, &Live_Values_Model::block_changed, this,
            &General_Parameters_Tab::on_block_changed);
}

void General_Parameters_Tab::on_block_changed(Live_Block key)
{
    // Without a model or settings nothing is shown, since most panels need counts from the
    // settings.
    if (!model || !settings)
        return;
    const Live_Values &v = model->values();
    const Settings_File_Image &s = *settings;
    switch (key) {
    case Live_Block::General_Information:
        // a controller refused for its protocol keeps the clock as it was
        if (!General_Information_Record::is_outdated_protocol(
                v.general_information.protocol_version))
            show_clock(v.general_information, Live_Settings::time_zone(s));
        return;
    case Live_Block::Alarms:
        // The Alarms block drives only the equalize button, through the battery procedure state.
        show_procedure_state(Battery_Procedure_State::from(v.alarms.live));
        return;
    case Live_Block::Load:
        show_load(v.load, Live_Settings::breaker_count(s));
        return;
    case Live_Block::Battery:
        show_battery(v.battery, Live_Settings::battery_group_count(s));
        return;
    case Live_Block::Contactors:
        // Mode index 0 counts as automatic; any other index counts as hand control in mode_look.
        show_contactors(v.contactors, Live_Settings::contactor_count(s),
                        mode_combo ? mode_combo->currentIndex() : 0);
        return;
    case Live_Block::Mains:
        show_mains(v.mains, Live_Settings::mains_phase_count(s));
        return;
    case Live_Block::Temperatures:
        show_temperatures(v.temperatures);
        return;
    case Live_Block::Dry_Contacts:
        show_dry_contacts(v.dry_contacts, Live_Settings::dry_contact_count(s),
                          Live_Settings::dry_contact_normal_mask(s));
        return;
    case Live_Block::External_Ammeters:
        show_ammeters(v.ammeters);
        return;
    default:
        return;
    }
}

void General_Parameters_Tab::show_clock(const General_Information_Record &record,
                                        qint16 time_zone)
{
    set_text(clock_label, record.clock_text(time_zone));
}

void General_Parameters_Tab::show_load(const Load_Record &record, int breaker_count)
{
    // Every breaker's style is updated, including hidden ones, so a label is already right when a
    // larger count shows it.
    for (int i = 0; i < Load_Record::breaker_count; ++i) {
        const quint16 state = record.breaker_states[size_t(i)];
        // A state beyond the styles keeps the label's previous style.
        if (state < state_styles.size())
            set_style(breaker_labels[i], state_styles[state]);
        breaker_labels[i]->setVisible(i < breaker_count);
    }
    // Voltage is in 0.01 V and current in 0.001 A: 5430 gives "54.3 В", 12345 gives "12.345 А".
    set_text(load_voltage_label, general(record.voltage * 0.01) + QStringLiteral(" В"));
    set_text(load_current_label, general(record.current * 0.001) + QStringLiteral(" А"));
    // state 1 (thermal compensation) shows no picture; a state beyond the pictures keeps it
    if (record.state < load_state_pixmaps.size() && record.state != shown_load_state) {
        if (record.state == 1)
            load_state_picture_label->clear();
        else
            load_state_picture_label->setPixmap(load_state_pixmaps[record.state]);
        shown_load_state = record.state;
    }
    set_text(thermal_compensation_label,
             record.state == 1 ? QStringLiteral("ТЕРМОКОМПЕНСАЦИЯ") : QString());
}

void General_Parameters_Tab::show_battery(const Battery_Record &record, int group_count)
{
    for (int g = 0; g < 4; ++g) {
        const Battery_Record::Group &group = record.groups[size_t(g)];
        std::array<QLabel *, 4> &row = battery_group_rows[size_t(g)];
        const QString voltage = fixed(group.voltage * 0.01, 2) + QStringLiteral(" В");
        const QString current = fixed(group.current * 0.001, 3) + QStringLiteral(" А");
        // The state text starts from what is shown, so a state with both low bits set keeps it.
        QString state_text = row[1]->text();
        QString voltage_text = voltage;
        QString current_text = current;
        bool alarm = false;
        // Groups beyond the configured count show dashes with no alarm colour.
        if (g >= group_count) {
            state_text = voltage_text = current_text = QStringLiteral("-");
        } else {
            // The low two bits choose the case; in case 0, bits 2-3 pick the text. Example: state
            // 4 gives low bits 0 and (4 >> 2) & 3 = 1, so "Отключена" without alarm.
            switch (group.state & 0x3) {
            case 0: {
                static const char *const texts[] = {"Подключена", "Отключена", "Неизвестно",
                                                    "Ошибка"};
                state_text = QString::fromUtf8(texts[(group.state >> 2) & 0x3]);
                break;
            }
            case 1:
                state_text = QStringLiteral("Отключена");
                alarm = true;
                break;
            case 2:
                state_text = QStringLiteral("Ошибка");
                // In error the measured values are replaced by dashes.
                voltage_text = current_text = QStringLiteral("-");
                alarm = true;
                break;
            default:  // both bits: the state text stays
                break;
            }
        }
        set_text(row[1], state_text);
        set_text(row[2], voltage_text);
        set_text(row[3], current_text);
        // All four labels of a row take the same style, so a group in alarm is red across its
        // whole row.
        for (QLabel *label : row)
            set_style(label, group_state_styles[alarm ? 1 : 0]);
    }
    // In state 8 the battery current label keeps its last value.
    if (record.state != 8)
        set_text(battery_current_label, fixed(record.current * 0.001, 3) + QStringLiteral(" А"));
    // A state beyond the texts keeps the previous text.
    if (record.state < battery_state_texts.size())
        set_text(battery_state_label, battery_state_texts[record.state]);
}

// isHidden reflects explicit hiding rather than on-screen visibility, so the snapshot is right
// even while the tab is not shown.
General_Parameters_Tab::Switch_Look General_Parameters_Tab::current_look() const
{
    Switch_Look look;
    look.title = !hand_control_title_label->isHidden();
    for (int k = 0; k < 4; ++k) {
        look.rows[size_t(k)] = !hand_on_labels[k]->isHidden();
        look.styles[size_t(k)] = hand_control_boxes[k]->styleSheet();
        look.enabled[size_t(k)] = hand_control_boxes[k]->isEnabled();
    }
    return look;
}

// Each field of the look is written back, so callers can change only what they mean to and pass
// the rest through unchanged.
void General_Parameters_Tab::apply_look(const Switch_Look &look)
{
    hand_control_title_label->setVisible(look.title);
    for (int k = 0; k < 4; ++k) {
        hand_on_labels[k]->setVisible(look.rows[size_t(k)]);
        hand_off_labels[k]->setVisible(look.rows[size_t(k)]);
        set_style(hand_control_boxes[k], look.styles[size_t(k)]);
        hand_control_boxes[k]->setEnabled(look.enabled[size_t(k)]);
    }
}

// In automatic mode the title and rows are hidden and every switch disabled in the hidden style.
// In hand mode with writable settings everything is shown, enabled and active. In hand mode with
// read-only settings only the style changes. Only the writable hand mode sets
// hand_control_allowed.
void General_Parameters_Tab::mode_look(Switch_Look &look, int mode_index)
{
    const bool by_hand = mode_index != 0;
    if (!by_hand || !settings_read_only) {
        look.title = by_hand;
        look.rows.fill(by_hand);
    }
    for (int k = 0; k < 4; ++k) {
        if (!by_hand) {
            look.styles[size_t(k)] = hidden_switch_style;
            look.enabled[size_t(k)] = false;
        } else if (settings_read_only) {
            look.styles[size_t(k)] = locked_switch_style_2;
        } else {
            look.styles[size_t(k)] = active_switch_style;
            look.enabled[size_t(k)] = true;
        }
    }
    hand_control_allowed = by_hand && !settings_read_only;
}

void General_Parameters_Tab::state_look(Switch_Look &look, const std::array<bool, 4> &closed)
{
    // Read-only settings override everything else, and the mode is read from the combo, not passed
    // in.
    if (settings_read_only) {
        const int mode = mode_combo ? mode_combo->currentIndex() : 0;
        if (mode != 0) {
            look.styles.fill(locked_switch_style);
        } else {
            look.title = false;
            look.rows.fill(false);
            look.styles.fill(hidden_switch_style);
            look.enabled.fill(false);
        }
        hand_control_allowed = false;
        return;
    }
    // When hand control is not allowed the look from mode_look stands unchanged.
    if (!hand_control_allowed)
        return;
    // The switches take the controller's positions once, unless a hand change is pending; after
    // that boxes_synced stays set and the switches keep the user's choice.
    if (!boxes_synced && !hand_change_pending) {
        for (int k = 0; k < 4; ++k)
            hand_control_boxes[k]->setChecked(closed[size_t(k)]);
        // The switches are enabled only at that first sync; later calls keep whatever enabled
        // state the look already has.
        look.enabled.fill(true);
        boxes_synced = true;
    }
    look.styles.fill(active_switch_style);
}

// A mode change alone reshapes the switches without new contactor data.
void General_Parameters_Tab::contactors_hand_change_block_slot(int mode_index)
{
    Switch_Look look = current_look();
    mode_look(look, mode_index);
    apply_look(look);
}

// Applies contactor positions that come without a Contactor_Record.
void General_Parameters_Tab::set_contactors_state(bool blvd, bool llvd1, bool llvd2, bool llvd3)
{
    Switch_Look look = current_look();
    state_look(look, {blvd, llvd1, llvd2, llvd3});
    apply_look(look);
}

void General_Parameters_Tab::show_contactors(const Contactor_Record &record, int contactor_count,
                                             int mode)
{
    // the mode, the controller's positions, then the contactors present; the widgets are
    // touched once, with the end result
    Switch_Look look = current_look();
    mode_look(look, mode);
    state_look(look, {record.closed(0), record.closed(1), record.closed(2), record.closed(3)});
    const int n = contactor_count;
    // With no contactors the whole hand-control section is hidden and disabled, whatever the mode.
    if (n == 0) {
        look.title = false;
        look.rows.fill(false);
        look.enabled.fill(false);
    }
    for (int k = 0; k < 4; ++k) {
        QLabel *state = contactor_state_labels[k];
        // Contactors beyond the count show a dash on white and a hidden, disabled switch.
        if (k >= n) {
            set_text(state, QStringLiteral("-"));
            set_style(state, QLatin1String(white));
            look.enabled[size_t(k)] = false;
            look.styles[size_t(k)] = hidden_switch_style;
            continue;
        }
        // In hand mode the rows up to the last present contactor are shown: with 2 contactors,
        // rows 0 and 1 are visible and rows 2 and 3 hidden.
        if (mode != 0) {
            look.title = true;
            for (int row = 0; row < 4; ++row)
                look.rows[size_t(row)] = row <= k;
        }
        const bool closed = record.closed(k);
        set_text(state, closed ? QStringLiteral("Замкнут") : QStringLiteral("Разомкнут"));
        // A closed contactor shows white, an open one red.
        set_style(state, QLatin1String(closed ? white : red));
    }
    apply_look(look);
}

void General_Parameters_Tab::show_mains(const Mains_Record &record, int phase_count)
{
    // Starting from the shown text and style means a phase count of 0 leaves all three labels as
    // they were.
    std::array<QString, 3> text, style;
    for (int p = 0; p < 3; ++p) {
        text[size_t(p)] = mains_value_labels[p]->text();
        style[size_t(p)] = mains_value_labels[p]->styleSheet();
    }
    const auto phase = [&](int p) {
        const quint16 state = record.state[size_t(p)];
        // State 3 replaces the voltage with an error text; any state indexes the mains styles when
        // it is in range.
        text[size_t(p)] = state == 3 ? QStringLiteral("Ошибка")
                                     : QString::number(record.voltage[size_t(p)])
                                           + QStringLiteral(" В");
        if (state < mains_state_styles.size())
            style[size_t(p)] = mains_state_styles[state];
    };
    const auto dash = [&](int p) {
        text[size_t(p)] = QStringLiteral("-");
        style[size_t(p)] = mains_state_styles[0];
    };
    // The steps build on each other: count 1 shows phase 1 and two dashes, count 2 shows two
    // phases and one dash, count 3 shows all three.
    if (phase_count != 0) {
        phase(0);
        dash(1);
        dash(2);
    }
    if (phase_count > 1) {
        phase(1);
        dash(2);
    }
    if (phase_count == 3)
        phase(2);
    for (int p = 0; p < 3; ++p) {
        set_text(mains_value_labels[p], text[size_t(p)]);
        set_style(mains_value_labels[p], style[size_t(p)]);
    }
}

void General_Parameters_Tab::show_temperatures(const Temperature_Record &record)
{
    // Temperatures are in 0.1 degC: 235 shows "23.5 С".
    set_text(temperature_2_label,
             QStringLiteral("Т2 = ") + general(record.t2() * 0.1) + QStringLiteral(" С"));
    set_text(temperature_1_label,
             QStringLiteral("Т1 = ") + general(record.t1() * 0.1) + QStringLiteral(" С"));
    set_text(temperature_1_average_label,
             QStringLiteral("<Т1> = ") + general(record.t1_mean() * 0.1) + QStringLiteral(" С"));
}

void General_Parameters_Tab::show_dry_contacts(const Dry_Contact_Record &record, int count,
                                               quint16 normal_mask)
{
    const QString open = QStringLiteral("_/_");
    const QString closed = QStringLiteral("_-_");
    for (int i = 0; i < 16; ++i) {
        QLabel *label = dry_contact_state_labels[i];
        // A set bit i marks input i as normally open, which swaps the open and closed symbols for
        // the normal and alarm states.
        const bool normally_open = (normal_mask >> i) & 1u;
        // Inputs beyond the configured count are blank on gray.
        if (i >= count) {
            set_text(label, QString());
            set_style(label, QStringLiteral("QLabel{background-color: gray}"));
            continue;
        }
        switch (record.states[size_t(i)]) {
        case 0:
            set_text(label, normally_open ? open : closed);
            set_style(label, QLatin1String(white));
            break;
        case 1:
            set_text(label, normally_open ? closed : open);
            set_style(label, QLatin1String(red));
            break;
        case 2:
            set_text(label, QString());
            set_style(label, QStringLiteral("QLabel{background-color: #ffb900}"));
            break;
        // Any other state code leaves the label as it was.
        default:
            break;
        }
    }
}

void General_Parameters_Tab::show_ammeters(const Ammeter_Record &record)
{
    for (int c = 0; c < Ammeter_Record::cabinet_count; ++c) {
        set_text(cabinet_current_labels[c],
                 QString::number(record.current[size_t(c)]) + QStringLiteral(" А"));
        // A link value of 0 means the cabinet is connected.
        const bool linked = record.link[size_t(c)] == 0;
        set_text(cabinet_link_labels[c],
                 linked ? QStringLiteral("есть связь") : QStringLiteral("нет связи"));
        set_style(cabinet_link_labels[c], QLatin1String(linked ? white : red));
    }
}

void General_Parameters_Tab::show_procedure_state(const Battery_Procedure_State &state)
{
    show_equalizing(state.equalizing);
    equalize_button->setEnabled(state.equalize_enabled);
}

void General_Parameters_Tab::show_equalizing(bool running)
{
    // The temporary state exists only to get the button text for the given running flag.
    Battery_Procedure_State state;
    state.equalizing = running;
    equalize_running = running;
    // The text is set only when it differs.
    if (equalize_button->text() != state.equalize_text())
        equalize_button->setText(state.equalize_text());
}

void General_Parameters_Tab::forget_procedure_state()
{
    // Forgetting the procedure state puts the button back to its not-running text and disables it.
    show_equalizing(false);
    equalize_button->setEnabled(false);
}
