/*
 * Connects a test's string list to a connection mode's result signals, so that each emitted
 * outcome is appended as one line the moment it arrives. The two helpers turn the outcome and
 * journal-end values into the words of those lines. Lines only accumulate, and nothing is removed
 * or disconnected here.
 */
#include "support/Mode_Results.h"

#include "link/Connection_Mode.h"

namespace {

QString outcome(Guarded_Write_Outcome o)
{
    // Anything neither Accepted nor Refused reads "lost".
    return o == Guarded_Write_Outcome::Accepted ? "accepted"
           : o == Guarded_Write_Outcome::Refused ? "refused"
                                                  : "lost";
}

QString end(Journal_End e)
{
    // Any value other than Done or Failed reads "cancelled".
    return e == Journal_End::Done ? "done" : e == Journal_End::Failed ? "failed" : "cancelled";
}

} // namespace

void Mode_Results::record(Connection_Mode &mode, QStringList &told)
{
    // The lambdas hold a pointer to the list and have no context object, so told must outlive the
    // mode's connections.
    QStringList *out = &told;
    QObject::connect(&mode, &Connection_Mode::settings_written,
                     [out](Guarded_Write_Outcome o) { *out << "written " + outcome(o); });
    QObject::connect(&mode, &Connection_Mode::clock_set,
                     [out](Guarded_Write_Outcome o) { *out << "clock " + outcome(o); });
    // The command shows as its enum's integer value, e.g. "command 2 refused".
    QObject::connect(&mode, &Connection_Mode::command_sent,
                     [out](AB_Work_Command c, Guarded_Write_Outcome o) {
                         *out << QStringLiteral("command %1 ").arg(int(c)) + outcome(o);
                     });
    QObject::connect(&mode, &Connection_Mode::contactor_changed,
                     [out](Guarded_Write_Outcome o) { *out << "contactor " + outcome(o); });
    QObject::connect(&mode, &Connection_Mode::event_log_ended,
                     [out](Journal_End e) { *out << "event log " + end(e); });
    // The test kind is dropped; only the end is told.
    QObject::connect(&mode, &Connection_Mode::tests_ended,
                     [out](Test_Files::Kind, Journal_End e) { *out << "tests " + end(e); });
    QObject::connect(&mode, &Connection_Mode::points_ended, [out](int place, Journal_End e) {
        *out << QStringLiteral("points %1 ").arg(place) + end(e);
    });
}
