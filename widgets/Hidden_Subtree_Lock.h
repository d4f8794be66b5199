#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps a large subtree (a table of thousands of boxes, a wall of bars) explicitly disabled
// while the widget that shows it is off screen, and lets it follow its parents again when it is
// shown. Locking and unlocking a page then skips the subtree unless it is on screen: Qt passes a
// page's enabled state to every descendant, one event each, and these subtrees are most of the
// window's widgets. Only for subtrees whose enabled state carries no meaning of its own.
class Hidden_Subtree_Lock : public QObject
{
    Q_OBJECT
public:
    // watches shown_by, a parent of body (or body itself); owned by shown_by
    static void attach(QWidget *shown_by, QWidget *body);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Hidden_Subtree_Lock(QWidget *shown_by, QWidget *body);
    QPointer<QWidget> body;
};
