#include "settings/AB_Widget.h"

#include "widgets/CustomSpinBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

AB_Widget::AB_Widget(QWidget *parent) : QWidget(parent)
{
    element_count_spin = new CustomSpinBox;
    element_count_spin->setRange(11, 30);
    element_count_spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    revert_button = new QPushButton(QStringLiteral("Отменить"));
    revert_button->setEnabled(false);

    QGridLayout *layout = new QGridLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(new QLabel(QStringLiteral("2В элементов в группе, В")), 0, 0);
    layout->addWidget(element_count_spin, 0, 1);
    layout->setRowStretch(1, 1);
    layout->addWidget(revert_button, 2, 0, Qt::AlignLeft);
}

AB_Widget::~AB_Widget() = default;

// the element count is neither filled nor collected nor sent: the editor keeps its value,
// the record what the last settings read put into it
void AB_Widget::fill(const Settings_File_Image &) {}

void AB_Widget::write_to_settings(Device_Settings &) const {}

void AB_Widget::append_snmp_write_requests(const Settings_File_Image &, SNMP_Set_Request_List &) const {}

void AB_Widget::enable_all_controls()
{
    element_count_spin->setEnabled(true);
}
