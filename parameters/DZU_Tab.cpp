/*
 * Fills a 180-row, 8-column rectifier table from two live blocks. on_block_changed sends block
 * Rectifiers to show_modules, which writes numbers, states, output voltage and current and sets
 * the column set by module type. Rectifier_Details goes to show_details, which writes the
 * identifier, AC voltage, input current and temperature and hides rows beyond the module count.
 * Shown_Row keeps what each row last showed, so unchanged modules are skipped, and set_cell writes
 * only text that differs. forget_modules blanks the table when either block is forgotten. bind
 * must come first, or no updates arrive.
 */
#include "parameters/DZU_Tab.h"

#include "parameters/Live_Settings.h"
#include "parameters/Live_Values_Model.h"

#include <QBrush>
#include <QColor>
#include <QGridLayout>
#include <QHeaderView>
#include <QTableWidget>

namespace {

QString general(double value)
{
    // Gives up to 6 significant digits with trailing zeros dropped: 54.30 shows as "54.3".
    return QString::number(value, 'g', 6);
}

// states 9 (unknown) and 10 (no link) carry no values
bool has_values(quint16 state)
{
    return state != 9 && state != 10;
}

} // namespace

DZU_Tab::DZU_Tab(QWidget *parent) : QWidget(parent)
{
    // The texts are indexed by the module state code 0..10; codes 9 and 10 are also the two that
    // has_values rejects.
    dzu_status_texts = QStringList{
        QStringLiteral("ДЗУ в норме"),  QStringLiteral("Авария ДЗУ"),
        QStringLiteral("Авария сети"),  QStringLiteral("Перегрев"),
        QStringLiteral("Перегрузка"),   QStringLiteral("Авария вентилятора"),
        QStringLiteral("Авария вентилятора"), QStringLiteral("ДЗУ выключен"),
        QStringLiteral("Неверный тип"), QStringLiteral("Неизвестно"),
        QStringLiteral("Нет связи")};
    // Every cell gets its item here, once; set_cell and the background code index row_items on
    // that.
    table = new QTableWidget(rows, 8);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("ДЗУ №"), QStringLiteral("Состояние"), QStringLiteral("Напряжение АС, В"),
         QStringLiteral("Входной ток, А"), QStringLiteral("Напряжение, В"),
         QStringLiteral("Ток, А"), QStringLiteral("Температура, С"), QStringLiteral("ID")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    row_items.resize(rows);
    shown.resize(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 8; ++c) {
            QTableWidgetItem *item = new QTableWidgetItem(QString());
            table->setItem(r, c, item);
            row_items[r].append(item);
        }
    }
    QGridLayout *layout = new QGridLayout(this);
    layout->addWidget(table, 0, 0);
}

DZU_Tab::~DZU_Tab() = default;

void DZU_Tab::bind(const Live_Values_Model *values, const Settings_File_Image *image)
{
    // Rebinding first drops the old model's connections, so its signals no longer reach this tab.
    if (model)
        disconnect(model, nullptr, this, nullptr);
    model = values;
    settings = image;
    connect(model, &Live_Values_Model::block_changed, this, &DZU_Tab::on_block_changed);
    // Losing either rectifier block clears the whole table, because each row combines values from
    // both.
    connect(model, &Live_Values_Model::block_forgotten, this, [this](Live_Block key) {
        if (key == Live_Block::Rectifiers || key == Live_Block::Rectifier_Details)
            forget_modules();
    });
}

void DZU_Tab::forget_modules()
{
    // the table as before any read: no module's values
    for (int i = 0; i < rows; ++i) {
        for (int c = 0; c < row_items[i].size(); ++c)
            set_cell(i, c, QString());
        // The state cell's background goes back to the default brush only if it was changed, so an
        // already clean cell is not touched.
        QTableWidgetItem *state = row_items[i].value(1);
        if (state && state->background() != QBrush())
            state->setBackground(QBrush());
    }
    // Resetting every Shown_Row makes the next update rewrite each row instead of skipping it as
    // unchanged.
    shown = QVector<Shown_Row>(rows);
}

void DZU_Tab::on_block_changed(Live_Block key)
{
    // Both the model and the settings are needed: the settings give the module type and the module
    // count.
    if (!model || !settings)
        return;
    const Live_Values &v = model->values();
    if (key == Live_Block::Rectifiers)
        show_modules(v.rectifiers, Live_Settings::rectifier_type(*settings));
    else if (key == Live_Block::Rectifier_Details)
        show_details(v.rectifier_details, v.rectifiers, Live_Settings::rectifier_count(*settings));
}

void DZU_Tab::set_cell(int row, int column, const QString &text)
{
    QTableWidgetItem *item = row_items[row][column];
    // Setting only changed text keeps repeated updates from touching the item needlessly.
    if (item && item->text() != text)
        item->setText(text);
}

void DZU_Tab::show_modules(const Rectifier_Record &record, quint16 rectifier_type)
{
    const bool extended = Live_Settings::rectifier_type_has_extended_columns(rectifier_type);
    // Input current (3), temperature (6) and identifier (7) appear only for types with the
    // extended columns, while AC voltage (2) is always shown.
    for (int c : {3, 6, 7})
        table->setColumnHidden(c, !extended);
    table->setColumnHidden(2, false);
    static const QColor green(0x91, 0xff, 0x91);
    static const QColor red(0xff, 0x91, 0x91);
    static const QColor white(0xff, 0xff, 0xff);
    for (int i = 0; i < rows; ++i) {
        const Rectifier_Record::Module &m = record.modules[size_t(i)];
        Shown_Row &row = shown[i];
        // A row already filled from this block with an identical module is left as it is.
        if (row.modules && row.module == m)
            continue;
        row.modules = true;
        row.module = m;
        set_cell(i, 0, QString::number(i + 1));
        const bool values = has_values(m.state);
        // Register values are in 0.01 V and 0.01 A: 5430 shows as "54.3"; states 9 and 10 leave
        // both cells blank.
        set_cell(i, 4, values ? general(m.voltage * 0.01) : QString());
        set_cell(i, 5, values ? general(m.current * 0.01) : QString());
        // A state beyond the texts leaves the previous state text in place.
        if (m.state < dzu_status_texts.size())
            set_cell(i, 1, dzu_status_texts[m.state]);
        // State 0 is green, states 1, 2 and 10 red, every other state white.
        const QColor &colour = m.state == 0 ? green
                               : m.state == 1 || m.state == 2 || m.state == 10 ? red
                                                                               : white;
        QTableWidgetItem *state = row_items[i][1];
        if (state && state->background().color() != colour)
            state->setBackground(QBrush(colour));
    }
}

void DZU_Tab::show_details(const Rectifier_Detail_Record &details, const Rectifier_Record &modules,
                           int module_count)
{
    for (int i = 0; i < rows; ++i) {
        const Rectifier_Detail_Record::Module &d = details.modules[size_t(i)];
        const quint16 state = modules.modules[size_t(i)].state;
        // Row visibility is set before the unchanged check, so a changed module count takes effect
        // even for skipped rows.
        table->setRowHidden(i, i >= module_count);
        Shown_Row &row = shown[i];
        // Only whether the state carries values is compared, so a change between two states that
        // both carry values does not rewrite the row, while a change into or out of 9 or 10 does.
        if (row.details && row.detail == d && has_values(row.detail_state) == has_values(state))
            continue;
        row.details = true;
        row.detail = d;
        row.detail_state = state;
        if (!has_values(state)) {
            // A module without values leaves its detail cells blank.
            for (int c : {7, 2, 3, 6})
                set_cell(i, c, QString());
        } else {
            set_cell(i, 7, QString::number(d.id));
            set_cell(i, 2, QString::number(d.ac_voltage));
            // The input current is in 0.01 A, like the output current.
            set_cell(i, 3, general(d.input_current * 0.01));
            set_cell(i, 6, QString::number(d.temperature));
        }
    }
}
