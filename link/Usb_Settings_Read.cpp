/*
 * Reads the settings registers over a Usb_Link in chunks, optionally after a version check, and
 * emits ended once with the outcome and, only on Done, the gathered bytes. Each step runs
 * step_gap_ms later through later. epoch is raised on every start, stop, finish and on
 * destruction, which turns every pending step and reply handler of an earlier read into a no-op.
 * ticket is nonzero while a request is out, so cut can wait for it.
 */
#include "link/Usb_Settings_Read.h"

#include "link/Usb_Link.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int input_registers = 4;
constexpr int holding_registers = 3;
}

Usb_Settings_Read::Usb_Settings_Read(Usb_Link *link, QObject *parent) : QObject(parent), link(link) {}

Usb_Settings_Read::~Usb_Settings_Read()
{
    // Raising epoch here makes a reply handler that is still pending ignore its verdict.
    ++epoch;
}

void Usb_Settings_Read::later(std::function<void()> step)
{
    // The step runs only if no start, stop or finish came between scheduling and firing.
    const quint64 at = epoch;
    QTimer::singleShot(step_gap_ms, this, [this, at, step]() {
        if (at == epoch)
            step();
    });
}

void Usb_Settings_Read::start(bool version_check)
{
    ++epoch;
    busy = true;
    cut_asked = false;
    offset = 0;
    gathered.clear();
    if (version_check)
        later([this]() { request_version(); });
    else
        later([this]() { request_chunk(); });
}

void Usb_Settings_Read::cut()
{
    if (!busy)
        return;
    // With a request out, the cut takes effect when its reply arrives, in next; a failed reply
    // ends the read as Failed instead.
    cut_asked = true;
    // between two requests: nothing runs, the read ends now
    if (!ticket)
        finish(Read_End::Cut);
}

void Usb_Settings_Read::stop()
{
    ++epoch;
    if (ticket)
        link->cancel(ticket);
    ticket = 0;
    busy = false;
    cut_asked = false;
    gathered.clear();
}

void Usb_Settings_Read::ask(const Usb_Request &request,
                            std::function<void(const Usb_Verdict &)> on_good)
{
    const quint64 at = epoch;
    // The handler drops verdicts from an older epoch; a bad verdict ends the read as Failed.
    ticket = link->send(request, this, [this, at, on_good](const Usb_Verdict &verdict) {
        if (at != epoch)
            return;
        ticket = 0;
        if (verdict.good())
            on_good(verdict);
        else
            finish(Read_End::Failed);
    });
}

void Usb_Settings_Read::next(std::function<void()> step)
{
    if (cut_asked)
        finish(Read_End::Cut);
    else
        later(step);
}

void Usb_Settings_Read::request_version()
{
    ask(Usb_Request::read(input_registers, version_register, 1), [this](const Usb_Verdict &verdict) {
        const quint16 version = quint16(verdict.register_value(0));
        // A version from 1 to 500 ends the read as Outdated; 0 and values above 500 go on to the
        // chunks.
        if (version >= 1 && version <= 500)
            finish(Read_End::Outdated);
        else
            next([this]() { request_chunk(); });
    });
}

void Usb_Settings_Read::request_chunk()
{
    // The last chunk holds only what remains; for example, 100 registers in chunks of 30 are read
    // as 30, 30, 30 and 10.
    const int count = std::min(chunk_size, register_count - offset);
    ask(Usb_Request::read(holding_registers, first_register + offset, count),
        [this, count](const Usb_Verdict &verdict) {
            gathered += verdict.data;
            offset += count;
            if (offset >= register_count)
                finish(Read_End::Done);
            else
                next([this]() { request_chunk(); });
        });
}

void Usb_Settings_Read::finish(Read_End end)
{
    ++epoch;
    busy = false;
    cut_asked = false;
    ticket = 0;
    // Gathered bytes are handed out only on Done; Cut, Failed and Outdated emit empty data.
    const QByteArray data = end == Read_End::Done ? gathered : QByteArray();
    gathered.clear();
    if (end == Read_End::Failed)
        qDebug() << "Settings read failed";
    emit ended(end, data);
}
