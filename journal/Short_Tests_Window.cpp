/*
 * Shows up to four stored short tests, one read-only box per column, filled from a summary list
 * the readers hand over. clear_places() resets every place before a read, show_tests() puts each
 * summary in its place and keeps the whole list for shown(), summary() and last_read(), and
 * hide_results() only hides the boxes without forgetting them. The box style's top padding depends
 * on the SNMP mode, so the style is set again each time a box is filled.
 */
#include "journal/Short_Tests_Window.h"

#include "journal/Test_Texts.h"

#include <QDebug>
#include <QGridLayout>
#include <QPushButton>
#include <QTextEdit>

namespace {

QString box_style(bool snmp)
{
    // Top padding 70 px in SNMP mode, where box_text draws six lines, and 60 px otherwise.
    return QStringLiteral("QTextEdit{border-radius: 10px; background-color: #d9d9d9; "
                          "padding-left: 6px; padding-top: %1px; font: 12px;}")
        .arg(snmp ? 70 : 60);
}

}

Short_Tests_Window::Short_Tests_Window(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Battery Short Tests"));
    QGridLayout *main_grid = new QGridLayout(this);
    main_grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    read_button = new QPushButton(QStringLiteral("Считать результаты тестов"));
    // Starts disabled; nothing in this window enables it.
    read_button->setEnabled(false);
    read_button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    main_grid->addWidget(read_button, 0, 0);

    for (int p = 0; p < places; ++p) {
        QTextEdit *box = new QTextEdit;
        box->setReadOnly(true);
        box->setFixedSize(240, 240);
        box->setStyleSheet(box_style(false));
        box->hide();
        result_boxes[size_t(p)] = box;
        QGridLayout *box_grid = new QGridLayout;
        box_grid->addWidget(box, 0, 0, 4, 4);
        // Box p goes to row 1, column p, so place 0, the newest test, is leftmost.
        main_grid->addLayout(box_grid, 1, p);
    }
}

Short_Tests_Window::~Short_Tests_Window() = default;

void Short_Tests_Window::clear_places()
{
    read = Test_Summary_List();
    // The kind is set to Short so last_read() gives a short-tests list even before any read has
    // ended.
    read.kind = Test_Files::Kind::Short;
    for (int p = 0; p < places; ++p) {
        place_shown[size_t(p)] = false;
        summaries[size_t(p)] = Test_Summary();
        result_boxes[size_t(p)]->clear();
        result_boxes[size_t(p)]->hide();
    }
}

void Short_Tests_Window::show_tests(const Test_Summary_List &list)
{
    read = list;
    for (const Test_Summary &s : list.summaries) {
        // Summaries with result 8 or with place -1 (a file not among the four latest) are skipped;
        // a later summary for the same place overwrites an earlier one.
        if (Test_Texts::hidden_result(s.record.result_code) || s.place < 0 || s.place >= places)
            continue;
        place_shown[size_t(s.place)] = true;
        summaries[size_t(s.place)] = s;
        QTextEdit *box = result_boxes[size_t(s.place)];
        box->show();
        // While the controller runs a short test the newest box shows a running note instead of
        // its stored values.
        if (s.place == 0 && test_running)
            box->setPlainText(QStringLiteral("ИДЕТ ТЕСТ"));
        else
            box->setHtml(Test_Texts::box_text(
                s.record, time_zone, snmp_mode,
                Test_Texts::result_text(s.record.result_code, Test_Texts::Window::Short)));
        box->setStyleSheet(box_style(snmp_mode));
    }
    qDebug() << "short tests found:" << list.summaries.size();
}

void Short_Tests_Window::hide_results()
{
    for (QTextEdit *box : result_boxes)
        box->hide();
}

bool Short_Tests_Window::shown(int place) const
{
    // The range is checked first so a place outside 0..3 gives false instead of indexing past the
    // array.
    return place >= 0 && place < places && place_shown[size_t(place)];
}
