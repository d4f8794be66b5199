/*
 * Runs a settings write as a chain of asynchronous steps through the epoch single-shot. An open
 * request comes first, and its reply supplies the session key; then one write request goes out per
 * plan run from word 0 upward, then a close carrying the key and password. Each step runs after
 * the step gap. Each reply handler returns at once unless steps.still accepts the epoch captured
 * when its step ran. start and finish call move_on first, so handlers of an earlier job or of an
 * ended job do nothing.
 */
#include "link/Settings_Write.h"

#include "link/Settings_Layout.h"
#include "link/Settings_Write_Plan.h"
#include "link/Register_Link.h"

#include <QDebug>

Settings_Write::Settings_Write(Register_Link *link, QObject *parent) : QObject(parent), link(link)
{
}

Settings_Write::~Settings_Write()
{
    // Moves the epoch on as finish does, so handlers still holding an older epoch return without
    // touching this object's state.
    steps.move_on();
}

void Settings_Write::start(const Settings_Register_Image &register_image,
                               const Settings_Write_Flags &write_flags,
                               const QString &monitoring_password)
{
    if (busy)
        return;
    // Advances the epoch before any state is reset, so a pending step or reply of an earlier job
    // cannot act on this one.
    steps.move_on();
    busy = true;
    opened = false;
    word_index = 0;
    session_key.clear();
    image = register_image;
    flags = write_flags;
    password = monitoring_password;
    // A wrong-sized image ends the job through the zero-delay timer, so ended is emitted only
    // after start has returned.
    if (image.size() != Settings_Layout::write_register_count) {
        // never a close without the whole image before it
        steps.after(0, [this]() { finish(Guarded_Write_Outcome::Lost); });
        return;
    }
    schedule_step();
}

void Settings_Write::send(Register_Request request, Register_Link::Handler handler)
{
    // The per-job bound replaces the request's own value only when positive; 0 leaves the request
    // as it was built.
    if (give_up_ms > 0)
        request.give_up_ms = give_up_ms;
    link->send(request, this, std::move(handler));
}

void Settings_Write::schedule_step()
{
    steps.after(step_gap_ms, [this]() { step(); });
}

void Settings_Write::step()
{
    // Captured when the request is sent; the reply is acted on only while this epoch is still
    // current.
    const quint64 at = steps.epoch();
    if (!opened) {
        send(Register_Request::open_write(), [this, at](const Register_Verdict &verdict) {
            if (!steps.still(at))
                return;
            if (!verdict.good()) {
                qDebug() << "settings write: no open reply";
                if (verdict.outcome == Register_Verdict::Outcome::Lost)
                    qDebug() << "TIMEOUT";
                finish(Guarded_Write_Outcome::Lost);
                return;
            }
            // The open reply's data is the session key the close has to carry.
            session_key = verdict.data;
            opened = true;
            schedule_step();
        });
        return;
    }
    // Every word has been sent or skipped; the close's verdict, good or not, is turned into the
    // outcome by guarded_write_outcome.
    if (word_index >= image.size()) {
        qDebug().noquote() << "Каунтер:" << word_index;
        send(Register_Request::close_write(session_key, password),
             [this, at](const Register_Verdict &verdict) {
            if (!steps.still(at))
                return;
            if (verdict.outcome == Register_Verdict::Outcome::Lost)
                qDebug() << "TIMEOUT";
            else
                qDebug() << "Write complete";
            finish(guarded_write_outcome(verdict));
        });
        return;
    }
    // Runs are found by their first word, so word_index has to land on a run start after every
    // step; after the menu-password run at 2 with 2 words it is 4.
    const Settings_Write_Plan::Step *plan = Settings_Write_Plan::step_at(word_index);
    if (!plan) {
        // the runs follow each other without gaps: only a wrong image size gets here
        finish(Guarded_Write_Outcome::Lost);
        return;
    }
    qDebug().noquote() << plan->label;
    if (plan->flag >= 0)
        qDebug().noquote() << (flags.test(plan->flag) ? "Пишем" : "Не пишем");
    // A run whose flag is clear is skipped but still counted, so the next lookup finds the
    // following run.
    if (plan->flag >= 0 && !flags.test(plan->flag)) {
        word_index += plan->words;
        schedule_step();
        return;
    }
    // Word w goes to holding register first_write_register + w.
    const int start = Settings_Layout::first_write_register + word_index;
    const Register_Request request = Register_Request::write(start, image.words(word_index, plan->words));
    // Advanced before the reply arrives, so the step scheduled from the reply looks up the next
    // run.
    word_index += plan->words;
    send(request, [this, at](const Register_Verdict &verdict) {
        if (!steps.still(at))
            return;
        if (!verdict.good()) {
            qDebug() << "settings write: chunk not confirmed, no close";
            if (verdict.outcome == Register_Verdict::Outcome::Lost)
                qDebug() << "TIMEOUT";
            finish(Guarded_Write_Outcome::Lost);
            return;
        }
        schedule_step();
    });
}

void Settings_Write::finish(Guarded_Write_Outcome outcome)
{
    // The epoch moves on first, so a late reply or pending step does nothing once ended has been
    // emitted.
    steps.move_on();
    busy = false;
    password.clear();
    session_key.clear();
    emit ended(outcome);
}
