/*
 * Shows the BMS block as 16 unit panels in a scroll area, under a legend of the two cell-status
 * pictures. After bind(), each change or loss of the model's BMS block redraws the panels from
 * model->values().bms and the settings' cell-monitor flag. show_units() keeps the last unit drawn
 * for each panel and rewrites a panel's texts only when its unit differs. It reapplies visibility
 * on every call.
 */
#include "parameters/BMS_Tab.h"

#include "parameters/BMS_One_Element.h"
#include "parameters/Bms_Record.h"
#include "parameters/Live_Settings.h"
#include "parameters/Live_Style.h"
#include "parameters/Live_Values_Model.h"
#include "widgets/Pictures.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTableWidget>

using Live_Style::set_text;

namespace {

// Fixed-point text with the given number of decimals; for example, 1234 * 0.01 with 2 decimals
// gives "12.34".
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

BMS_Tab::BMS_Tab(QWidget *parent) : QWidget(parent)
{
    // The order matters: index 0 is the normal picture and index 1 the alarm picture, both for the
    // legend and for the cell status.
    bms_state_pixmaps.append(QPixmap(Pictures::path(QStringLiteral("images/skeb_state_ok.png"))));
    bms_state_pixmaps.append(QPixmap(Pictures::path(QStringLiteral("images/skeb_state_err.png"))));

    scroll_area = new QScrollArea;
    scroll_area->setWidgetResizable(true);
    scroll_content = new QWidget;
    content_grid = new QGridLayout;
    content_grid->setAlignment(Qt::AlignTop);
    legend_grid = new QGridLayout;
    legend_grid->setAlignment(Qt::AlignLeft);

    const QStringList texts{QStringLiteral(" - Норма"), QStringLiteral(" - Авария")};
    for (int i = 0; i < 2; ++i) {
        QLabel *picture = new QLabel(QString());
        picture->setPixmap(bms_state_pixmaps[i]);
        QLabel *text = new QLabel(texts[i]);
        legend_pictures.append(picture);
        legend_texts.append(text);
        // Pictures and texts alternate in columns 0 to 3, and the spacer in column 4 keeps them to
        // the left.
        legend_grid->addWidget(picture, 0, 2 * i);
        legend_grid->addWidget(text, 0, 2 * i + 1);
    }
    legend_spacer = new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    legend_grid->addItem(legend_spacer, 0, 4);
    content_grid->addLayout(legend_grid, 0, 0);

    main_grid = new QGridLayout;
    // The panels start in row 1, below the legend in row 0.
    for (int u = 0; u < units; ++u) {
        BMS_One_Element *panel = new BMS_One_Element;
        panels.append(panel);
        // The titles become "BMS 1" to "BMS 16".
        panel->title_label->setText(panel->title_label->text() + QString::number(u + 1));
        content_grid->addWidget(panel, u + 1, 0);
    }
    scroll_content->setLayout(content_grid);
    scroll_area->setWidget(scroll_content);
    main_grid->addWidget(scroll_area);
    setLayout(main_grid);
}

BMS_Tab::~BMS_Tab() = default;

void BMS_Tab::bind(const Live_Values_Model *values, const Settings_File_Image *image)
{
    // On re-binding, the old model's connections are dropped first, so one change is not handled
    // twice.
    if (model)
        disconnect(model, nullptr, this, nullptr);
    model = values;
    settings = image;
    connect(model, &Live_Values_Model::block_changed, this, &BMS_Tab::on_block_changed);
    // forgotten: no unit, every panel hidden
    connect(model, &Live_Values_Model::block_forgotten, this, &BMS_Tab::on_block_changed);
}

void BMS_Tab::on_block_changed(Live_Block key)
{
    // Calls before bind() and changes to any other block are ignored.
    if (!model || !settings || key != Live_Block::Bms)
        return;
    show_units(model->values().bms, Live_Settings::cell_monitor_on(*settings));
}

void BMS_Tab::show_units(const Bms_Record &record, bool cell_monitor_on)
{
    for (int u = 0; u < units; ++u) {
        const Bms_Record::Unit &unit = record.units[size_t(u)];
        BMS_One_Element *p = panels[u];
        // Visibility is reapplied even for an unchanged unit, so a new present count or
        // cell-monitor flag still takes effect.
        p->setVisible(u < record.present && !cell_monitor_on);
        // The texts are skipped when the panel already shows an equal unit. The first call always
        // draws, because unit_shown starts false.
        if (unit_shown[size_t(u)] && shown_units[size_t(u)] == unit)
            continue;
        unit_shown[size_t(u)] = true;
        shown_units[size_t(u)] = unit;
        // Raw values are scaled for display: voltage, current and both capacities by 0.01, so 5312
        // shows as "53.12 В"; temperatures and cycles stay whole numbers.
        set_text(p->voltage_label,
                 QStringLiteral("Напряжение: ") + fixed(unit.voltage * 0.01, 2) + QStringLiteral(" В"));
        set_text(p->current_label,
                 QStringLiteral("Ток: ") + fixed(unit.current * 0.01, 2) + QStringLiteral(" А"));
        // A code past the end of the text list leaves the previous text in place.
        if (unit.status < p->bms_status_texts.size())
            set_text(p->status_label, QStringLiteral("Статус: ") + p->bms_status_texts[unit.status]);
        if (unit.state < p->bms_state_texts.size())
            set_text(p->state_label, QStringLiteral("Состояние: ") + p->bms_state_texts[unit.state]);
        set_text(p->temperature_1_label, QStringLiteral("Температура 1: ")
                                             + QString::number(unit.temperature_1) + QStringLiteral(" C"));
        set_text(p->temperature_2_label, QStringLiteral("Температура 2: ")
                                             + QString::number(unit.temperature_2) + QStringLiteral(" C"));
        set_text(p->capacity_label,
                 QStringLiteral("Емкость: ") + fixed(unit.capacity * 0.01, 2) + QStringLiteral(" Ач"));
        set_text(p->remaining_capacity_label, QStringLiteral("Оставшаяся емкость: ")
                                                  + fixed(unit.remaining_capacity * 0.01, 2)
                                                  + QStringLiteral(" Ач"));
        set_text(p->cycles_label, QStringLiteral("Количество циклов: ") + QString::number(unit.cycles));
        // Cell voltages are in thousandths: 3312 shows as "3.31 В" in the labels and as "3.312" in
        // the table.
        set_text(p->cell_min_label,
                 QStringLiteral("MIN: ") + fixed(unit.cell_voltage_min * 0.001, 2) + QStringLiteral(" В"));
        set_text(p->cell_max_label,
                 QStringLiteral("MAX: ") + fixed(unit.cell_voltage_max * 0.001, 2) + QStringLiteral(" В"));
        set_text(p->cell_spread_label, QStringLiteral("MAX-MIN: ")
                                           + fixed(unit.cell_voltage_spread * 0.001, 2)
                                           + QStringLiteral(" В"));
        for (int c = 0; c < Bms_Record::cell_count; ++c) {
            QTableWidgetItem *voltage = p->cell_table->item(1, c);
            const QString text = fixed(unit.cell_voltage[size_t(c)] * 0.001, 3);
            if (voltage && voltage->text() != text)
                voltage->setText(text);
            QTableWidgetItem *status = p->cell_table->item(2, c);
            const int picture = unit.cell_status[size_t(c)] != 0 ? 1 : 0;
            // UserRole holds the picture index plus one. A fresh item's data reads 0, so it always
            // gets its icon on the first draw, and later the icon is set only when the picture
            // changes.
            if (status && status->data(Qt::UserRole).toInt() != picture + 1) {
                status->setIcon(QIcon(bms_state_pixmaps[picture]));
                status->setData(Qt::UserRole, picture + 1);
            }
            // Columns past the unit's cell count are hidden; a count of 16 or more shows all of
            // them.
            p->cell_table->setColumnHidden(c, c >= unit.cell_count);
        }
    }
}
