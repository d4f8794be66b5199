#pragma once

#include "parameters/Live_Block.h"

#include "parameters/Bms_Record.h"

#include <QPixmap>
#include <QVector>
#include <QWidget>

#include <array>

class BMS_One_Element;
class Live_Values_Model;
class QGridLayout;
class QLabel;
class QScrollArea;
class QSpacerItem;
class Settings_File_Image;

// Tab "BMS" of the parameters page: one panel per BMS unit of a Li-Ion battery, up to 16.
class BMS_Tab : public QWidget
{
    Q_OBJECT
public:
    explicit BMS_Tab(QWidget *parent = nullptr);
    ~BMS_Tab() override;

    static constexpr int units = 16;

    void bind(const Live_Values_Model *model, const Settings_File_Image *settings);

    // every unit into its panel; the panels of the units present are shown while the cell
    // monitor is off (a plant with the cell monitor has no BMS)
    void show_units(const Bms_Record &record, bool cell_monitor_on);

    QVector<QPixmap> bms_state_pixmaps;  // normal, alarm
    QGridLayout *legend_grid = nullptr;
    QVector<QLabel *> legend_pictures;
    QVector<QLabel *> legend_texts;
    QSpacerItem *legend_spacer = nullptr;
    QGridLayout *main_grid = nullptr;
    QScrollArea *scroll_area = nullptr;
    QWidget *scroll_content = nullptr;
    QGridLayout *content_grid = nullptr;
    QVector<BMS_One_Element *> panels;

private:
    void on_block_changed(Live_Block key);

    const Live_Values_Model *model = nullptr;
    const Settings_File_Image *settings = nullptr;
    // what the panels show now: a unit that did not change is left alone
    std::array<Bms_Record::Unit, units> shown_units{};
    std::array<bool, units> unit_shown{};
};
