#pragma once

#include "parameters/Live_Block.h"

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <array>

class Custom_Check_Box;
class Live_Values_Model;
class Picture_Label;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class Settings_File_Image;
struct Ammeter_Record;
struct Battery_Procedure_State;
struct Battery_Record;
struct Contactor_Record;
struct Dry_Contact_Record;
struct General_Information_Record;
struct Load_Record;
struct Mains_Record;
struct Temperature_Record;

// Tab "Общее" of the parameters page: the live mimic of the plant. It shows the live values as
// the decoders left them, with the counts of the settings as last read; it keeps the state of
// the contactor hand-control switches, whose changes the main window sends.
class General_Parameters_Tab : public QWidget
{
    Q_OBJECT
public:
    explicit General_Parameters_Tab(QWidget *parent = nullptr);
    ~General_Parameters_Tab() override;

    // shows every block the model announces; settings: the image as last read; mode_combo: the
    // contactors tab's control mode (0 automatic, 1 hand control)
    void bind(const Live_Values_Model *model, const Settings_File_Image *settings,
              const QComboBox *mode_combo);

    // the controller clock shifted by the time zone, as UTC
    void show_clock(const General_Information_Record &record, qint16 time_zone);
    void show_load(const Load_Record &record, int breaker_count);
    void show_battery(const Battery_Record &record, int group_count);
    // the contactor states with the hand-control switches: mode 0 automatic, else by hand
    void show_contactors(const Contactor_Record &record, int contactor_count, int mode);
    void show_mains(const Mains_Record &record, int phase_count);
    void show_temperatures(const Temperature_Record &record);
    void show_dry_contacts(const Dry_Contact_Record &record, int count, quint16 normal_mask);
    void show_ammeters(const Ammeter_Record &record);
    // the equalizing-charge button's caption and enabled state
    void show_procedure_state(const Battery_Procedure_State &state);
    // the equalizing-charge button names the charge's start or stop, and equalize_running
    // follows: the command sent is the one the caption names
    void show_equalizing(bool running);
    // a new session: the charge's state is not known until the controller tells it; the button
    // names the start and stays disabled until then
    void forget_procedure_state();

    // the switches follow the controller's positions once after each settings read, never
    // while a hand change is pending
    void set_contactors_state(bool blvd, bool llvd1, bool llvd2, bool llvd3);

    QFont label_font;
    QVector<QPixmap> load_state_pixmaps;  // ok, overheat, voltage low, voltage high, error
    QStringList state_styles;
    QStringList group_state_styles;
    QStringList mains_state_styles;
    QStringList battery_state_texts;

    QLabel *clock_label = nullptr;
    QLabel *spare_info_label = nullptr;
    QLabel *temperature_2_label = nullptr;
    QLabel *load_title_label = nullptr;
    QLabel *load_voltage_label = nullptr;
    QLabel *load_current_label = nullptr;
    QLabel *load_state_picture_label = nullptr;
    QLabel *temperature_1_label = nullptr;
    QLabel *temperature_1_average_label = nullptr;
    Picture_Label *scheme_picture_label = nullptr;
    QVector<QLabel *> breaker_labels;
    QLabel *battery_title_label = nullptr;
    QLabel *battery_current_label = nullptr;
    QLabel *battery_state_label = nullptr;
    QLabel *thermal_compensation_label = nullptr;
    // group g: name, state text, voltage, current
    std::array<std::array<QLabel *, 4>, 4> battery_group_rows{};
    QPushButton *equalize_button = nullptr;  // "Запустить выравнивающий заряд"
    QLabel *hand_control_title_label = nullptr;
    QVector<QLabel *> contactor_name_labels;
    QVector<QLabel *> contactor_state_labels;
    QVector<QLabel *> hand_on_labels;
    QVector<QLabel *> hand_off_labels;
    QVector<Custom_Check_Box *> hand_control_boxes;  // BLVD, LLVD1, LLVD2, LLVD3
    QVector<QLabel *> mains_phase_labels;
    QVector<QLabel *> mains_value_labels;
    QVector<QLabel *> dry_contact_name_labels;
    QVector<QLabel *> dry_contact_state_labels;
    QVector<QLabel *> cabinet_name_labels;
    QVector<QLabel *> cabinet_current_labels;
    QVector<QLabel *> cabinet_link_labels;
    QFrame *separator_line = nullptr;

    static const QString active_switch_style;
    static const QString hidden_switch_style;
    static const QString locked_switch_style;
    static const QString locked_switch_style_2;

    bool boxes_synced = false;          // the switches show the controller's positions
    bool hand_control_allowed = true;   // hand control in force
    bool settings_read_only = false;    // the settings cannot be written (SNMP view)
    bool equalize_running = false;      // the button names the charge's stop (show_equalizing)
    bool hand_change_pending = false;   // a hand change waits or runs: switches keep still

public slots:
    // the contactors tab's control mode: 0 automatic, 1 hand control
    void contactors_hand_change_block_slot(int mode_index);

private:
    // the hand-control widgets as a whole: worked out first, set once
    struct Switch_Look
    {
        bool title = false;
        std::array<bool, 4> rows{};  // the "Вкл"/"Откл" labels of each switch
        std::array<QString, 4> styles;
        std::array<bool, 4> enabled{};
    };
    Switch_Look current_look() const;
    void apply_look(const Switch_Look &look);
    void mode_look(Switch_Look &look, int mode_index);
    void state_look(Switch_Look &look, const std::array<bool, 4> &closed);
    void on_block_changed(Live_Block key);
    QLabel *framed_label(const QString &text);
    QLabel *title_label(const QString &text);

    const Live_Values_Model *model = nullptr;
    const Settings_File_Image *settings = nullptr;
    const QComboBox *mode_combo = nullptr;
    int shown_load_state = -1;  // the load state whose picture is shown
};
