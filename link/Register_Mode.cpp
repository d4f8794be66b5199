/*
 * Assembles a connection mode over a register link. It creates the settings read and the poll,
 * then the transport over both, and then the operations. It hands them the policy's values and
 * puts the first three under the mode. It wires the transport's settings results into the settings
 * model. With a status model, it also feeds it the link's exchanges and the poll's answers.
 */
#include "link/Register_Mode.h"

#include "link/Connection_Mode.h"
#include "link/Link_Status_Model.h"
#include "link/Register_Link.h"
#include "link/Register_Operations.h"
#include "link/Register_Transport.h"
#include "link/Settings_Model.h"
#include "link/Settings_Read.h"
#include "parameters/Read_Parameters_Block.h"

#include <QPointer>

Register_Mode Register_Mode::build(Register_Link *link, Settings_Model *settings,
                                   Live_Values_Model *values, Link_Status_Model *status,
                                   const Mode_Policy &policy, QObject *parent)
{
    Register_Mode parts;
    parts.settings_read = new Settings_Read(link);
    parts.poll = new Read_Parameters_Block(link, values, policy.kind);
    // The transport takes the poll and the settings read, so both must exist first.
    parts.transport = new Register_Transport(link, parts.poll, parts.settings_read);
    parts.operations = new Register_Operations(link, settings, values, policy);
    parts.poll->count_chunk_reads = policy.count_chunk_reads;
    parts.mode = new Connection_Mode(parts.transport, parts.operations, settings, values, status,
                                     policy, parent);
    Connection_Mode *mode = parts.mode;
    // These three were built without a parent. Under the mode they are deleted with it. The
    // operations go to the mode through its constructor.
    for (QObject *part : std::initializer_list<QObject *>{parts.settings_read, parts.poll,
                                                          parts.transport})
        part->setParent(mode);
    // The core belongs to the mode, so the transport can only get it once the mode is built.
    parts.transport->set_core(mode->core);

    Settings_Read *read = parts.settings_read;
    Read_Parameters_Block *poll = parts.poll;
    // Keeps the settings read and the poll on the same gap. It is applied once from the policy,
    // then again on every step_gap_changed for as long as the poll lives.
    const auto step_gap = [read, poll](int ms) {
        read->step_gap_ms = ms;
        poll->step_gap_ms = ms;
    };
    step_gap(policy.step_gap_ms);
    QObject::connect(mode, &Connection_Mode::step_gap_changed, poll, step_gap);

    const Link_Kind kind = policy.kind;
    // The kind is captured by value, so every image is handed over tagged with this mode's link
    // kind.
    QObject::connect(parts.transport, &Register_Transport::settings_data_read, settings,
                     [settings, kind](const QByteArray &data) {
                         settings->take_read_image(kind, data);
                     });
    QObject::connect(parts.transport, &Register_Transport::settings_read_done, settings,
                     &Settings_Model::finish_read);
    if (status) {
        // the link's exchanges of the settings reads and the passes; those of an operation the
        // mode counts as every transport's
        Register_Operations *operations = parts.operations;
        // If the status model is deleted, the QPointer goes null and the counting lambdas stop
        // counting.
        const QPointer<Link_Status_Model> counter(status);
        QObject::connect(link, &Register_Link::request_sent, operations, [operations, counter]() {
            // Exchanges made while an operation's job is under way are not counted here.
            if (counter && !operations->job_under_way())
                counter->count_request();
        });
        QObject::connect(link, &Register_Link::reply_received, operations, [operations, counter]() {
            if (counter && !operations->job_under_way())
                counter->count_reply();
        });
        Connection_Mode_Core *core = mode->core;
        QObject::connect(poll, &Read_Parameters_Block::link_answered, status,
                         [core, status, kind](bool answered) {
                             // An answer that arrives while the core is not active leaves the link
                             // status as it is.
                             if (core->active())
                                 status->set_link(answered ? Link_Status_Model::Link::Connected
                                                           : Link_Status_Model::Link::No_Answer,
                                                  kind);
                         });
    }
    return parts;
}
