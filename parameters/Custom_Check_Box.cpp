/*
 * Routes every way of toggling the switch through press(): a left mouse press, Space, QCheckBox's
 * own click handling through nextCheckState, and an accessibility tool's toggle or press. press
 * emits click_signal before it inverts the box. An accessibility factory, installed on the first
 * construction, presents the widget as a checkable check box. That factory's actions call press
 * only while the box is enabled.
 */
#include "parameters/Custom_Check_Box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// the switch as a check box whose toggle and press go through Custom_Check_Box::press
class Accessible_Switch : public QAccessibleWidget
{
public:
    explicit Accessible_Switch(Custom_Check_Box *box) : QAccessibleWidget(box, QAccessible::CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = box()->isChecked();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{toggleAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == toggleAction() || action == pressAction()) {
            // A disabled switch ignores accessibility actions as it ignores the mouse.
            if (box()->isEnabled())
                box()->press();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    Custom_Check_Box *box() const { return static_cast<Custom_Check_Box *>(widget()); }
};

QAccessibleInterface *accessible_switch(const QString &class_name, QObject *object)
{
    // The object is checked to be a widget before the static_cast to Custom_Check_Box.
    if (class_name == QLatin1String("Custom_Check_Box") && object && object->isWidgetType())
        return new Accessible_Switch(static_cast<Custom_Check_Box *>(object));
    return nullptr;
}

}

Custom_Check_Box::Custom_Check_Box(QWidget *parent) : QCheckBox(parent)
{
    // The function-local static runs installFactory once for all switches, on the first
    // construction.
    static const bool installed = (QAccessible::installFactory(accessible_switch), true);
    Q_UNUSED(installed)
}

Custom_Check_Box::~Custom_Check_Box() = default;

void Custom_Check_Box::press()
{
    // click_signal goes out while isChecked() still returns the state before the flip.
    emit click_signal();
    setChecked(!isChecked());
}

void Custom_Check_Box::mousePressEvent(QMouseEvent *event)
{
    // The base handler never sees the press, so the button never goes down and no release turns
    // into clicked(). Buttons other than the left one do nothing.
    if (event->button() != Qt::LeftButton)
        return;
    press();
}

void Custom_Check_Box::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space) {
        QCheckBox::keyPressEvent(event);
        return;
    }
    // Auto-repeat is ignored, so holding Space flips the switch once.
    if (!event->isAutoRepeat())
        press();
    event->accept();
}

void Custom_Check_Box::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space) {
        QCheckBox::keyReleaseEvent(event);
        return;
    }
    // The Space release is taken here too, so the base class cannot finish a click of its own from
    // the key.
    event->accept();
}

void Custom_Check_Box::nextCheckState()
{
    // QAbstractButton::click() reaches here, so even a programmatic click passes through press and
    // emits click_signal.
    press();
}
