#pragma once

#include "parameters/Live_Block.h"

#include "parameters/Cell_Gauges.h"

#include <QPixmap>
#include <QVector>
#include <QWidget>

#include <array>

class Live_Values_Model;
class PercentageLabel;
class QFrame;
class QGridLayout;
class QLabel;
class QScrollArea;
class ReversePercentageLabel;
class Settings_File_Image;

// The widgets of one battery group's panel on the cell monitor: per cell its number, state
// picture, voltage, temperature and a deviation gauge for each of the two.
struct Cell_Group_View
{
    QLabel *title_label = nullptr;
    QLabel *blank_label = nullptr;
    QGridLayout *grid = nullptr;
    QLabel *number_header = nullptr;
    QLabel *state_header = nullptr;
    QLabel *voltage_header = nullptr;
    QLabel *temperature_header = nullptr;
    QVector<QLabel *> number_labels;
    QVector<QLabel *> state_labels;
    QVector<QLabel *> voltage_labels;
    QVector<QLabel *> temperature_labels;
    QLabel *voltage_left_label = nullptr;
    QLabel *mean_voltage_label = nullptr;
    QLabel *voltage_right_label = nullptr;
    QVector<ReversePercentageLabel *> voltage_low_outer_bars;
    QVector<QFrame *> voltage_low_edges;
    QVector<ReversePercentageLabel *> voltage_low_inner_bars;
    QVector<QFrame *> voltage_centre_lines;
    QVector<PercentageLabel *> voltage_high_inner_bars;
    QVector<QFrame *> voltage_high_edges;
    QVector<PercentageLabel *> voltage_high_outer_bars;
    QFrame *header_separator = nullptr;
    QVector<QFrame *> row_separators;
    std::array<QLabel *, 4> gap_labels{};
    QLabel *temperature_left_label = nullptr;
    QLabel *mean_temperature_label = nullptr;
    QLabel *temperature_right_label = nullptr;
    QVector<ReversePercentageLabel *> temperature_low_outer_bars;
    QVector<QFrame *> temperature_low_edges;
    QVector<ReversePercentageLabel *> temperature_low_inner_bars;
    QVector<QFrame *> temperature_centre_lines;
    QVector<PercentageLabel *> temperature_high_inner_bars;
    QVector<QFrame *> temperature_high_edges;
    QVector<PercentageLabel *> temperature_high_outer_bars;
};

// Tab "СКЭБ" of the parameters page: the per-cell battery monitor, a legend of the five cell
// states and one panel per battery group (four at most).
class SKEB_Tab : public QWidget
{
    Q_OBJECT
public:
    explicit SKEB_Tab(QWidget *parent = nullptr);
    ~SKEB_Tab() override;

    static constexpr int groups = 4;
    static constexpr int cells = 30;

    void bind(const Live_Values_Model *model, const Settings_File_Image *settings);

    // group g = 1..4 from its record: the panel shown when the group count reaches g
    void show_group(int g, const Cell_Group_Record &record, int group_count, int cell_count,
                    quint16 up, quint16 down);
    // the group area follows the cell monitor switch of the settings
    void show_monitor(bool cell_monitor_on);

    QVector<QPixmap> cell_state_pixmaps;  // ok, voltage low, voltage high, overheat, no link
    QGridLayout *main_grid = nullptr;
    QWidget *scroll_content = nullptr;
    QGridLayout *content_grid = nullptr;
    QScrollArea *scroll_area = nullptr;
    QWidget *legend_area = nullptr;
    QGridLayout *legend_grid = nullptr;
    QVector<QLabel *> legend_pictures;
    QVector<QLabel *> legend_texts;
    QWidget *groups_area = nullptr;
    QGridLayout *groups_grid = nullptr;
    QVector<QWidget *> group_panels;
    std::array<Cell_Group_View, groups> group_views;

private:
    void build_group(int g);
    // group g's panel as before any read
    void forget_group(int g);
    void on_block_changed(Live_Block key);
    void show_gauge(const Cell_Gauges::Gauge &gauge, ReversePercentageLabel *low_outer,
                    QFrame *low_edge, ReversePercentageLabel *low_inner,
                    PercentageLabel *high_inner, QFrame *high_edge, PercentageLabel *high_outer);

    const Live_Values_Model *model = nullptr;
    const Settings_File_Image *settings = nullptr;
    // the state picture each cell shows; -1 none yet
    std::array<std::array<int, cells>, groups> shown_state;
};
