#include "journal/Control_Point_Grid.h"

#include "journal/Control_Points.h"
#include "journal/Test_Texts.h"

#include <QGridLayout>
#include <QLabel>
#include <QVariant>

namespace {

const char *const grid_style =
    "QLabel[cell=\"block\"]{background-color: #d1d2c5}"
    "QLabel[cell=\"volt\"]{background-color: #c8dce6}"
    "QLabel[cell=\"temp\"]{background-color: #c8e6d2}";

QLabel *framed(const QString &text, const char *cell = nullptr)
{
    QLabel *label = new QLabel(text);
    label->setFrameStyle(QFrame::Panel);
    if (cell)
        label->setProperty("cell", QLatin1String(cell));
    return label;
}

}

Control_Point_Grid::Control_Point_Grid(const Control_Points &points, int point, QWidget *parent)
    : QWidget(parent)
{
    setStyleSheet(QLatin1String(grid_style));
    QGridLayout *grid = new QGridLayout(this);
    for (int k = 0; k < Control_Point_Block::monoblocks; ++k)
        grid->addWidget(framed(QStringLiteral("Блок %1").arg(k + 1), "block"), 0, 2 + 2 * k, 1, 2);
    grid->addWidget(framed(QStringLiteral("Ач")), 1, 1);
    for (int k = 0; k < Control_Point_Block::monoblocks; ++k) {
        grid->addWidget(framed(QStringLiteral("В"), "volt"), 1, 2 + 2 * k);
        grid->addWidget(framed(QStringLiteral("°C"), "temp"), 1, 3 + 2 * k);
    }
    const quint16 mask = point < points.points.size() ? points.points.at(point).group_mask : 0;
    for (int g = 0; g < shown_groups; ++g) {
        grid->addWidget(new QLabel(QStringLiteral("Группа %1").arg(g + 1)), 2 + g, 0);
        const Control_Point_Block *b = points.block(point, g);
        if (!(mask >> g & 1) || !b)
            continue;
        grid->addWidget(framed(Test_Texts::group_capacity_text(b->group_capacity)), 2 + g, 1);
        for (int k = 0; k < Control_Point_Block::monoblocks; ++k) {
            grid->addWidget(framed(Test_Texts::monoblock_voltage_text(b->block_voltage[k]), "volt"),
                            2 + g, 2 + 2 * k);
            grid->addWidget(
                framed(Test_Texts::monoblock_temperature_text(b->block_temperature[k]), "temp"),
                2 + g, 3 + 2 * k);
        }
    }
}

Control_Point_Grid::~Control_Point_Grid() = default;

QString Control_Point_Grid::cell_text(int row, int column) const
{
    const QGridLayout *grid = static_cast<const QGridLayout *>(layout());
    QLayoutItem *item = grid->itemAtPosition(row, column);
    const QLabel *label = item ? qobject_cast<const QLabel *>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}
