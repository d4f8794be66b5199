/*
 * Makes the cell editors of a Cell_Widget_Table its accessible children. The first table
 * constructed installs an accessibility factory that answers for that class name with
 * Accessible_Cell_Widget_Table. Its child count, children and indices all come from cell_editors,
 * rebuilt on each call, so they follow later setCellWidget changes.
 */
#include "widgets/Cell_Widget_Table.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class Accessible_Cell_Widget_Table : public QAccessibleWidget
{
public:
    explicit Accessible_Cell_Widget_Table(Cell_Widget_Table *table)
        : QAccessibleWidget(table, QAccessible::Grouping)
    {
    }

    int childCount() const override { return table()->cell_editors().size(); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> editors = table()->cell_editors();
        // A negative or too large index gives null.
        return index >= 0 && index < editors.size() ? QAccessible::queryAccessibleInterface(editors.at(index))
                                                    : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // A child that is not one of the editors gives -1 from indexOf.
        return child ? table()->cell_editors().indexOf(qobject_cast<QWidget *>(child->object())) : -1;
    }

private:
    Cell_Widget_Table *table() const { return static_cast<Cell_Widget_Table *>(widget()); }
};

QAccessibleInterface *accessible_table(const QString &class_name, QObject *object)
{
    if (class_name == QLatin1String("Cell_Widget_Table") && object && object->isWidgetType())
        return new Accessible_Cell_Widget_Table(static_cast<Cell_Widget_Table *>(object));
    return nullptr;
}

}

Cell_Widget_Table::Cell_Widget_Table(int rows, int columns, QWidget *parent)
    : QTableWidget(rows, columns, parent)
{
    // The static initialiser runs only on the first construction, so the factory is registered
    // once however many tables exist.
    static const bool installed = (QAccessible::installFactory(accessible_table), true);
    Q_UNUSED(installed)
}

Cell_Widget_Table::~Cell_Widget_Table() = default;

QList<QWidget *> Cell_Widget_Table::cell_editors() const
{
    QList<QWidget *> editors;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QWidget *w = cellWidget(r, c))
                editors << w;
    return editors;
}
