#include "settings/Contactors_Widget.h"

#include "widgets/CustomComboBox.h"

#include <QGridLayout>
#include <QPushButton>

Contactors_Widget::Contactors_Widget(QWidget *parent) : QWidget(parent)
{
    mode_combo = new CustomComboBox;
    mode_combo->addItems({QStringLiteral("Автоматический"), QStringLiteral("Ручной")});
    revert_button = new QPushButton(QStringLiteral("Отменить"));
    revert_button->setEnabled(false);

    QGridLayout *layout = new QGridLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(mode_combo, 0, 1);
    layout->setRowStretch(1, 1);
    layout->addWidget(revert_button, 2, 0, Qt::AlignLeft);
}

Contactors_Widget::~Contactors_Widget() = default;

// the contactor control mode is neither filled nor collected nor sent: the editor keeps its value,
// the record what the last settings read put into it
void Contactors_Widget::fill(const Settings_File_Image &) {}

void Contactors_Widget::write_to_settings(Device_Settings &) const {}

void Contactors_Widget::append_snmp_write_requests(const Settings_File_Image &, SNMP_Set_Request_List &) const {}

void Contactors_Widget::enable_all_controls()
{
    mode_combo->setEnabled(true);
}
