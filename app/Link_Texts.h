#pragma once

#include "journal/AB_Work_Command.h"
#include "link/Link_Kind.h"

#include <QHash>
#include <QString>

// What the window tells of one kind of link: the box of a connection the controller did not
// answer, the boxes of the writes and commands, and the status labels while connected or not
// answering.
struct Link_Texts
{
    // a box: its title, its text, information or critical
    struct Box
    {
        QString title;
        QString text;
        bool information = false;
    };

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
    // the clock got no proper answer; empty: that of any guarded write
    QString clock_lost_text;
    // the controller refused a battery-test or charge command
    QString command_refused_text;
    // a command with no proper answer: its box (empty text: "Нет соединения с контроллером");
    // a refusal is told in the same way (icon and title) when command_failure_information is set
    Box command_lost;
    bool command_failure_information = false;
    // a command the controller confirmed: the box by the command confirmed (none given:
    // "Информация" and the command's own text), and whether its run and stop buttons change
    // at once, before the next pass tells the controller's state
    QHash<int, Box> command_confirmed;
    bool command_confirmed_sets_buttons = false;
    // a contactor hand change the controller did not take (refused or unanswered); empty: the
    // boxes of a guarded write
    Box contactor_failed;
    // one setting of a settings write refused: the text around its label; empty: no box
    QString setting_refused_before;
    QString setting_refused_after;
    // a settings write whose answers stopped: the box, its text followed by the labels of the
    // settings not confirmed, one a line
    Box settings_not_confirmed;
    // the status labels: the status text and its style, the link type
    QString connected_status;
    QString connected_status_style;
    QString connected_type;
    QString lost_status;
    QString lost_status_style;
    QString lost_type;

    // the box of a confirmed command
    Box confirmed_box(AB_Work_Command command) const;

    // the texts of a kind of link; Link_Kind::None and Offline: those of USB
    static const Link_Texts &of(Link_Kind kind);
};
