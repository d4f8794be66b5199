#pragma once

#include "journal/Test_Summary.h"

#include <QWidget>

#include <array>

class QPushButton;
class QTextEdit;

// Tab "Короткие батарейные тесты": the four latest stored short tests, one grey box each, the
// newest on the left. The transports read; the window keeps what they read and draws it.
// Place p: 0 the newest (column 0) .. 3 the fourth latest (column 3).
class Short_Tests_Window : public QWidget
{
    Q_OBJECT
public:
    static constexpr int places = Test_Files::shown_tests;

    explicit Short_Tests_Window(QWidget *parent = nullptr);
    ~Short_Tests_Window() override;

    // a read begins: every box forgets its test and is hidden
    void clear_places();
    // the summaries found go to their places (a result of 8 to none); the zero points are kept
    void show_tests(const Test_Summary_List &list);
    // a disconnect: the boxes are hidden
    void hide_results();

    // the test a place shows; shown false for none
    bool shown(int place) const;
    const Test_Summary &summary(int place) const { return summaries.at(size_t(place)); }
    const Test_Summary_List &last_read() const { return read; }

    bool snmp_mode = false;
    qint16 time_zone = 0;       // quarter hours
    bool test_running = false;  // the controller runs a short test

    QPushButton *read_button = nullptr;  // "Считать результаты тестов"
    std::array<QTextEdit *, places> result_boxes{};

private:
    std::array<bool, places> place_shown{};
    std::array<Test_Summary, places> summaries{};
    Test_Summary_List read;
};
