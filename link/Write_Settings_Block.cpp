#include "link/Write_Settings_Block.h"

Write_Settings_Block::Write_Settings_Block(QWidget *parent) : QWidget(parent) {}

Write_Settings_Block::~Write_Settings_Block() = default;
