#pragma once

#include "link/Settings_File_Image.h"

#include <QByteArray>
#include <QWidget>

#include <functional>

class MainWindow;
class Process_Worker_Thread;
class QGridLayout;
class QPushButton;

// Hidden owner of the USB settings read and of the settings image as last read.
//
// A read with the version check asks for input register 1 first and refuses a controller whose
// protocol is outdated; then it reads holding registers 0x5000..0x5376 in nine chunks (eight of
// 100 registers, one of 87), decodes them into the image and the editable record, fills the
// forms and emits read_finish(). Every reply is checked first: a missing or malformed reply ends
// the read with nothing changed, and the USB connection is dropped.
class Read_Settings_Block : public QWidget
{
    Q_OBJECT
public:
    static constexpr int first_register = 0x5000;
    static constexpr int chunk_size = 100;
    static constexpr int last_chunk_size = 87;
    // a chunk offset above this starts the last chunk (offset 800, registers 0x5320..0x5376)
    static constexpr int last_chunk_threshold = 726;
    static constexpr int version_register = 1;

    explicit Read_Settings_Block(QWidget *parent = nullptr);
    ~Read_Settings_Block() override;

    Process_Worker_Thread *runner = nullptr;
    QGridLayout *layout = nullptr;
    QPushButton *read_button = nullptr;  // "Считать настройки"
    QByteArray accumulator;              // chunk data gathered during a read
    int chunk_offset = 0;                // register offset of the next chunk from 0x5000
    int chunk_count = chunk_size;        // registers of the next chunk
    bool last_chunk = false;             // the next reply answers the last chunk
    Settings_File_Image settings_image;  // the settings as last read
    int flags_scratch = 0;               // monitoring flags word handed between the two
                                         // monitoring fills

    // protocol version first, then the chunks (10 ms later)
    void start_read_with_version_check();
    void request_protocol_version();
    void request_settings_chunk();
    // drops a read that is running: its reply and its pending steps reach nobody
    void cancel_read();
    bool read_running() const { return running; }

    // the bytes of registers 0x5000..0x5376 into the image, the forms and the record
    void parse_settings_image(const QByteArray &data);
    // every settings form from the image, in the fixed order
    void fill_all_widgets();

    void fill_general_widget();
    void fill_events_widget();
    void fill_ab_widget();
    void fill_load_widget();
    void fill_contactors_widget();
    void fill_dzu_widget();
    void fill_network_widget();
    void fill_temperature_widget();
    void fill_dry_contacts_widget();
    void fill_monitoring_general_widget();
    void fill_monitoring_snmp_widget();
    void fill_battery_tests_settings_widget();

signals:
    void read_finish();
    // the controller did not answer as it must: nothing was changed
    void read_failed();

public slots:
    void read_settings_slot();
    void read_console();
    void version_check_response_slot();

private:
    using Slot = void (Read_Settings_Block::*)();

    MainWindow *main_window() const;
    void send_request(int function, int start, int count, Slot reply_slot);
    QByteArray take_reply(Slot reply_slot);
    void later(std::function<void()> step);
    void reset_chunks();
    void fail_read();

    quint64 epoch = 0;
    bool running = false;
};
