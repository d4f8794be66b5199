#pragma once

#include "link/Register_Verdict.h"

#include <QMetaType>

// How a write that ends in a guarded register group came out.
enum class Guarded_Write_Outcome {
    Accepted, // the controller echoed it
    Refused,  // the controller's exception reply: the monitoring password (or the session key)
    Lost      // no proper answer at some step
};

Q_DECLARE_METATYPE(Guarded_Write_Outcome)

// the controller's echo accepts, its exception refuses; anything else is lost
inline Guarded_Write_Outcome guarded_write_outcome(const Register_Verdict &verdict)
{
    if (verdict.good())
        return Guarded_Write_Outcome::Accepted;
    if (verdict.outcome == Register_Verdict::Outcome::Refused)
        return Guarded_Write_Outcome::Refused;
    return Guarded_Write_Outcome::Lost;
}
