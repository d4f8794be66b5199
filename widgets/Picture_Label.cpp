/*
 * Paints a disabled label's picture from a cached greyed copy. Enabled labels, labels without a
 * picture and labels with scaled contents are painted by QLabel unchanged.
 */
#include "widgets/Picture_Label.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

Picture_Label::Picture_Label(QWidget *parent)
    : QLabel(parent)
{
}

void Picture_Label::paintEvent(QPaintEvent *event)
{
    const QPixmap picture = pixmap(Qt::ReturnByValue);
    if (isEnabled() || picture.isNull() || hasScaledContents()) {
        QLabel::paintEvent(event);
        return;
    }
    // The cache key differs once another pixmap is set, so the greyed copy is rebuilt only then.
    if (greyed_of != picture.cacheKey()) {
        QStyleOption option;
        option.initFrom(this);
        greyed = style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
        greyed_of = picture.cacheKey();
    }
    // QLabel's own placing: the frame, the contents less the margin, the alignment
    QPainter painter(this);
    drawFrame(&painter);
    QRect area = contentsRect();
    // Margin comes off all four sides: margin 4 turns a 100×40 contents rect into 92×32.
    area.adjust(margin(), margin(), -margin(), -margin());
    style()->drawItemPixmap(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                            greyed);
}
