#include "journal/Eventlog_Block.h"

#include "journal/Event_Log_Model.h"
#include "reports/XML_Save_Eventlog.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableView>

Eventlog_Block::Eventlog_Block(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Eventlog"));
    model = new Event_Log_Model(this);

    table = new QTableView;
    table->setModel(model);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->hide();
    // rows of one height: the view never measures 10000 rows
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // at least the page's widths; the time column as wide as its text in the table's font,
    // the event column to the table's edge
    const int time_width =
        table->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00:00")) + 16;
    const int widths[] = {50, qMax(150, time_width), 200, 300};
    for (int column = 0; column < 4; ++column)
        table->setColumnWidth(column, widths[column]);
    table->horizontalHeader()->setStretchLastSection(true);
    resize(widths[0] + widths[1] + widths[2] + widths[3], 400);

    read_button = new QPushButton(QStringLiteral("Считать журнал"));
    read_button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    read_button->setEnabled(false);
    save_button = new QPushButton(QStringLiteral("Сохранить журнал в файл"));
    save_button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);

    progress_bar = new QProgressBar;
    progress_bar->setTextVisible(false);
    progress_bar->setRange(0, total_records);
    progress_bar->setValue(0);

    QGridLayout *layout = new QGridLayout(this);
    layout->addWidget(table, 0, 0, 1, 3);
    layout->addWidget(progress_bar, 1, 0, 1, 3);
    layout->addWidget(read_button, 2, 0);
    layout->addWidget(save_button, 2, 1);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);

    exporter = new XML_Save_Eventlog(this);
    connect(save_button, &QPushButton::clicked, exporter, &XML_Save_Eventlog::save_xml_slot);
    connect(this, &Eventlog_Block::update_progress_signal, this,
            &Eventlog_Block::update_progress_slot);
    // rows a read handed as hidden keep their place in the model but are not shown; the view
    // keeps a row hidden across a reset, so the rows of the log before are shown again first
    connect(model, &QAbstractItemModel::modelReset, this, [this]() {
        if (rows_hidden)
            for (int row = 0; row < model->rowCount(); ++row)
                table->setRowHidden(row, false);
        rows_hidden = false;
        hide_rows(0, model->rowCount() - 1);
    });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { hide_rows(first, last); });
    connect(model, &Event_Log_Model::rows_applied, this, &Eventlog_Block::rows_shown);
}

void Eventlog_Block::show_rows(const Event_Log_Rows &rows)
{
    model->show_rows_in_batches(rows);
}

bool Eventlog_Block::applying() const
{
    return model->applying();
}

void Eventlog_Block::hide_rows(int first, int last)
{
    if (!model->rows().any_hidden())
        return;
    for (int row = first; row <= last; ++row)
        if (model->row_hidden(row)) {
            table->setRowHidden(row, true);
            rows_hidden = true;
        }
}

Eventlog_Block::~Eventlog_Block() = default;

void Eventlog_Block::set_reading(bool reading)
{
    read_button->setText(reading ? QStringLiteral("Отмена") : QStringLiteral("Считать журнал"));
    table->setEnabled(!reading);
}

void Eventlog_Block::update_progress_slot(int value)
{
    progress_bar->setValue(value);
}
