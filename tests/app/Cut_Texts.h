#pragma once

#include <QStringList>

class QWidget;

// What the engineer cannot read in a window as it is shown now: texts of labels, buttons, group
// boxes, line and combo boxes narrower than their text, and widgets that a parent cuts off where
// nothing scrolls. One line per finding.
namespace Cut_Texts {

QStringList of(QWidget *window);

}
