/*
 * Ties the enabled state of body to the showing and hiding of shown_by, through an event filter
 * that shown_by owns. Because body is held by a QPointer, the filter does nothing once body is
 * destroyed.
 */
#include "widgets/Hidden_Subtree_Lock.h"

#include <QEvent>
#include <QWidget>

void Hidden_Subtree_Lock::attach(QWidget *shown_by, QWidget *body)
{
    new Hidden_Subtree_Lock(shown_by, body);
}

Hidden_Subtree_Lock::Hidden_Subtree_Lock(QWidget *shown_by, QWidget *body)
    : QObject(shown_by), body(body)
{
    shown_by->installEventFilter(this);
    // Starts from the current visibility, because Show and Hide events arrive only on later
    // changes.
    body->setEnabled(shown_by->isVisible());
}

bool Hidden_Subtree_Lock::eventFilter(QObject *watched, QEvent *event)
{
    // a minimised window keeps its state: only the widget's own showing and hiding count
    if (body && !event->spontaneous()) {
        if (event->type() == QEvent::Show)
            body->setEnabled(true);
        else if (event->type() == QEvent::Hide)
            body->setEnabled(false);
    }
    return QObject::eventFilter(watched, event);
}
