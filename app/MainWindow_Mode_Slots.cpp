// MainWindow: the slots the constructor wires to the connection page that their connection
// modes fill in.

#include "app/MainWindow.h"

#include "app/Connection_Widget.h"
#include "app/SNMP_Connection_Widget.h"

#include <QLineEdit>

void MainWindow::snmp_read_settings_slot()
{
    SNMP_Connection_Widget *page = connection_widget->snmp_page;
    if (!connection_fields_accepted(page->ip_edit, page->port_edit, QStringLiteral("161")))
        return;
}

void MainWindow::snmp_disconnect_slot() {}
