#include "journal/Eventlog_Block.h"

Eventlog_Block::Eventlog_Block(QWidget *parent) : QWidget(parent) {}

Eventlog_Block::~Eventlog_Block() = default;
