#include "parameters/General_Parameters_Tab.h"

General_Parameters_Tab::General_Parameters_Tab(QWidget *parent) : QWidget(parent) {}

General_Parameters_Tab::~General_Parameters_Tab() = default;

void General_Parameters_Tab::contactors_hand_change_block_slot(int mode_index)
{
    Q_UNUSED(mode_index);
}
