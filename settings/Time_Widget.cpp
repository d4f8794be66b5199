#include "settings/Time_Widget.h"

Time_Widget::Time_Widget(QWidget *parent) : QWidget(parent) {}

Time_Widget::~Time_Widget() = default;
