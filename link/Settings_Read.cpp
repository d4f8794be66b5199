/*
 * Reads the settings holding registers in chunks over a Register_Link, optionally after checking a
 * version input register, and reports the end once through ended(). steps spaces each request by
 * step_gap_ms. Its epoch also guards replies: after move_on(), a queued step or a late reply from
 * an earlier run is ignored. A non-zero ticket means a request is outstanding. cut() only raises a
 * flag while a request is in flight, and the flag takes effect at the next step. Data collects in
 * gathered and is handed out only when every register has arrived.
 */
#include "link/Settings_Read.h"

#include "link/Register_Link.h"

#include <QDebug>

#include <algorithm>

namespace {
constexpr int input_registers = 4;
constexpr int holding_registers = 3;
}

Settings_Read::Settings_Read(Register_Link *link, QObject *parent) : QObject(parent), link(link) {}

Settings_Read::~Settings_Read()
{
    // Invalidates queued steps and pending replies so none of them runs against a destroyed read.
    steps.move_on();
}

void Settings_Read::start(bool version_check)
{
    // A new start makes any step or reply of an earlier run stale.
    steps.move_on();
    busy = true;
    cut_asked = false;
    offset = 0;
    gathered.clear();
    if (version_check)
        steps.after(step_gap_ms, [this]() { request_version(); });
    else
        steps.after(step_gap_ms, [this]() { request_chunk(); });
}

void Settings_Read::cut()
{
    if (!busy)
        return;
    // With a request in flight, the flag ends the read as Cut once the reply arrives (see next()).
    cut_asked = true;
    // between two requests: nothing runs, the read ends now
    if (!ticket)
        finish(Read_End::Cut);
}

// Unlike finish(), this emits nothing.
void Settings_Read::stop()
{
    steps.move_on();
    if (ticket)
        link->cancel(ticket);
    ticket = 0;
    busy = false;
    cut_asked = false;
    gathered.clear();
}

void Settings_Read::ask(const Register_Request &request,
                        std::function<void(const Register_Verdict &)> on_good)
{
    // A reply counts only if no move_on() has happened since the request was sent.
    const quint64 at = steps.epoch();
    ticket = link->send(request, this, [this, at, on_good](const Register_Verdict &verdict) {
        if (!steps.still(at))
            return;
        // Cleared before the handlers run, so a cut() they trigger sees no outstanding request.
        ticket = 0;
        if (verdict.good())
            on_good(verdict);
        else if (verdict.outcome == Register_Verdict::Outcome::Cancelled)
            finish(Read_End::Cut);
        else
            finish(Read_End::Failed);
    });
}

void Settings_Read::next(std::function<void()> step)
{
    // A cut asked for during the last request ends the read here instead of sending another one.
    if (cut_asked)
        finish(Read_End::Cut);
    else
        steps.after(step_gap_ms, std::move(step));
}

void Settings_Read::request_version()
{
    ask(Register_Request::read(input_registers, version_register, 1),
        [this](const Register_Verdict &verdict) {
            const quint16 version = quint16(verdict.register_value(0));
            // Versions 1..500 end the read as Outdated. Both 0 and values above 500 go on to the
            // registers.
            if (version >= 1 && version <= 500)
                finish(Read_End::Outdated);
            else
                next([this]() { request_chunk(); });
        });
}

void Settings_Read::request_chunk()
{
    // The last chunk holds only the registers that remain.
    const int count = std::min(chunk_size, register_count - offset);
    ask(Register_Request::read(holding_registers, first_register + offset, count),
        [this, count](const Register_Verdict &verdict) {
            gathered += verdict.data;
            offset += count;
            // chunk_read() is not emitted for the final chunk; ended() follows instead.
            if (offset >= register_count) {
                finish(Read_End::Done);
                return;
            }
            emit chunk_read();
            next([this]() { request_chunk(); });
        });
}

void Settings_Read::finish(Read_End end)
{
    // Invalidates queued steps first, so nothing of this run fires after ended().
    steps.move_on();
    busy = false;
    cut_asked = false;
    ticket = 0;
    // Only Done carries data. Cut, Failed and Outdated hand over an empty array.
    const QByteArray data = end == Read_End::Done ? gathered : QByteArray();
    gathered.clear();
    if (end == Read_End::Failed)
        qDebug() << "Settings read failed";
    emit ended(end, data);
}
