#pragma once

#include "link/Register_Request.h"

#include <QByteArray>
#include <QStringList>

// One register request as a dravex run: the arguments after the program and what it takes on
// standard input. The password of a guarded write goes to standard input ("-" in its place),
// never into the arguments.
struct Dravex_Command_Line
{
    QStringList arguments;    // empty: dravex has no command for the request
    QByteArray standard_input; // never logged

    static Dravex_Command_Line of(const Register_Request &request);
};
