#pragma once

#include "parameters/Live_Block.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

#include "parameters/Rectifier_Detail_Record.h"
#include "parameters/Rectifier_Record.h"

class Live_Values_Model;
class QTableWidget;
class QTableWidgetItem;
class Settings_File_Image;

// Tab "ДЗУ" of the parameters page: one row per rectifier module, its state, voltages,
// currents, temperature and identifier; the rows of the configured modules are shown, and the
// input-current, temperature and identifier columns only for the module types that report them.
class DZU_Tab : public QWidget
{
    Q_OBJECT
public:
    explicit DZU_Tab(QWidget *parent = nullptr);
    ~DZU_Tab() override;

    static constexpr int rows = 180;

    void bind(const Live_Values_Model *model, const Settings_File_Image *settings);

    // block 0x0900: numbers, states, output voltage and current; the column set by the type
    void show_modules(const Rectifier_Record &record, quint16 rectifier_type);
    // block 0x1700: identifier, AC voltage, input current, temperature (by the states of
    // modules), and the rows of the module count
    void show_details(const Rectifier_Detail_Record &details, const Rectifier_Record &modules,
                      int module_count);
    // every module's values gone, as before any read
    void forget_modules();

    QStringList dzu_status_texts;
    QTableWidget *table = nullptr;
    QVector<QVector<QTableWidgetItem *>> row_items;

private:
    void on_block_changed(Live_Block key);
    void set_cell(int row, int column, const QString &text);

    // what the rows show now: a row whose module did not change is left alone
    struct Shown_Row
    {
        bool modules = false;  // the 0x0900 columns were filled
        Rectifier_Record::Module module;
        bool details = false;  // the 0x1700 columns were filled
        Rectifier_Detail_Record::Module detail;
        quint16 detail_state = 0;
    };
    QVector<Shown_Row> shown;

    const Live_Values_Model *model = nullptr;
    const Settings_File_Image *settings = nullptr;
};
