#pragma once

#include "journal/Control_Points.h"
#include "journal/Test_Summary.h"

#include <QWidget>

#include <array>

class Control_Points_Table_Model;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTextEdit;
class XML_Save_Obj;

// Tab "Стандартные батарейные тесты": the four latest stored standard tests as four result boxes,
// two by two with the newest top left, the control points of one of them in a table beside them.
// The transports read; the window keeps what they read, by value, and draws it.
//
// Place p: 0 the newest (top left, "1"), 1 the second latest (top right), 2 the third (bottom
// left), 3 the fourth latest (bottom right).
class Tests_Window : public QWidget
{
    Q_OBJECT
public:
    static constexpr int places = Test_Files::shown_tests;

    // what one place shows
    struct Place
    {
        bool shown = false;
        Test_Summary summary;
        bool points_loaded = false;
        Control_Points points;
    };

    explicit Tests_Window(QWidget *parent = nullptr);
    ~Tests_Window() override;

    static QString place_colour(int place);

    const Place &place(int p) const { return place_data.at(size_t(p)); }

    // a summary read begins: every place forgets its test and its points and is hidden
    void clear_places();
    // the summaries found: each goes to its place (a result of 8 to none)
    void show_tests(const Test_Summary_List &list);
    // the points read of a place: kept, its box coloured, the table shows them
    void take_control_points(int place, const Control_Points &points);
    // the table shows the loaded points of a place (no read)
    void show_control_points(int place);
    // the points buttons of loaded places stay usable; the others and the read button follow on
    void set_test_buttons_enabled(bool on);
    // a disconnect: boxes, buttons, table and progress hidden
    void hide_results();

    bool snmp_mode = false;
    qint16 time_zone = 0;             // quarter hours, for the times shown
    quint32 serial_number = 0;        // for the workbook export
    quint16 battery_group_count = 0;  // for the workbook export
    bool test_running = false;        // the controller runs a standard test

    QPushButton *read_button = nullptr;  // "Считать результаты тестов"
    std::array<QTextEdit *, places> result_boxes{};
    std::array<QLabel *, places> number_labels{};
    std::array<QWidget *, places> save_panels{};
    std::array<QLabel *, places> save_labels{};
    std::array<QPushButton *, places> save_buttons{};
    std::array<QPushButton *, places> points_buttons{};
    QProgressBar *progress_bar = nullptr;  // 0 .. 344
    QLabel *colour_strip = nullptr;
    // the points of the place shown: a row a point, the seventh column its monoblock grid
    QTableView *points_table = nullptr;
    Control_Points_Table_Model *points_model = nullptr;
    // one hidden exporter per result box; its save button starts it
    std::array<XML_Save_Obj *, places> exporters{};

signals:
    // the points button of a place was clicked
    void points_requested(int place);

private:
    void fill_points_table(const Control_Points &points);

    std::array<Place, places> place_data;
};
