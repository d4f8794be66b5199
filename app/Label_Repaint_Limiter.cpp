#include "app/Label_Repaint_Limiter.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

namespace {

// the text with every digit as 0: in a font whose digits are all as wide, texts of one shape
// are as wide
QString shape_of(const QString &text)
{
    QString shape = text;
    for (QChar &c : shape)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QLatin1Char('0');
    return shape;
}

bool digits_equally_wide(const QFontMetrics &metrics)
{
    const int zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char d = '1'; d <= '9'; ++d)
        if (metrics.horizontalAdvance(QLatin1Char(d)) != zero)
            return false;
    return true;
}

}

int Label_Repaint_Limiter::text_width()
{
    // a counter's text is measured once per length, not at every count
    const QFont font = label->font();
    if (font != measured_font) {
        measured_font = font;
        tabular_digits = digits_equally_wide(label->fontMetrics());
        measured_shape.clear();
    }
    const QString text = label->text();
    const QString shape = tabular_digits ? shape_of(text) : text;
    if (measured_shape.isNull() || shape != measured_shape) {
        measured_shape = shape;
        measured_width = label->fontMetrics().horizontalAdvance(text);
    }
    return measured_width;
}

Label_Repaint_Limiter::Label_Repaint_Limiter(QLabel *label)
    : QObject(label), label(label), timer(new QTimer(this))
{
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &Label_Repaint_Limiter::interval_ended);
}

void Label_Repaint_Limiter::set_text(QLabel *label, const QString &text)
{
    Label_Repaint_Limiter *limiter =
        label->findChild<Label_Repaint_Limiter *>(QString(), Qt::FindDirectChildrenOnly);
    if (!limiter)
        limiter = new Label_Repaint_Limiter(label);
    limiter->change(text);
}

void Label_Repaint_Limiter::change(const QString &text)
{
    if (label->text() == text)
        return;
    if (!timer->isActive() || !label->isVisible()) {
        // the first change after a quiet interval is drawn at once
        label->setText(text);
        timer->start(interval_ms);
    } else {
        // within the interval the text is set without the repaint it asks for (the attribute
        // is back as it was at once, so anything else draws the label as always); the repaint
        // comes at the end of the interval
        const bool was_disabled = label->testAttribute(Qt::WA_UpdatesDisabled);
        label->setAttribute(Qt::WA_UpdatesDisabled, true);
        label->setText(text);
        label->setAttribute(Qt::WA_UpdatesDisabled, was_disabled);
        drawn = false;
    }
    // a text that may need another size than the held one gets it from the layout at once
    if (held && text_width() != held_text_width)
        release_size();
}

void Label_Repaint_Limiter::interval_ended()
{
    if (!drawn) {
        drawn = true;
        label->update();
        // the next change may come soon: it is drawn at the end of the next interval
        timer->start(interval_ms);
    }
    // by now the layout has placed the label for its text: that size is held from here on
    if (!held && label->isVisible())
        hold_size();
}

void Label_Repaint_Limiter::hold_size()
{
    held = true;
    held_text_width = text_width();
    free_minimum = label->minimumSize();
    free_maximum = label->maximumSize();
    label->setFixedSize(label->size());
    // what holds the label may be laid out anew (another widget of it grew): the label then
    // takes part as a free one
    holder = label->parentWidget();
    if (holder)
        holder->installEventFilter(this);
}

void Label_Repaint_Limiter::release_size()
{
    held = false;
    if (holder)
        holder->removeEventFilter(this);
    holder = nullptr;
    label->setMinimumSize(free_minimum);
    label->setMaximumSize(free_maximum);
}

bool Label_Repaint_Limiter::eventFilter(QObject *watched, QEvent *event)
{
    // before the holder's layout takes the resize
    if (held && watched == holder && event->type() == QEvent::Resize)
        release_size();
    return false;
}
