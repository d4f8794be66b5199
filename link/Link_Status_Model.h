#pragma once

#include "link/Link_Kind.h"

#include <QObject>

// What the window's status labels and exchange counter show of the link.
class Link_Status_Model : public QObject
{
    Q_OBJECT
public:
    enum class Link { Not_Connected, Connecting, Connected, No_Answer };
    using Transport = Link_Kind;

    explicit Link_Status_Model(QObject *parent = nullptr);

    Link link() const { return current_link; }
    Transport transport() const { return current_transport; }
    int requests_sent() const { return sent; }
    int responses_received() const { return received; }

    void set_link(Link link, Transport transport);
    void set_link(Link link) { set_link(link, current_transport); }
    void count_request();
    void count_reply();
    // both counters back to 0 at the end of a pass or an operation
    void reset_counters();

signals:
    void link_changed(Link_Status_Model::Link link, Link_Status_Model::Transport transport);
    void counters_changed(int requests_sent, int responses_received);

private:
    Link current_link = Link::Not_Connected;
    Transport current_transport = Transport::None;
    int sent = 0;
    int received = 0;
};
