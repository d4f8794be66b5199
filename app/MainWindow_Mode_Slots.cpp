// MainWindow: the slots the constructor wires to the connection page that their connection
// modes fill in.

#include "app/MainWindow.h"

#include "app/Connection_Widget.h"
#include "app/Modbus_Connection_Widget.h"

#include <QLineEdit>

void MainWindow::modbus_connect_btn_click_slot()
{
    Modbus_Connection_Widget *page = connection_widget->modbus_page;
    if (!connection_fields_accepted(page->ip_edit, page->port_edit, QStringLiteral("502")))
        return;
}

void MainWindow::modbus_disconnect_slot() {}
