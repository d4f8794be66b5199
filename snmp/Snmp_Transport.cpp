#include "snmp/Snmp_Transport.h"

#include "link/Connection_Mode_Core.h"
#include "link/Link_Status_Model.h"
#include "link/Settings_Model.h"
#include "link/Settings_Read_Image.h"
#include "parameters/Live_Settings.h"
#include "parameters/Live_Values_Model.h"
#include "snmp/Connection_Check_Object.h"
#include "snmp/Snmp_Output.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QtConcurrent>

namespace {

struct Settings_Job
{
    Snmp_Settings_Result result;
    Settings_File_Image image;
};

struct Live_Job
{
    Snmp_Poll_Result pass;
    QVector<Snmp_Block> blocks; // the tables' blocks
    Snmp_Clock clock;
    bool clock_read = false;
    Snmp_Live_State state;
};

const QStringList &table_objects()
{
    static const QStringList objects{QStringLiteral("psDzuTable"), QStringLiteral("psBMSTable")};
    return objects;
}

} // namespace

Snmp_Transport::Snmp_Transport(Settings_Model *settings, Live_Values_Model *values,
                               Link_Status_Model *status, QObject *parent)
    : QObject(parent), settings_chain(new Snmp_Walk_Chain(this)),
      pass_chain(new Snmp_Walk_Chain(this)), table_chain(new Snmp_Walk_Chain(this)),
      clock_chain(new Snmp_Walk_Chain(this)), settings(settings), values(values), status(status)
{
    settings_chain->guarded = true;
    settings_chain->watchdog()->reader_kind = QStringLiteral("settings");
    pass_chain->guarded = true;
    pass_chain->watchdog()->reader_kind = QStringLiteral("parameters");
    connect(settings_chain, &Snmp_Walk_Chain::ended, this, &Snmp_Transport::settings_walked);
    connect(pass_chain, &Snmp_Walk_Chain::ended, this, &Snmp_Transport::pass_walked);
    connect(table_chain, &Snmp_Walk_Chain::ended, this, &Snmp_Transport::tables_walked);
    connect(clock_chain, &Snmp_Walk_Chain::ended, this, &Snmp_Transport::clock_walked);
    connect(clock_chain, &Snmp_Walk_Chain::walk_started, this, [this]() { clock_began.start(); });
    // the exchange counter counts the walks of the settings read and of the passes
    if (status)
        for (Snmp_Walk_Chain *chain : {settings_chain, pass_chain}) {
            connect(chain, &Snmp_Walk_Chain::walk_started, status,
                    &Link_Status_Model::count_request);
            connect(chain, &Snmp_Walk_Chain::walk_answered, status,
                    &Link_Status_Model::count_reply);
        }
}

Snmp_Transport::~Snmp_Transport()
{
    shots.move_on();
    // a decoding job still running works on its own copies; it is let finish
    for (QFutureWatcherBase *job :
         findChildren<QFutureWatcherBase *>(QString(), Qt::FindDirectChildrenOnly))
        job->waitForFinished();
}

const Snmp_Settings_Result &Snmp_Transport::settings_found() const
{
    return settings->agent;
}

Snmp_Command_Line::Problem Snmp_Transport::set_access(const Snmp_Connection_Settings &given)
{
    Snmp_Connection_Settings checked = given;
    checked.timeout_seconds = timeout_seconds;
    checked.retries = retries;
    const Snmp_Command_Line::Problem problem = Snmp_Command_Line::check(checked);
    if (problem == Snmp_Command_Line::Problem::None)
        access = checked;
    return problem;
}

void Snmp_Transport::set_step_gap(int ms)
{
    for (Snmp_Walk_Chain *chain : {settings_chain, pass_chain, table_chain, clock_chain})
        chain->step_gap_ms = ms;
}

template <class Result>
void Snmp_Transport::off_thread(std::function<Result()> job,
                                std::function<void(const Result &)> done)
{
    const quint64 mine = shots.epoch();
    auto *watcher = new QFutureWatcher<Result>(this);
    connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher, mine, done]() {
        watcher->deleteLater();
        if (shots.still(mine))
            done(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(job));
}


// ---- the settings read ----

void Snmp_Transport::start_settings_read(quint64 session, bool version_check)
{
    // the protocol version is checked by every read: an outdated controller is refused
    Q_UNUSED(version_check)
    if (session != information_session) {
        // the device information as last shown, until the agent tells it
        information = values->general_information();
        information_session = session;
        // the registers kept between answers start empty with each session: another agent's
        // modules, units and values are never shown as this one's
        live = Snmp_Live_State();
    }
    read_session = session;
    read_pending = true;
    if (!settings_chain->start(access, Snmp_Settings_Decoder::snmp_settings_objects()))
        shots.after(1, [this, session]() { end_read(session, Read_End::Failed); });
}

void Snmp_Transport::end_read(quint64 session, Read_End end)
{
    if (!read_pending || session != read_session)
        return;
    read_pending = false;
    ++read_ticket;
    if (core)
        core->settings_read_ended(session, end);
}

void Snmp_Transport::settings_walked(Snmp_Chain_End end, const QVector<QByteArray> &outputs)
{
    const quint64 session = read_session;
    if (end != Snmp_Chain_End::Answered) {
        end_read(session, end == Snmp_Chain_End::Cut ? Read_End::Cut : Read_End::Failed);
        return;
    }
    const quint64 ticket = read_ticket;
    off_thread<Settings_Job>(
        [outputs]() {
            // what the agent does not send is as never read, not as an earlier read left it
            Settings_Job job;
            job.result = Snmp_Settings_Decoder::read_image(outputs, job.image);
            return job;
        },
        [this, session, ticket](const Settings_Job &job) {
            if (ticket != read_ticket)
                return;
            if (job.result.outdated) {
                end_read(session, Read_End::Outdated);
                return;
            }
            // the same register bytes a USB read of this controller gives
            settings->take_agent_read(Settings_Read_Image::encode(job.image), job.result);
            if (status)
                status->set_link(Link_Status_Model::Link::Connected, Link_Kind::Snmp);
            start_clock();
            // the mode is established on the next turn: the tabs' fill and the pages' enabling
            // are two short stalls of the window, not one long one
            shots.after(1, [this, session]() { end_read(session, Read_End::Done); });
        });
}

// ---- the poll pass ----

void Snmp_Transport::start_pass(quint64 session)
{
    pass_session = session;
    pass_pending = true;
    if (!pass_chain->start(access,
                           Snmp_Walk::hex_walks(Snmp_Poll_Decoder::snmp_parameter_groups()))) {
        shots.after(1, [this, session]() { end_pass(session, Pass_End::Missed); });
        return;
    }
    start_tables();
}

void Snmp_Transport::end_pass(quint64 session, Pass_End end)
{
    if (!pass_pending || session != pass_session)
        return;
    pass_pending = false;
    ++pass_ticket;
    if (core)
        core->pass_ended(session, end);
}

void Snmp_Transport::pass_walked(Snmp_Chain_End end, const QVector<QByteArray> &outputs)
{
    const quint64 session = pass_session;
    if (end == Snmp_Chain_End::Cut) {
        end_pass(session, Pass_End::Cut);
        return;
    }
    if (end == Snmp_Chain_End::No_Answer) {
        if (status)
            status->set_link(Link_Status_Model::Link::No_Answer, Link_Kind::Snmp);
        end_pass(session, Pass_End::Missed);
        return;
    }
    const quint64 ticket = pass_ticket;
    const Snmp_Live_State state = live;
    off_thread<Live_Job>(
        [outputs, state]() {
            Live_Job job;
            job.state = state;
            job.pass = Snmp_Poll_Decoder::decode_outputs(outputs, job.state);
            return job;
        },
        [this, session, ticket](const Live_Job &job) {
            if (ticket != pass_ticket)
                return;
            // the registers a pass keeps; the tables' are the table walks' own
            live.ammeters = job.state.ammeters;
            live.battery_groups = job.state.battery_groups;
            live.contactors = job.state.contactors;
            live.mains = job.state.mains;
            live.cells = job.state.cells;
            take_pass_blocks(session, ticket, std::make_shared<const Snmp_Poll_Result>(job.pass), 0);
        });
}

void Snmp_Transport::take_pass_blocks(quint64 session, quint64 ticket,
                                      std::shared_ptr<const Snmp_Poll_Result> pass, int next)
{
    if (ticket != pass_ticket)
        return;
    if (next < pass->blocks.size()) {
        // one live block a turn, after a timer: each fills its pages, and the loop's timers
        // and paints come between, so a pass is many short stretches of the window's work
        values->take_block(pass->blocks.at(next).key, pass->blocks.at(next).data);
        shots.after(1, [this, session, ticket, pass, next]() {
            take_pass_blocks(session, ticket, pass, next + 1);
        });
        return;
    }
    if (pass->has_serial_number || pass->has_software_version || pass->has_protocol_version) {
        pass->apply_general_information(information);
        take_general_information();
    }
    emit pass_read(*pass);
    qDebug().noquote() << QString(44, QLatin1Char('-'));
    if (status)
        status->set_link(Link_Status_Model::Link::Connected, Link_Kind::Snmp);
    end_pass(session, Pass_End::Answered);
}

void Snmp_Transport::cut(Cut_Point point)
{
    if (point == Cut_Point::After_Step) {
        settings_chain->cut();
        pass_chain->cut();
        return;
    }
    // the reads change nothing on the controller: what runs is dropped now
    if (read_pending) {
        settings_chain->stop();
        ++read_ticket;
        const quint64 session = read_session;
        shots.after(1, [this, session]() { end_read(session, Read_End::Cut); });
    }
    if (pass_pending) {
        pass_chain->stop();
        ++pass_ticket;
        const quint64 session = pass_session;
        shots.after(1, [this, session]() { end_pass(session, Pass_End::Cut); });
    }
}

void Snmp_Transport::stop_all()
{
    shots.move_on();
    ++read_ticket;
    ++pass_ticket;
    read_pending = false;
    pass_pending = false;
    tables_busy = false;
    clock_on = false;
    for (Snmp_Walk_Chain *chain : {settings_chain, pass_chain, table_chain, clock_chain})
        chain->stop();
}

// ---- beside the passes: the tables and the clock ----

void Snmp_Transport::start_tables()
{
    if (tables_busy)
        return;
    tables_busy = table_chain->start(access, Snmp_Walk::hex_walks(table_objects()));
}

void Snmp_Transport::tables_walked(Snmp_Chain_End end, const QVector<QByteArray> &outputs)
{
    // no answer: the tables keep showing what they showed
    if (end != Snmp_Chain_End::Answered || outputs.size() != table_objects().size()) {
        tables_busy = false;
        return;
    }
    const Snmp_Live_State state = live;
    qDebug().noquote() << "ЧИТАЕМ ДЗУ";
    qDebug().noquote() << "ЧИТАЕМ БМС";
    off_thread<Live_Job>(
        [outputs, state]() {
            Live_Job job;
            job.state = state;
            job.blocks = Snmp_Table_Decoder::rectifiers(Snmp_Output::parse(outputs.at(0)), job.state);
            job.blocks += Snmp_Table_Decoder::bms(Snmp_Output::parse(outputs.at(1)), job.state);
            return job;
        },
        [this](const Live_Job &job) {
            qDebug().noquote() << "ТАБЛИЦА ДЗУ ОБНОВЛЕНА";
            qDebug().noquote() << "ТАБЛИЦА БМС ОБНОВЛЕНА";
            tables_busy = false;
            live.rectifiers = job.state.rectifiers;
            live.rectifier_details = job.state.rectifier_details;
            live.bms_units = job.state.bms_units;
            // the second rectifier block uses the module states of the first
            for (const Snmp_Block &block : job.blocks)
                values->take_block(block.key, block.data);
        });
}

void Snmp_Transport::start_clock()
{
    if (clock_on)
        return;
    clock_on = clock_chain->start(access, Snmp_Walk::hex_walks({QStringLiteral("psTime")}));
}

void Snmp_Transport::clock_walked(Snmp_Chain_End end, const QVector<QByteArray> &outputs)
{
    const auto next = [this]() {
        const qint64 since_start = clock_began.isValid() ? clock_began.elapsed() : clock_period_ms;
        const int wait_ms = int(qMax<qint64>(clock_gap_ms, clock_period_ms - since_start));
        shots.after(wait_ms, [this]() {
            if (!clock_on)
                return;
            clock_on = false;
            start_clock();
        });
    };
    // no answer: the clock shown stays as it was
    if (end != Snmp_Chain_End::Answered || outputs.isEmpty()) {
        next();
        return;
    }
    off_thread<Live_Job>(
        [outputs]() {
            Live_Job job;
            job.clock_read = Snmp_Table_Decoder::clock(Snmp_Output::parse(outputs.first()), &job.clock);
            return job;
        },
        [this, next](const Live_Job &job) {
            if (job.clock_read) {
                // the agent gives the controller's time as the controller shows it, in its zone
                const qint64 zone_seconds = qint64(Live_Settings::time_zone(settings->image)) * 900;
                information.controller_time =
                    quint32(job.clock.moment.toSecsSinceEpoch() - zone_seconds);
                take_general_information();
                emit clock_read(job.clock);
            }
            next();
        });
}

void Snmp_Transport::take_general_information()
{
    values->take_block(Live_Block::General_Information, information.encode());
}
