/*
 * Holds the link state and the request and reply counters behind the status labels, signalling
 * each change.
 */
#include "link/Link_Status_Model.h"

Link_Status_Model::Link_Status_Model(QObject *parent) : QObject(parent) {}

void Link_Status_Model::set_link(Link link, Transport transport)
{
    // Setting the same state and transport again emits nothing.
    if (link == current_link && transport == current_transport)
        return;
    current_link = link;
    current_transport = transport;
    emit link_changed(link, transport);
}

void Link_Status_Model::count_request()
{
    ++sent;
    emit counters_changed(sent, received);
}

void Link_Status_Model::count_reply()
{
    ++received;
    emit counters_changed(sent, received);
}

void Link_Status_Model::reset_counters()
{
    // Resetting emits even when both counters were already 0.
    sent = 0;
    received = 0;
    emit counters_changed(sent, received);
}
