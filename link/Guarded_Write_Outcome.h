#pragma once

// How a write that ends in a guarded register group came out.
enum class Guarded_Write_Outcome {
    Accepted, // the controller echoed it
    Refused,  // the controller's exception reply: the monitoring password (or the session key)
    Lost      // no proper answer at some step
};
