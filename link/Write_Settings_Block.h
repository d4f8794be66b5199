#pragma once

#include "link/Device_Settings.h"
#include "link/Settings_Register_Image.h"
#include "link/Settings_Write_Flags.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class Process_Worker_Thread;
class QGridLayout;
class QPushButton;
class QTimer;

// Writes the settings register image to the controller over USB, one dravex run per step:
// open the write session (two registers at 0x4000), the image in chunks (the registers of a
// secret field only when its write flag is set), then the guarded close that carries the session
// key and the monitoring password. Every reply is checked; a failed step ends the job at once
// without the close, so the controller keeps its settings. The job always ends in write_finish().
class Write_Settings_Block : public QWidget
{
    Q_OBJECT
public:
    // one run of words of the register image
    struct Step
    {
        int word_index;
        int words;
        int flag;          // write flag that decides the step, -1: always written
        const char *label; // for the debug stream
    };
    // how a close reply is taken
    enum class Close_Reply { Accepted, Refused, Lost };

    // the steps in order; they cover the 881 words without gaps
    static const QVector<Step> &steps();
    // the step that begins at this word index, nullptr when none does
    static const Step *step_at(int word_index);

    static QStringList open_arguments();
    // "write", the register, the count and the words in decimal
    static QStringList chunk_arguments(int start_register, const QVector<quint16> &words);
    // "close_write", the four open bytes and the six password bytes in decimal
    static QStringList close_arguments(const QByteArray &open_bytes, const QString &password);

    // 07 03 04 and the two registers read from 0x4000
    static bool open_reply_ok(const QByteArray &reply);
    // 06 10, then the start and the count of the chunk, high byte first
    static bool write_echo_ok(const QByteArray &reply, int start_register, int count);
    // the echo 06 10 40 00 00 06 is accepted; the controller's exception reply (function 0x90
    // and a code) is a refusal; anything else ("ERROR", not found, empty, zeros) a lost link
    static Close_Reply close_reply(const QByteArray &reply);

    explicit Write_Settings_Block(QWidget *parent = nullptr);
    ~Write_Settings_Block() override;

    // start of an apply: no secret field is written and no password is held until the apply's
    // checks have all passed
    void begin_apply();
    // the checks have passed: the flags and the password of this write
    void accept_checked_write(const Settings_Write_Flags &flags, const QString &monitoring_password);
    // the register image from device_settings, once the collectors have run
    void build_register_image();
    bool busy() const { return job_running; }

    Process_Worker_Thread *runner = nullptr;
    QGridLayout *layout = nullptr;
    QPushButton *write_button = nullptr; // "Записать настройки"
    Settings_Register_Image register_image;
    Device_Settings device_settings;
    Settings_Write_Flags write_flags;
    QString password;            // the monitoring password of this write; never logged
    QTimer *tick_timer = nullptr;
    int ticks = 0;
    int tick_limit = 20;         // more ticks than this without a reply: give up
    int word_index = 0;
    int register_address = 0x3000;
    int count = 100;
    QStringList last_command;    // arguments of the last chunk; never logged
    bool open_phase = true;
    QByteArray open_bytes;
    bool close_phase = false;

signals:
    void write_finish();

public slots:
    // starts a job with the register image as built (ignored while one runs)
    void write_to_KRD_slot();
    void finished_write_slot();
    void check_response_slot();

private:
    void schedule_step();
    void write_step();
    void send(const QStringList &arguments);
    void release_runner();
    void reset_job();
    // ends the job: box (when there is text), counters, write_finish()
    void end_job(const QString &box_text);

    bool job_running = false;
    int chunk_start = 0x3000;    // register of the chunk whose echo is awaited
};
