/*
 * Builds and updates the battery tests window: four result places laid out two by two, and beside
 * them a column with a progress bar, a colour strip and the control points table. Each place has a
 * result box, a number label, a save panel, a points button and its own XML exporter. The caller
 * runs clear_places before a read, show_tests with the summaries found, then take_control_points
 * as points arrive; set_test_buttons_enabled and hide_results follow the link state. place_data
 * keeps each place's summary and points by value, and each place's exporter gets the same test and
 * points, so its save button exports what its box shows.
 */
#include "journal/Tests_Window.h"

#include "journal/Control_Point_Grid_Delegate.h"
#include "journal/Control_Points_Table_Model.h"
#include "journal/Test_Texts.h"
#include "reports/XML_Save_Obj.h"
#include "widgets/Pictures.h"

#include <QDebug>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The 60px top padding keeps the box text below the number label and save panel, which the place
// grid lays over the box's top row.
const char *const grey_box_style = "QTextEdit{border-radius: 10px; background-color: #d9d9d9; "
                                   "padding-left: 6px; padding-top: 60px; font: 12px;}";
const char *const points_button_style =
    "QPushButton{background-color: #dde4e4;border-style: outset;border-width: 2px;border-radius: "
    "10px;border-color: beige;font: 11px;padding: 6px;}QPushButton:hover{background-color: "
    "#d5ead5}QPushButton:pressed{background-color: #c8eac8}";
const char *const save_button_style = "QPushButton { border: none; background: transparent} "
                                      "QPushButton:hover{margin-top: 2} QPushButton:pressed{margin-top: 4}";

// Same geometry as the grey box with only the background swapped, so colouring a box after its
// points load does not move its text.
QString coloured_box_style(const QString &colour)
{
    return QStringLiteral("QTextEdit{border-radius: 10px; background-color: ") + colour
           + QStringLiteral("; padding-left: 6px; padding-top: 60px; font: 12px}");
}

}

// Returns the fixed colour of a place, shared by its box and by the strip above the table; a place
// outside 0 .. places-1 gets an empty QString.
QString Tests_Window::place_colour(int place)
{
    static const char *const colours[places] = {"#ddc5ff", "#ffaf80", "#80d9ff", "#80ffaf"};
    return place >= 0 && place < places ? QLatin1String(colours[place]) : QString();
}

Tests_Window::Tests_Window(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Battery Tests"));
    resize(600, 800);
    const QIcon save_icon(Pictures::path(QStringLiteral("images/save_folder.png")));

    // the places two by two, the newest top left, the points of one beside them: at the window's
    // default size (1150 x 720) the four boxes show whole without scrolling sideways
    QGridLayout *main_grid = new QGridLayout(this);
    main_grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Column 2 holds the points column and takes all spare width, while the two place columns keep
    // the fixed box size.
    main_grid->setColumnStretch(2, 1);

    read_button = new QPushButton(QStringLiteral("Считать результаты тестов"));
    read_button->setEnabled(false);
    read_button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    // The read button spans all three columns of row 0 and stays disabled until
    // set_test_buttons_enabled(true).
    main_grid->addWidget(read_button, 0, 0, 1, 3, Qt::AlignLeft);

    // Every widget of a place is created hidden or disabled and kept in the per-place arrays;
    // show_tests, take_control_points and set_test_buttons_enabled reveal them later.
    for (int p = 0; p < places; ++p) {
        QTextEdit *box = new QTextEdit;
        box->setReadOnly(true);
        box->setFixedSize(240, 240);
        box->setStyleSheet(QLatin1String(grey_box_style));
        box->hide();
        result_boxes[size_t(p)] = box;

        QLabel *number = new QLabel(QString::number(p + 1));
        number->setAlignment(p == 0 ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter);
        number->setFixedSize(40, 40);
        number->setStyleSheet(QStringLiteral("QLabel{padding: 5px; font: bold 14px; margin: 5px }"));
        number->hide();
        number_labels[size_t(p)] = number;

        QWidget *panel = new QWidget;
        QGridLayout *panel_grid = new QGridLayout(panel);
        panel_grid->setContentsMargins(10, 10, 10, 10);
        QLabel *save_label = new QLabel(QStringLiteral("Сохранить"));
        QPushButton *save = new QPushButton;
        save->setIcon(save_icon);
        save->setIconSize(QSize(28, 25));
        save->setFixedSize(28, 29);
        save->setStyleSheet(QLatin1String(save_button_style));
        panel_grid->addWidget(save_label, 0, 0);
        panel_grid->addWidget(save, 0, 1);
        save_label->hide();
        save->hide();
        // The panel stays disabled, even after its save button is shown, until
        // set_test_buttons_enabled runs with points loaded for this place.
        panel->setEnabled(false);
        save_panels[size_t(p)] = panel;
        save_labels[size_t(p)] = save_label;
        save_buttons[size_t(p)] = save;

        QPushButton *points = new QPushButton(QStringLiteral("Показать данные контрольных точек"));
        points->setStyleSheet(QLatin1String(points_button_style));
        points->setFixedWidth(240);
        points->setEnabled(false);
        points->hide();
        points_buttons[size_t(p)] = points;
        // p is captured by value, so each button reports its own place; the window reads nothing
        // itself and only signals.
        connect(points, &QPushButton::clicked, this, [this, p]() { emit points_requested(p); });

        // The exporter is parented to the window, not to the panel; show_tests sets its test,
        // take_control_points its points, and clear_places drops its blocks.
        XML_Save_Obj *exporter = new XML_Save_Obj(this);
        exporters[size_t(p)] = exporter;
        connect(save, &QPushButton::clicked, exporter, &XML_Save_Obj::save_xml_slot);

        QGridLayout *place_grid = new QGridLayout;
        place_grid->addWidget(box, 0, 0, 4, 4);
        place_grid->addWidget(points, 3, 0, 1, 4);
        place_grid->addWidget(number, 0, 0);
        place_grid->addWidget(panel, 0, 3);
        // Place p goes to row 1 + p / 2, column p % 2: place 0 at (1, 0), 1 at (1, 1), 2 at (2,
        // 0), 3 at (2, 1), so the newest sits top left.
        main_grid->addLayout(place_grid, 1 + p / 2, p % 2);
    }

    progress_bar = new QProgressBar;
    progress_bar->setRange(0, 344);
    progress_bar->hide();
    colour_strip = new QLabel;

    // a model and a delegate that draws each grid: no widget a cell, so that a table of 22
    // points with their monoblocks is built and drawn without holding the window
    points_model = new Control_Points_Table_Model(this);
    points_table = new QTableView;
    points_table->setModel(points_model);
    // The delegate is parented to the table, so it is deleted with the table.
    points_table->setItemDelegate(new Control_Point_Grid_Delegate(points_model, points_table));
    points_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    points_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    points_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    points_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    points_table->hide();

    QVBoxLayout *points_column = new QVBoxLayout;
    points_column->addWidget(progress_bar);
    points_column->addWidget(colour_strip);
    points_column->addWidget(points_table, 1);
    points_column->addStretch();
    // The points column starts at row 1, column 2 and spans both place rows; within it the table
    // takes the stretch.
    main_grid->addLayout(points_column, 1, 2, 2, 1);
}

Tests_Window::~Tests_Window() = default;

// Resets every place to an empty Place, so nothing from an earlier read stays shown or exportable;
// the progress bar is zeroed but keeps its visibility.
void Tests_Window::clear_places()
{
    for (int p = 0; p < places; ++p) {
        place_data[size_t(p)] = Place();
        result_boxes[size_t(p)]->clear();
        result_boxes[size_t(p)]->setStyleSheet(QLatin1String(grey_box_style));
        result_boxes[size_t(p)]->hide();
        number_labels[size_t(p)]->hide();
        points_buttons[size_t(p)]->hide();
        save_labels[size_t(p)]->hide();
        save_buttons[size_t(p)]->hide();
        save_panels[size_t(p)]->setEnabled(false);
        exporters[size_t(p)]->clear_blocks();
    }
    points_table->hide();
    points_model->clear();
    colour_strip->setStyleSheet(QString());
    progress_bar->setValue(0);
}

// Fills only the places the summaries name, and places no summary names keep their previous state,
// so clear_places must come first. A summary whose result code Test_Texts::hidden_result accepts,
// or whose place is outside 0 .. places-1, is skipped.
void Tests_Window::show_tests(const Test_Summary_List &list)
{
    for (const Test_Summary &summary : list.summaries) {
        if (Test_Texts::hidden_result(summary.record.result_code))
            continue;
        const int p = summary.place;
        if (p < 0 || p >= places)
            continue;
        Place &place = place_data[size_t(p)];
        // Resetting the place drops points loaded for an earlier test, so points_loaded stays
        // false until take_control_points runs again.
        place = Place();
        place.shown = true;
        place.summary = summary;
        // the box's exporter takes this test; points of another test are not exported with it
        exporters[size_t(p)]->test = summary.record;
        exporters[size_t(p)]->time_zone = time_zone;
        exporters[size_t(p)]->clear_blocks();
        QTextEdit *box = result_boxes[size_t(p)];
        box->show();
        number_labels[size_t(p)]->show();
        progress_bar->show();
        // While a test runs, place 0 shows only the running-test text and has no visible points
        // button, so its points cannot be requested.
        if (p == 0 && test_running) {
            points_buttons[size_t(p)]->hide();
            box->setPlainText(QStringLiteral("ИДЕТ ТЕСТ"));
            continue;
        }
        points_buttons[size_t(p)]->show();
        box->setHtml(Test_Texts::box_text(summary.record, time_zone, snmp_mode,
                                          Test_Texts::result_text(summary.record.result_code)));
    }
    // All four buttons are enabled, including those of places left hidden.
    for (QPushButton *button : points_buttons)
        button->setEnabled(true);
    qDebug().noquote() << "(1)Количество структур:" << list.summaries.size();
}

// Accepts points only for a place shown by show_tests, so points for a place cleared meanwhile are
// dropped. The exporter gets the same points, the box takes the place colour, the save controls
// appear and the table switches to this place.
void Tests_Window::take_control_points(int p, const Control_Points &points)
{
    if (p < 0 || p >= places || !place_data[size_t(p)].shown)
        return;
    Place &place = place_data[size_t(p)];
    place.points = points;
    place.points_loaded = true;
    exporters[size_t(p)]->take_points(points);
    result_boxes[size_t(p)]->setStyleSheet(coloured_box_style(place_colour(p)));
    save_buttons[size_t(p)]->show();
    save_labels[size_t(p)]->show();
    show_control_points(p);
}

// Switches the table to points already held for place p without asking for a read; a place with no
// loaded points leaves the table as it is.
void Tests_Window::show_control_points(int p)
{
    if (p < 0 || p >= places || !place_data[size_t(p)].points_loaded)
        return;
    fill_points_table(place_data[size_t(p)].points);
    colour_strip->setStyleSheet(QStringLiteral("QLabel{background-color: ") + place_colour(p)
                                + QLatin1Char('}'));
    points_table->show();
}

// Sizes rows and columns to the new contents, then switches the header to Interactive so the user
// can drag column widths afterwards; the last section takes the spare width.
void Tests_Window::fill_points_table(const Control_Points &points)
{
    points_model->show_points(points, time_zone, !snmp_mode);
    points_table->resizeRowsToContents();
    points_table->resizeColumnsToContents();
    points_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    points_table->horizontalHeader()->setStretchLastSection(true);
}

// Places with loaded points keep their points button and save panel enabled whatever on is; the
// other points buttons and the read button follow on. Save panels of places without points are
// left untouched.
void Tests_Window::set_test_buttons_enabled(bool on)
{
    for (int p = 0; p < places; ++p) {
        if (place_data[size_t(p)].points_loaded) {
            points_buttons[size_t(p)]->setEnabled(true);
            save_panels[size_t(p)]->setEnabled(true);
        } else {
            points_buttons[size_t(p)]->setEnabled(on);
        }
    }
    read_button->setEnabled(on);
}

// Hides widgets only: place_data, the exporters and the box styles stay as they are, and
// clear_places is what forgets them.
void Tests_Window::hide_results()
{
    points_table->hide();
    for (int p = 0; p < places; ++p) {
        result_boxes[size_t(p)]->hide();
        number_labels[size_t(p)]->hide();
        save_buttons[size_t(p)]->hide();
        save_labels[size_t(p)]->hide();
        points_buttons[size_t(p)]->hide();
    }
    progress_bar->hide();
    colour_strip->setStyleSheet(QString());
}
