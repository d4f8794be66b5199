#pragma once

#include "settings/As_Read.h"
#include "settings/Settings_Form.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>
#include <QWidget>

class CustomComboBox;
class Device_Settings;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class SNMP_Set_Request_List;
class Settings_File_Image;
class Striped_Rows_Widget;

// Settings tab "События": for each of the 299 controller events whether it is an alarm of level 1
// or 2 and which of the six signal relays it drives; one row of eight boxes per event, one mask
// column (an Alarm_Bit_Set) per box column. Above the table the buzzer, the relay count and the
// category filter, below it the view filters.
//
// The table's 2392 boxes are filled, collected and switched column-wise with their signals
// blocked and one change notice after; the row stripes are painted by the table body.
class Accident_Masks_Widget : public QWidget, public Settings_Form
{
    Q_OBJECT
public:
    explicit Accident_Masks_Widget(QWidget *parent = nullptr);
    ~Accident_Masks_Widget() override;

    // buzzer, relay count, the eight mask columns; records them as the SNMP comparison base
    void fill(const Settings_File_Image &image) override;
    // the eight mask blocks, the buzzer word and the relay count. Row bits come from the boxes;
    // bits that carry no row keep what the record holds.
    void write_to_settings(Device_Settings &settings) const override;
    // the changed mask boxes, then the buzzer and the relay count
    void append_snmp_write_requests(const Settings_File_Image &image,
                                    SNMP_Set_Request_List &list) const override;
    QPushButton *form_revert_button() const override { return revert_button; }
    // the buzzer box and the table
    void enable_all_controls() override;
    void disable_absent(const Snmp_Settings_Result &found) override;

    // the image's masks become the SNMP comparison base; the boxes stay as they are
    void load_accident_masks(const Settings_File_Image &image);
    void append_snmp_mask_write_requests(SNMP_Set_Request_List &list) const;
    void append_snmp_buzzer_and_relay_requests(const Settings_File_Image &image,
                                               SNMP_Set_Request_List &list) const;

    // the table's boxes disabled while the tab is off screen (a window's page): locking the
    // page then passes over them
    void hold_table_while_hidden();

    void hide_row_by_text(const QString &text);
    void show_category_rows(int category);
    void set_relay_columns(int count);
    // ticks (on) or clears every box of column c that is visible now
    void set_column(int column, bool on);
    void restripe_rows();

    bool row_shown(int row) const;
    // the row's stripe as last renewed
    bool row_grey(int row) const;

    QStringList row_texts;
    QVector<QStringList> object_names;          // per column, the 299 object names
    QVector<QLabel *> row_labels;
    QVector<QVector<QCheckBox *>> row_boxes;    // per row, eight boxes
    QVector<int> row_states;                    // per row, bit c: column c as last filled
    QVector<QByteArray> reference_masks;        // per column, 56 bytes cut to the row bits
    int relay_count = 6;
    QCheckBox *buzzer_box = nullptr;            // "Включить звуковой сигнал при аварии:"
    CustomComboBox *relay_count_box = nullptr;  // "Количество сигнальных реле:"
    CustomComboBox *category_box = nullptr;     // "Показать:"
    QCheckBox *only_checked_box = nullptr;      // "Показать только включенные"
    QCheckBox *only_unchecked_box = nullptr;    // "Показать только отключенные"
    QScrollArea *table_area = nullptr;
    QVector<QPushButton *> set_column_buttons;   // "Установить все"
    QVector<QPushButton *> clear_column_buttons; // "Снять все"
    QVector<QLabel *> column_headers;            // "Маски событий" and the eight column headers
    QPushButton *revert_button = nullptr;        // "Отменить"

signals:
    // after a fill: the relay count the live alarm page shows (0 to 6)
    void relay_count_filled(int count);

public slots:
    void show_masks_slot(const QString &text);
    void only_checked_slot(int state);
    void only_unchecked_slot(int state);
    void rele_count_change_slot(int index);
    void reset_checkbox_column();
    void set_checkbox_column();
    void activate_reset_btn_slot();

private:
    Striped_Rows_Widget *table_body = nullptr;
    QVector<QWidget *> row_widgets;
    QVector<QWidget *> header_rows;
    int caption_width = 0;   // of the row captions
    int cell_width = 0;      // of each box column
    As_Read<bool> buzzer_read;
    As_Read<int> relay_count_read;

    void build_table();
    void take_reference(const Settings_File_Image &image);
    // hides rows of the shown ones: with a tick in a visible column (ticked false) or without
    void hide_rows_by_ticks(bool hide_ticked);
    // sets one box without its change signal; true when its state changed
    static bool set_box(QCheckBox *box, bool on);
    qint64 buzzer_value() const;
    qint64 relay_count_value() const;
};
