#include "link/Write_Settings_Block.h"

#include "app/MainWindow.h"
#include "app/Main_Window_Of.h"
#include "app/Modal_Dialogs.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "link/Monitoring_Password.h"
#include "link/Process_Worker_Thread.h"
#include "link/Program_Path.h"
#include "link/Settings_Layout.h"

#include <QDebug>
#include <QGridLayout>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int step_delay_ms = 10;
constexpr int tick_ms = 1000;
constexpr int first_register = Settings_Layout::first_write_register;
constexpr int session_register = 0x4000;

const char no_connection_text[] = "Нет соединения с контроллером";
const char refused_text[] = "Данные на записаны\nУбедитесь что пароль мониторинга введен верно";

bool starts_with_echo(const QByteArray &reply, int function, int start, int count)
{
    return reply.size() == 6 && quint8(reply[0]) == 6 && quint8(reply[1]) == function
        && quint8(reply[2]) == ((start >> 8) & 0xFF) && quint8(reply[3]) == (start & 0xFF)
        && quint8(reply[4]) == ((count >> 8) & 0xFF) && quint8(reply[5]) == (count & 0xFF);
}

}

const QVector<Write_Settings_Block::Step> &Write_Settings_Block::steps()
{
    using F = Settings_Write_Flags;
    static const char between_passwords[] = "Между паролем меню и паролем мониторинга";
    static const QVector<Step> table{
        {0, 2, -1, "Первый регистр"},
        {2, 2, F::Menu_Password, "Пароль меню"},
        {4, 100, -1, between_passwords},
        {104, 100, -1, between_passwords},
        {204, 100, -1, between_passwords},
        {304, 100, -1, between_passwords},
        {404, 100, -1, between_passwords},
        {504, 100, -1, between_passwords},
        {604, 63, -1, between_passwords},
        {667, 3, F::Monitoring_Password, "Пароль мониторинга"},
        {670, 61, -1, "Между паролем мониторинга и community"},
        {731, 5, F::Read_Community, "Сommunity read"},
        {736, 5, F::Write_Community, "Сommunity write"},
        {741, 39, -1, "После Сommunity write"},
        {780, 5, F::Admin_Auth_Password, "Admin 1"},
        {785, 5, F::Admin_Priv_Password, "Admin 2"},
        {790, 5, -1, "Engin Name"},
        {795, 5, F::Engineer_Auth_Password, "Engin 1"},
        {800, 5, F::Engineer_Priv_Password, "Engin 2"},
        {805, 5, -1, "Operat Name"},
        {810, 5, F::Operator_Auth_Password, "Operat 1"},
        {815, 5, F::Operator_Priv_Password, "Operat 2"},
        {820, 61, -1, "End"},
    };
    return table;
}

const Write_Settings_Block::Step *Write_Settings_Block::step_at(int index)
{
    for (const Step &s : steps()) {
        if (s.word_index == index)
            return &s;
    }
    return nullptr;
}

QStringList Write_Settings_Block::open_arguments()
{
    return {QStringLiteral("open_write")};
}

QStringList Write_Settings_Block::chunk_arguments(int start_register, const QVector<quint16> &words)
{
    QStringList arguments{QStringLiteral("write"), QString::number(start_register),
                          QString::number(words.size())};
    for (quint16 w : words)
        arguments << QString::number(w);
    return arguments;
}

QStringList Write_Settings_Block::close_arguments(const QByteArray &open, const QString &monitoring_password)
{
    QStringList arguments{QStringLiteral("close_write")};
    for (const char b : open)
        arguments << QString::number(quint8(b));
    arguments << Monitoring_Password::byte_arguments(monitoring_password);
    return arguments;
}

bool Write_Settings_Block::open_reply_ok(const QByteArray &reply)
{
    return reply.size() == 7 && quint8(reply[0]) == 7 && quint8(reply[1]) == 3 && quint8(reply[2]) == 4;
}

bool Write_Settings_Block::write_echo_ok(const QByteArray &reply, int start_register, int count)
{
    return starts_with_echo(reply, 0x10, start_register, count);
}

Write_Settings_Block::Close_Reply Write_Settings_Block::close_reply(const QByteArray &reply)
{
    if (starts_with_echo(reply, 0x10, session_register, 6))
        return Close_Reply::Accepted;
    // the controller's refusal: function 16 with the exception bit, then the exception code
    if (reply.size() == 6 && quint8(reply[1]) == 0x90 && reply[2] != 0)
        return Close_Reply::Refused;
    return Close_Reply::Lost;
}

Write_Settings_Block::Write_Settings_Block(QWidget *parent) : QWidget(parent)
{
    runner = new Process_Worker_Thread(this);
    layout = new QGridLayout(this);
    write_button = new QPushButton(QStringLiteral("Записать настройки"));
    layout->addWidget(write_button, 1, 0);
    connect(write_button, &QPushButton::clicked, this, &Write_Settings_Block::write_to_KRD_slot);

    tick_timer = new QTimer(this);
    connect(tick_timer, &QTimer::timeout, this, &Write_Settings_Block::check_response_slot);
}

Write_Settings_Block::~Write_Settings_Block()
{
    tick_timer->stop();
    disconnect(runner, nullptr, this, nullptr);
}

void Write_Settings_Block::begin_apply()
{
    write_flags.clear_all();
    password.clear();
}

void Write_Settings_Block::accept_checked_write(const Settings_Write_Flags &flags,
                                                const QString &monitoring_password)
{
    write_flags = flags;
    password = monitoring_password;
}

void Write_Settings_Block::build_register_image()
{
    register_image.build(device_settings);
}

void Write_Settings_Block::write_to_KRD_slot()
{
    if (job_running)
        return;
    if (register_image.size() != Settings_Layout::write_register_count)
        register_image.build(device_settings);
    reset_job();
    job_running = true;
    schedule_step();
}

void Write_Settings_Block::schedule_step()
{
    ticks = 0;
    tick_timer->start(tick_ms);
    QTimer::singleShot(step_delay_ms, this, &Write_Settings_Block::write_step);
}

void Write_Settings_Block::send(const QStringList &arguments)
{
    runner->program = Program_Path::dravex();
    runner->arguments = arguments;
    connect(runner, &Process_Worker_Thread::data_response, this,
            &Write_Settings_Block::finished_write_slot, Qt::UniqueConnection);
    runner->start();
    count_request_sent(this);
}

void Write_Settings_Block::write_step()
{
    if (!job_running || close_phase)
        return;
    if (open_phase) {
        send(open_arguments());
        return;
    }
    if (word_index >= register_image.size()) {
        qDebug() << "Каунтер:" << word_index;
        close_phase = true;
        send(close_arguments(open_bytes, password));
        return;
    }
    const Step *step = step_at(word_index);
    if (!step) {
        // cannot happen: the steps follow each other without gaps
        end_job(QString::fromUtf8(no_connection_text));
        return;
    }
    qDebug() << step->label;
    if (step->flag >= 0) {
        const bool written = write_flags.test(step->flag);
        qDebug() << (written ? "Пишем" : "Не пишем");
        if (!written) {
            word_index += step->words;
            register_address += step->words;
            schedule_step();
            return;
        }
    }
    count = step->words;
    chunk_start = register_address;
    last_command = chunk_arguments(register_address, register_image.words(word_index, count));
    word_index += count;
    register_address += count;
    send(last_command);
}

void Write_Settings_Block::release_runner()
{
    runner->exit(0);
    disconnect(runner, &Process_Worker_Thread::data_response, this,
               &Write_Settings_Block::finished_write_slot);
}

void Write_Settings_Block::finished_write_slot()
{
    const QByteArray response = runner->response;
    release_runner();
    if (!job_running)
        return;
    count_response_received(this);
    tick_timer->stop();

    if (open_phase) {
        if (!open_reply_ok(response)) {
            qDebug() << "settings write: no open reply";
            end_job(QString::fromUtf8(no_connection_text));
            return;
        }
        open_bytes = response.mid(3, 4);
        open_phase = false;
        schedule_step();
        return;
    }

    if (close_phase) {
        qDebug() << "Write complete";
        switch (close_reply(response)) {
        case Close_Reply::Accepted:
            end_job(QString());
            break;
        case Close_Reply::Refused:
            if (MainWindow *w = main_window_of(this))
                w->settings_panel->password_entered = false;
            end_job(QString::fromUtf8(refused_text));
            break;
        case Close_Reply::Lost:
            end_job(QString::fromUtf8(no_connection_text));
            break;
        }
        return;
    }

    if (!write_echo_ok(response, chunk_start, count)) {
        qDebug() << "settings write: chunk not confirmed, no close";
        end_job(QString::fromUtf8(no_connection_text));
        return;
    }
    schedule_step();
}

void Write_Settings_Block::check_response_slot()
{
    ++ticks;
    qDebug() << ticks;
    if (ticks <= tick_limit)
        return;
    qDebug() << "TIMEOUT";
    tick_timer->stop();
    release_runner();
    end_job(QString::fromUtf8(no_connection_text));
}

void Write_Settings_Block::reset_job()
{
    close_phase = false;
    word_index = 0;
    register_address = first_register;
    chunk_start = first_register;
    count = 100;
    open_phase = true;
    open_bytes.clear();
    last_command.clear();
}

void Write_Settings_Block::end_job(const QString &box_text)
{
    tick_timer->stop();
    reset_job();
    job_running = false;
    if (!box_text.isEmpty()) {
        MainWindow *w = main_window_of(this);
        Modal_Dialogs::critical(w ? static_cast<QWidget *>(w) : this, QStringLiteral("Ошибка"), box_text);
    }
    reset_exchange_counters(this);
    emit write_finish();
}
