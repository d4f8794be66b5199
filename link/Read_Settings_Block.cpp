#include "link/Read_Settings_Block.h"

Read_Settings_Block::Read_Settings_Block(QWidget *parent) : QWidget(parent) {}

Read_Settings_Block::~Read_Settings_Block() = default;
