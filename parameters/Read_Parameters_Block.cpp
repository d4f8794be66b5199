#include "parameters/Read_Parameters_Block.h"

Read_Parameters_Block::Read_Parameters_Block(QWidget *parent) : QWidget(parent) {}

Read_Parameters_Block::~Read_Parameters_Block() = default;
