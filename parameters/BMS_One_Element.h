#pragma once

#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QSpacerItem;
class QTableWidget;

// One BMS unit's panel on the BMS tab: its title, a table of its 16 cells (number, voltage,
// status picture) and twelve value labels.
class BMS_One_Element : public QWidget
{
    Q_OBJECT
public:
    explicit BMS_One_Element(QWidget *parent = nullptr);
    ~BMS_One_Element() override;

    QGridLayout *panel_grid = nullptr;
    QStringList bms_status_texts;
    QStringList bms_state_texts;
    QLabel *title_label = nullptr;
    QTableWidget *cell_table = nullptr;
    QLabel *voltage_label = nullptr;
    QLabel *current_label = nullptr;
    QLabel *status_label = nullptr;
    QLabel *state_label = nullptr;
    QLabel *temperature_1_label = nullptr;
    QLabel *temperature_2_label = nullptr;
    QLabel *capacity_label = nullptr;
    QLabel *remaining_capacity_label = nullptr;
    QLabel *cycles_label = nullptr;
    QLabel *cell_min_label = nullptr;
    QLabel *cell_max_label = nullptr;
    QLabel *cell_spread_label = nullptr;
    QSpacerItem *bottom_spacer = nullptr;
};
