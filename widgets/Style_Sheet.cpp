/*
 * Assigns a style sheet only when it differs from the widget's current one.
 */
#include "widgets/Style_Sheet.h"

#include <QString>
#include <QWidget>

void Style_Sheet::set(QWidget *widget, const QString &style)
{
    if (widget->styleSheet() != style)
        widget->setStyleSheet(style);
}
