#include "parameters/BMS_One_Element.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpacerItem>
#include <QTableWidget>

// Builds one BMS unit's panel: a bold title, a 3 by 16 cell table, twelve value labels and a
// spacer, all in a top-aligned grid. The labels start with only their captions, and the table's
// voltage and status items start empty. The BMS tab fills them in and appends the unit number to
// the title.
BMS_One_Element::BMS_One_Element(QWidget *parent) : QWidget(parent)
{
    panel_grid = new QGridLayout;
    panel_grid->setAlignment(Qt::AlignTop);
    // Indexed by the unit's status code, so code 0 is the first text and code 8 the last; the tab
    // skips any code past the end of the list.
    bms_status_texts = QStringList{
        QStringLiteral("Норма"), QStringLiteral("Авария"), QStringLiteral("Ошибка соединения"),
        QStringLiteral("Неизвестный тип"), QStringLiteral("Ошибка ячейки по напряжению"),
        QStringLiteral("Ошибка выравнивания"), QStringLiteral("Ошибка по напряжению"),
        QStringLiteral("Ошибка по температуре"), QStringLiteral("Ошибка по току")};
    // Indexed by the unit's state code, 0 to 4.
    bms_state_texts = QStringList{QStringLiteral("Режим ожидания"), QStringLiteral("Заряд"),
                                  QStringLiteral("Разряд"), QStringLiteral("В защите"),
                                  QStringLiteral("В ограничении по току")};
    title_label = new QLabel(QStringLiteral("BMS "));
    title_label->setStyleSheet(QStringLiteral("QLabel{font: bold}"));

    // Three rows (number, voltage, status) by 16 columns, one column per cell; the tab hides the
    // columns past the unit's cell count.
    cell_table = new QTableWidget(3, 16);
    cell_table->setVerticalHeaderLabels({QStringLiteral("№ элемента"),
                                         QStringLiteral("Напряжение, В"),
                                         QStringLiteral("Статус")});
    cell_table->horizontalHeader()->hide();
    cell_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    cell_table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The stretched rows share this fixed 100-pixel height.
    cell_table->setFixedHeight(100);
    cell_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cell_table->setSelectionMode(QAbstractItemView::NoSelection);
    cell_table->setFocusPolicy(Qt::NoFocus);
    // Every cell gets its items here, so the tab can update them through item() without creating
    // any; row 0 holds the numbers 1 to 16.
    for (int c = 0; c < 16; ++c) {
        cell_table->setItem(0, c, new QTableWidgetItem(QString::number(c + 1)));
        cell_table->setItem(1, c, new QTableWidgetItem(QString()));
        cell_table->setItem(2, c, new QTableWidgetItem(QString()));
    }

    voltage_label = new QLabel(QStringLiteral("Напряжение: "));
    current_label = new QLabel(QStringLiteral("Ток: "));
    status_label = new QLabel(QStringLiteral("Статус: "));
    state_label = new QLabel(QStringLiteral("Состояние: "));
    temperature_1_label = new QLabel(QStringLiteral("Температура 1: "));
    temperature_2_label = new QLabel(QStringLiteral("Температура 2: "));
    capacity_label = new QLabel(QStringLiteral("Емкость: "));
    remaining_capacity_label = new QLabel(QStringLiteral("Оставшаяся емкость: "));
    cycles_label = new QLabel(QStringLiteral("Количество циклов: "));
    cell_min_label = new QLabel(QStringLiteral("MIN: "));
    cell_max_label = new QLabel(QStringLiteral("MAX: "));
    cell_spread_label = new QLabel(QStringLiteral("MAX-MIN: "));
    // Placed in row 5 and expanding vertically, it pushes the rows above it to the top.
    bottom_spacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);

    panel_grid->addWidget(title_label, 0, 0);
    // The table spans all four label columns.
    panel_grid->addWidget(cell_table, 1, 0, 1, 4);
    panel_grid->addWidget(cell_min_label, 2, 0);
    panel_grid->addWidget(cell_max_label, 2, 1);
    panel_grid->addWidget(cell_spread_label, 2, 2);
    panel_grid->addWidget(cycles_label, 2, 3);
    panel_grid->addWidget(voltage_label, 3, 0);
    panel_grid->addWidget(capacity_label, 3, 1);
    panel_grid->addWidget(temperature_1_label, 3, 2);
    panel_grid->addWidget(state_label, 3, 3);
    panel_grid->addWidget(current_label, 4, 0);
    panel_grid->addWidget(remaining_capacity_label, 4, 1);
    panel_grid->addWidget(temperature_2_label, 4, 2);
    panel_grid->addWidget(status_label, 4, 3);
    panel_grid->addItem(bottom_spacer, 5, 0);
    // Once set, the grid belongs to the panel, and the widgets and spacer in it go with it.
    setLayout(panel_grid);
}

BMS_One_Element::~BMS_One_Element() = default;
