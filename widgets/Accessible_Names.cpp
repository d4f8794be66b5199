/*
 * Gives form controls accessible names by making a grid label the buddy of the control to its
 * right. name_by_labels walks every grid layout under the form and keeps labels with text and no
 * buddy. first_control then finds the control in the cell after each label, descending into nested
 * layouts. has_name stops it from replacing a name the control already has.
 */
#include "widgets/Accessible_Names.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Searches depth first in item order. A widget item that is not a control gives null, and the
// search goes on with the next item of the enclosing layout.
QWidget *first_control(QLayoutItem *item)
{
    if (!item)
        return nullptr;
    if (QWidget *w = item->widget())
        return Accessible_Names::is_control(w) ? w : nullptr;
    if (QLayout *layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget *w = first_control(layout->itemAt(i)))
                return w;
    }
    return nullptr;
}

}

bool Accessible_Names::is_control(const QWidget *widget)
{
    if (qobject_cast<const QLineEdit *>(widget))
        // the text fields inside spin and combo boxes are theirs
        return !qobject_cast<const QAbstractSpinBox *>(widget->parentWidget())
               && !qobject_cast<const QComboBox *>(widget->parentWidget());
    return qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QAbstractButton *>(widget);
}

bool Accessible_Names::has_name(const QWidget *widget)
{
    if (!widget->accessibleName().trimmed().isEmpty())
        return true;
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        if (!button->text().trimmed().isEmpty())
            return true;
    const QWidget *top = widget->window();
    for (const QLabel *label : top->findChildren<QLabel *>())
        if (label->buddy() == widget && !label->text().trimmed().isEmpty())
            return true;
    return false;
}

void Accessible_Names::name_by_labels(QWidget *form)
{
    for (QGridLayout *grid : form->findChildren<QGridLayout *>()) {
        for (int i = 0; i < grid->count(); ++i) {
            auto *label = qobject_cast<QLabel *>(grid->itemAt(i)->widget());
            if (!label || label->text().trimmed().isEmpty() || label->buddy())
                continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            // A label spanning columns 0 and 1 has columns == 2, so its control is looked for at
            // column 2 of the same row. An empty cell gives a null item, and so no control.
            QWidget *control = first_control(grid->itemAtPosition(row, column + columns));
            if (control && !has_name(control))
                label->setBuddy(control);
        }
    }
}
