/*
 * Caption label that turns a left press into its owning Tool_Bar_Button_With_Icon's btn_clicked
 * and shows the pressed caption style until the left button is released; with any other parent it
 * does nothing.
 */
#include "app/Click_Label.h"

#include "app/Tool_Bar_Button_With_Icon.h"

#include <QMouseEvent>

Click_Label::Click_Label(QWidget *parent) : QLabel(parent) {}

Click_Label::~Click_Label() = default;

void Click_Label::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    auto *owner = qobject_cast<Tool_Bar_Button_With_Icon *>(parentWidget());
    if (!owner)
        return;
    emit owner->btn_clicked();
    setStyleSheet(owner->caption_style(true));
}

void Click_Label::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (auto *owner = qobject_cast<Tool_Bar_Button_With_Icon *>(parentWidget()))
        setStyleSheet(owner->caption_style(false));
}
