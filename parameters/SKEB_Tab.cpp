/*
 * Builds the cell-monitor tab and keeps it in step with the live values: the constructor lays out
 * a legend and four group panels of 30 cell rows each, and bind connects the tab to a
 * Live_Values_Model. When a block changes, on_block_changed finds the group whose block it is, and
 * show_group redraws that group from its record and the settings through gauges computed by
 * Cell_Gauges. When a block is forgotten, forget_group replaces the group's panel with a fresh
 * one. Nothing is drawn until bind has supplied both model and settings; shown_state remembers
 * each cell's picture between calls.
 */
#include "parameters/SKEB_Tab.h"

#include "parameters/Live_Settings.h"
#include "parameters/Live_Style.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/PercentageLabel.h"
#include "parameters/ReversePercentageLabel.h"
#include "widgets/Pictures.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>

using Live_Style::set_style;
using Live_Style::set_text;

namespace {

// Bar colours: in_band or out_of_band for the inner bars by the gauge's band flag, out_of_band for
// the outer bars once lit, and outer_bar only as the colour the outer bars are built with.
const QColor in_band(110, 232, 110);
const QColor out_of_band(232, 110, 110);
const QColor outer_bar(255, 0, 0);
// Edge styles: edge_built on creation, then edge_normal or edge_alarm once set_edge has run for
// that cell.
const char *const edge_built = "QFrame{color: #e89b9b; margin-top: 4}";
const char *const edge_normal = "QFrame{color: #e89b9b; background-color: white; margin-top: 4}";
const char *const edge_alarm = "QFrame{background-color: #e86e6e; margin-top: 4}";
const char *const separator_style = "QFrame{color : #c8c8c8}";

// a header holds its caption whole: at least width, wider where the font needs it
QLabel *panel_label(const QString &text, int width = 0)
{
    QLabel *label = new QLabel(text);
    label->setFrameStyle(QFrame::Panel);
    if (width)
        label->setMinimumWidth(width);
    return label;
}

QFrame *vertical_line(int line_width, const char *style, int max_height = 0)
{
    // A zero width or height or a null style leaves that property at the frame's default.
    QFrame *line = new QFrame;
    line->setFrameStyle(QFrame::VLine);
    if (line_width)
        line->setLineWidth(line_width);
    if (style)
        line->setStyleSheet(QLatin1String(style));
    if (max_height)
        line->setMaximumHeight(max_height);
    return line;
}

ReversePercentageLabel *low_bar(int width, bool red)
{
    // A low bar grows leftwards from its right edge, so placed left of the centre line it grows
    // away from it; red ones start in outer_bar, the others in the label's default green.
    ReversePercentageLabel *bar = new ReversePercentageLabel;
    bar->setFixedWidth(width);
    if (red)
        bar->set_color(outer_bar);
    return bar;
}

PercentageLabel *high_bar(int width, bool red)
{
    PercentageLabel *bar = new PercentageLabel;
    bar->setFixedWidth(width);
    if (red)
        bar->set_color(outer_bar);
    return bar;
}

QString tenths_text(qint64 value, int scale)
{
    // The value divided by scale, at most six significant digits and no trailing zeros: 1365 at
    // scale 100 gives 13.65, 250 at scale 10 gives 25.
    return QString::number(double(value) / scale, 'g', 6);
}

void set_edge(QFrame *edge, bool alarm)
{
    // Caps the edge at 20 pixels and styles it by the alarm flag; the line width is written only
    // when it differs from the current one.
    edge->setMaximumHeight(20);
    set_style(edge, QLatin1String(alarm ? edge_alarm : edge_normal));
    const int width = alarm ? -1 : 0;
    if (edge->lineWidth() != width)
        edge->setLineWidth(width);
}

} // namespace

SKEB_Tab::SKEB_Tab(QWidget *parent) : QWidget(parent)
{
    // -1 matches no state code, so the first show of each cell always sets its picture.
    for (auto &row : shown_state)
        row.fill(-1);
    // The order of these pictures makes the index the cell state code, 0 to 4, as the legend and
    // show_group use it.
    for (const char *name : {"images/skeb_state_ok.png", "images/skeb_state_v_low.png",
                             "images/skeb_state_v_high.png", "images/skeb_state_overheat.png",
                             "images/skeb_state_err.png"})
        cell_state_pixmaps.append(QPixmap(Pictures::path(QLatin1String(name))));

    main_grid = new QGridLayout;
    scroll_content = new QWidget;
    content_grid = new QGridLayout;
    content_grid->setAlignment(Qt::AlignTop);
    scroll_area = new QScrollArea;
    // The content is resized with the area, so scroll bars appear only when it cannot fit.
    scroll_area->setWidgetResizable(true);
    legend_area = new QWidget;
    legend_grid = new QGridLayout;
    legend_grid->setAlignment(Qt::AlignLeft);

    // picture state, text, row, column of the picture
    struct Legend { int state; const char *text; int row; int column; };
    // Pictures go in columns 0, 2 and 4 with their texts just right of them; state 3, overheat,
    // for example, sits at row 0, column 2 with its text in column 3.
    const Legend legend[] = {{0, " - Норма", 0, 0},
                             {3, " - Перегрев", 0, 2},
                             {4, " - Нет связи", 1, 2},
                             {1, " - Напряжение понижено", 0, 4},
                             {2, " - Напряжение повышено", 1, 4}};
    for (const Legend &l : legend) {
        QLabel *picture = new QLabel(QString());
        picture->setPixmap(cell_state_pixmaps[l.state]);
        QLabel *text = new QLabel(QString::fromUtf8(l.text));
        legend_pictures.append(picture);
        legend_texts.append(text);
        legend_grid->addWidget(picture, l.row, l.column);
        legend_grid->addWidget(text, l.row, l.column + 1);
    }
    legend_area->setLayout(legend_grid);

    groups_area = new QWidget;
    groups_grid = new QGridLayout;
    groups_grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    groups_grid->setSpacing(50);
    // group_views index g - 1 holds group g; each panel takes the grid that build_group made for
    // it.
    for (int g = 1; g <= groups; ++g) {
        group_panels.append(new QWidget);
        build_group(g);
        group_panels.last()->setLayout(group_views[size_t(g - 1)].grid);
    }
    // Groups 1 and 2 on the top row, 3 and 4 below.
    groups_grid->addWidget(group_panels[0], 0, 0);
    groups_grid->addWidget(group_panels[1], 0, 1);
    groups_grid->addWidget(group_panels[2], 1, 0);
    groups_grid->addWidget(group_panels[3], 1, 1);
    groups_area->setLayout(groups_grid);

    // The legend sits above the groups, both inside the scroll area.
    content_grid->addWidget(legend_area, 0, 0);
    content_grid->addWidget(groups_area, 1, 0);
    scroll_content->setLayout(content_grid);
    scroll_area->setWidget(scroll_content);
    main_grid->addWidget(scroll_area);
    setLayout(main_grid);
}

SKEB_Tab::~SKEB_Tab() = default;

void SKEB_Tab::build_group(int g)
{
    // Lays out group g: title in row 0, a blank row 1, headers in row 2 and cell k in row k + 3,
    // so 30 cells fill rows 3 to 32. Columns 0 to 3 hold number, state, voltage and temperature, 5
    // to 11 the voltage gauge, 13 a separator and 15 to 21 the temperature gauge, with gap labels
    // between. The widgets become children of the panel the grid is later set on.
    Cell_Group_View &v = group_views[size_t(g - 1)];
    v.grid = new QGridLayout;
    v.grid->setSpacing(0);
    v.title_label = new QLabel(QStringLiteral("Группа АКБ ") + QString::number(g));
    v.title_label->setStyleSheet(QStringLiteral("QLabel{font: bold}"));
    v.title_label->setAlignment(Qt::AlignCenter);
    v.grid->addWidget(v.title_label, 0, 0, 1, 4);
    v.blank_label = new QLabel(QString());
    v.grid->addWidget(v.blank_label, 1, 0, 1, 4);

    v.number_header = panel_label(QStringLiteral("№"), 20);
    v.state_header = panel_label(QStringLiteral("Статус"), 50);
    v.voltage_header = panel_label(QStringLiteral("U, В"), 40);
    v.temperature_header = panel_label(QStringLiteral("Т, С"), 40);
    v.grid->addWidget(v.number_header, 2, 0);
    v.grid->addWidget(v.state_header, 2, 1);
    v.grid->addWidget(v.voltage_header, 2, 2);
    v.grid->addWidget(v.temperature_header, 2, 3);
    for (QLabel *&gap : v.gap_labels)
        gap = new QLabel(QStringLiteral("  "));
    v.grid->addWidget(v.gap_labels[0], 2, 4);
    // Header labels over the gauge columns: the two side ones red, the middle one plain.
    const auto centred = [](bool red) {
        QLabel *label = new QLabel(QString());
        label->setAlignment(Qt::AlignCenter);
        if (red)
            label->setStyleSheet(QStringLiteral("QLabel{color: red}"));
        return label;
    };
    v.voltage_left_label = centred(true);
    v.mean_voltage_label = centred(false);
    v.voltage_right_label = centred(true);
    v.grid->addWidget(v.voltage_left_label, 2, 5, 1, 3);
    v.grid->addWidget(v.mean_voltage_label, 2, 7, 1, 3);
    v.grid->addWidget(v.voltage_right_label, 2, 10, 1, 3);
    v.grid->addWidget(v.gap_labels[1], 2, 12);
    v.header_separator = vertical_line(5, separator_style);
    v.grid->addWidget(v.header_separator, 2, 13);
    v.grid->addWidget(v.gap_labels[2], 2, 14);
    v.temperature_left_label = centred(true);
    v.mean_temperature_label = centred(false);
    v.temperature_right_label = centred(true);
    v.grid->addWidget(v.temperature_left_label, 2, 16, 1, 3);
    v.grid->addWidget(v.mean_temperature_label, 2, 17, 1, 3);
    v.grid->addWidget(v.temperature_right_label, 2, 18, 1, 3);
    v.grid->addWidget(v.gap_labels[3], 2, 22);

    for (int k = 0; k < cells; ++k) {
        const int row = k + 3;
        v.number_labels.append(panel_label(QString::number(k + 1)));
        QLabel *state = panel_label(QString());
        state->setAlignment(Qt::AlignCenter);
        v.state_labels.append(state);
        QLabel *voltage = panel_label(QString());
        voltage->setAlignment(Qt::AlignCenter);
        v.voltage_labels.append(voltage);
        QLabel *temperature = panel_label(QString());
        temperature->setAlignment(Qt::AlignCenter);
        v.temperature_labels.append(temperature);
        v.grid->addWidget(v.number_labels.last(), row, 0);
        v.grid->addWidget(state, row, 1);
        v.grid->addWidget(voltage, row, 2);
        v.grid->addWidget(temperature, row, 3);

        // Each gauge row, left to right: low outer bar 10 wide, edge, low inner bar 20 wide,
        // centre line, high inner bar, edge, high outer bar; show_gauge receives them in this
        // order.
        v.voltage_low_outer_bars.append(low_bar(10, true));
        v.voltage_low_edges.append(vertical_line(0, edge_built, 20));
        v.voltage_low_inner_bars.append(low_bar(20, false));
        v.voltage_centre_lines.append(vertical_line(5, nullptr));
        v.voltage_high_inner_bars.append(high_bar(20, false));
        v.voltage_high_edges.append(vertical_line(0, edge_built, 20));
        v.voltage_high_outer_bars.append(high_bar(10, true));
        v.grid->addWidget(v.voltage_low_outer_bars.last(), row, 5);
        v.grid->addWidget(v.voltage_low_edges.last(), row, 6);
        v.grid->addWidget(v.voltage_low_inner_bars.last(), row, 7);
        v.grid->addWidget(v.voltage_centre_lines.last(), row, 8);
        v.grid->addWidget(v.voltage_high_inner_bars.last(), row, 9);
        v.grid->addWidget(v.voltage_high_edges.last(), row, 10);
        v.grid->addWidget(v.voltage_high_outer_bars.last(), row, 11);

        v.row_separators.append(vertical_line(5, separator_style));
        v.grid->addWidget(v.row_separators.last(), row, 13);

        v.temperature_low_outer_bars.append(low_bar(10, true));
        v.temperature_low_edges.append(vertical_line(0, edge_built, 20));
        v.temperature_low_inner_bars.append(low_bar(20, false));
        v.temperature_centre_lines.append(vertical_line(5, nullptr));
        v.temperature_high_inner_bars.append(high_bar(20, false));
        v.temperature_high_edges.append(vertical_line(0, edge_built, 20));
        v.temperature_high_outer_bars.append(high_bar(10, true));
        v.grid->addWidget(v.temperature_low_outer_bars.last(), row, 15);
        v.grid->addWidget(v.temperature_low_edges.last(), row, 16);
        v.grid->addWidget(v.temperature_low_inner_bars.last(), row, 17);
        v.grid->addWidget(v.temperature_centre_lines.last(), row, 18);
        v.grid->addWidget(v.temperature_high_inner_bars.last(), row, 19);
        v.grid->addWidget(v.temperature_high_edges.last(), row, 20);
        v.grid->addWidget(v.temperature_high_outer_bars.last(), row, 21);
    }
}

void SKEB_Tab::bind(const Live_Values_Model *values, const Settings_File_Image *image)
{
    // The tab keeps both pointers, not copies; a second bind first drops every connection from the
    // previous model so its signals no longer reach the tab.
    if (model)
        disconnect(model, nullptr, this, nullptr);
    model = values;
    settings = image;
    connect(model, &Live_Values_Model::block_changed, this, &SKEB_Tab::on_block_changed);
    // A forgotten block resets the group whose block it is; a key of no group changes nothing.
    connect(model, &Live_Values_Model::block_forgotten, this, [this](Live_Block key) {
        for (int g = 1; g <= groups; ++g)
            if (cell_group_block(g) == key)
                forget_group(g);
    });
}

void SKEB_Tab::forget_group(int g)
{
    // a panel built anew is the panel before any read
    QWidget *old = group_panels[g - 1];
    // The old view's pointers are dropped here; its widgets live on in the old panel until that
    // panel is deleted below.
    group_views[size_t(g - 1)] = Cell_Group_View();
    build_group(g);
    QWidget *panel = new QWidget;
    panel->setLayout(group_views[size_t(g - 1)].grid);
    // replaceWidget hands back the layout item that held the old panel, and that item is deleted;
    // the old panel itself is out of the layout from here on.
    delete groups_grid->replaceWidget(old, panel);
    // A widget added to a parent that is already shown stays hidden until shown itself.
    panel->show();
    group_panels[g - 1] = panel;
    // Deleting the old panel also deletes the widgets of its grid, which are its children.
    delete old;
    // The fresh state labels have no picture, so the cache must say none too, or an unchanged
    // state would never be drawn.
    shown_state[size_t(g - 1)].fill(-1);
}

void SKEB_Tab::on_block_changed(Live_Block key)
{
    // Until bind has given both model and settings, changes are ignored.
    if (!model || !settings)
        return;
    // Only the first group whose block matches is redrawn; group count, cells per group and
    // deviation limits are read from the settings on every change.
    for (int g = 1; g <= groups; ++g) {
        if (cell_group_block(g) != key)
            continue;
        const Settings_File_Image &s = *settings;
        show_group(g, model->values().cell_groups.at(g - 1), Live_Settings::battery_group_count(s),
                   Cell_Gauges::cell_count(Live_Settings::elements_per_group(s),
                                           Live_Settings::elements_per_block_code(s)),
                   Live_Settings::deviation_up(s), Live_Settings::deviation_down(s));
        // The monitor switch is read again on each group update, so a changed setting shows or
        // hides the area at the next one.
        show_monitor(Live_Settings::cell_monitor_on(s));
        return;
    }
}

void SKEB_Tab::show_monitor(bool cell_monitor_on)
{
    // Hiding the area hides all four panels at once, whatever show_group set on each.
    groups_area->setVisible(cell_monitor_on);
}

void SKEB_Tab::show_gauge(const Cell_Gauges::Gauge &gauge, ReversePercentageLabel *low_outer,
                          QFrame *low_edge, ReversePercentageLabel *low_inner,
                          PercentageLabel *high_inner, QFrame *high_edge,
                          PercentageLabel *high_outer)
{
    // Inner bars take in_band or out_of_band by the gauge's flag; outer bars always take
    // out_of_band.
    const QColor &inner = gauge.inner_in_band ? in_band : out_of_band;
    set_edge(low_edge, gauge.low_edge_alarm);
    set_edge(high_edge, gauge.high_edge_alarm);
    // a colour alone does not repaint: a lit bar whose colour changed is repainted here
    const auto paint = [](auto *bar, const QColor &colour, int v) {
        // A bar at 0 paints nothing, so its colour is left alone until it lights; an inner bar
        // staying at -30 while going out of band is recoloured and, its value unchanged, repainted
        // by update.
        const bool recoloured = v != 0 && bar->color != colour;
        if (recoloured)
            bar->set_color(colour);
        // set_value repaints by itself when the value changes.
        if (bar->value != v)
            bar->set_value(v);
        else if (recoloured)
            bar->update();
    };
    paint(low_outer, out_of_band, gauge.low_outer);
    paint(low_inner, inner, gauge.low_inner);
    paint(high_inner, inner, gauge.high_inner);
    paint(high_outer, out_of_band, gauge.high_outer);
}

void SKEB_Tab::show_group(int g, const Cell_Group_Record &record, int group_count,
                          int cell_count, quint16 up, quint16 down)
{
    // A group number outside 1..4 is ignored.
    if (g < 1 || g > groups)
        return;
    QWidget *panel = group_panels[g - 1];
    // With a group count of 2, panels 3 and 4 are hidden and their rows are not updated.
    if (group_count < g) {
        panel->hide();
        return;
    }
    panel->show();
    Cell_Group_View &v = group_views[size_t(g - 1)];
    const Cell_Gauges::Group gauges = Cell_Gauges::compute(record, cell_count, up, down);
    // The gauges decide how many rows show: rows from gauges.cells on are hidden, so 18 cells show
    // rows 1 to 18 and hide the other 12.
    const int n = gauges.cells;
    for (int k = 0; k < cells; ++k) {
        const bool shown = k < n;
        QWidget *const row_widgets[] = {
            v.number_labels[k], v.state_labels[k], v.voltage_labels[k], v.temperature_labels[k],
            v.voltage_low_outer_bars[k], v.voltage_low_edges[k], v.voltage_low_inner_bars[k],
            v.voltage_centre_lines[k], v.voltage_high_inner_bars[k], v.voltage_high_edges[k],
            v.voltage_high_outer_bars[k], v.temperature_low_outer_bars[k],
            v.temperature_low_edges[k], v.temperature_low_inner_bars[k],
            v.temperature_centre_lines[k], v.temperature_high_inner_bars[k],
            v.temperature_high_edges[k], v.temperature_high_outer_bars[k]};
        for (QWidget *w : row_widgets)
            w->setVisible(shown);
        if (!shown)
            continue;
        const quint16 state = record.state[size_t(k)];
        int &shown_picture = shown_state[size_t(g - 1)][size_t(k)];
        // A state code past the last picture keeps the picture shown before; a cached picture
        // equal to the state is not set again.
        if (state < cell_state_pixmaps.size() && shown_picture != state) {
            v.state_labels[k]->setPixmap(cell_state_pixmaps[state]);
            shown_picture = state;
        }
        // Voltage is read in hundredths and temperature in tenths: 1365 shows 13.65, 254 shows
        // 25.4.
        set_text(v.voltage_labels[k], tenths_text(record.voltage[size_t(k)], 100));
        set_text(v.temperature_labels[k], tenths_text(record.temperature[size_t(k)], 10));
        show_gauge(gauges.voltage[size_t(k)], v.voltage_low_outer_bars[k],
                   v.voltage_low_edges[k], v.voltage_low_inner_bars[k],
                   v.voltage_high_inner_bars[k], v.voltage_high_edges[k],
                   v.voltage_high_outer_bars[k]);
        show_gauge(gauges.temperature[size_t(k)], v.temperature_low_outer_bars[k],
                   v.temperature_low_edges[k], v.temperature_low_inner_bars[k],
                   v.temperature_high_inner_bars[k], v.temperature_high_edges[k],
                   v.temperature_high_outer_bars[k]);
    }
    // The means are set whenever the panel is shown, even with no cell row visible.
    set_text(v.mean_voltage_label,
             Cell_Gauges::mean_text(gauges.voltage_mean, 2, QStringLiteral("В")));
    set_text(v.mean_temperature_label,
             Cell_Gauges::mean_text(gauges.temperature_mean, 1, QStringLiteral("C")));
}
