#pragma once

#include "link/Link_Kind.h"

#include <QString>

// What the window tells of one kind of link: the box of a connection the controller did not
// answer, the boxes of refused commands, and the status labels while connected or not answering.
struct Link_Texts
{
    // the settings read got no proper answer, or the link was lost
    QString no_answer_title;
    QString no_answer_text;
    // after that box the status labels show the link as not answering
    bool no_answer_marks_labels = false;
    // while that box is open the status labels show the link as not answering; closed, as
    // not connected
    bool no_answer_labels_while_open = false;
    // the controller refused the clock; empty: the refusal of any guarded write
    QString clock_refused_text;
    // the controller refused a battery-test or charge command
    QString command_refused_text;
    // the status labels: the status text and its style, the link type
    QString connected_status;
    QString connected_status_style;
    QString connected_type;
    QString lost_status;
    QString lost_status_style;
    QString lost_type;

    // the texts of a kind of link; Link_Kind::None and Offline: those of USB
    static const Link_Texts &of(Link_Kind kind);
};
