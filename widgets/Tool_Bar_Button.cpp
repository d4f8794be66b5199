/*
 * Draws a clickable caption whose look is entirely the caption label's style sheet. The colour
 * setters change background_color and rebuild the sheet through apply_style, which passes the
 * current colour members to caption_style. A left press emits btn_clicked and switches to the
 * pressed hover colour, and a left release switches back.
 */
#include "widgets/Tool_Bar_Button.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

Tool_Bar_Button::Tool_Bar_Button(QWidget *parent)
    : QWidget(parent),
      left_inset(QStringLiteral("6px")),
      normal_color(QStringLiteral("#dde4e4")),
      active_color(QStringLiteral("#cbe4eb")),
      alarm_color(QStringLiteral("#f5c8c8")),
      normal_text_color(QStringLiteral("black")),
      alarm_text_color(QStringLiteral("red"))
{
    background_color = normal_color;
    text_color = normal_text_color;

    // Zero margins let the caption cover the whole widget.
    layout = new QGridLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    caption = new QLabel(QString());
    caption->setAlignment(Qt::AlignLeft);
    // apply_style writes to caption, so it must run after the label is created.
    apply_style(false);
    layout->addWidget(caption, 0, 0);
    setLayout(layout);
}

Tool_Bar_Button::~Tool_Bar_Button() = default;

QString Tool_Bar_Button::caption_style(const QString &background, const QString &text,
                                       const QString &inset, bool pressed)
{
    // With #dde4e4, black, 6px and not pressed, this gives QLabel{background-color:
    // #dde4e4;border-style: outset;padding: 6px;font: bold;color: black;padding-left:
    // 6px}QLabel:hover{background-color: #bed5ea}.
    QString style = QStringLiteral("QLabel{background-color: ") + background
        + QStringLiteral(";border-style: outset;padding: 6px;font: bold;");
    // Only a null text leaves out the color declaration, so the label keeps its inherited colour.
    if (!text.isNull())
        style += QStringLiteral("color: ") + text + QStringLiteral(";");
    // Coming after padding: 6px in the same rule, padding-left overrides the left side only.
    style += QStringLiteral("padding-left: ") + inset;
    style += pressed ? QStringLiteral("}QLabel:hover{background-color: #8cc8ea}")
                     : QStringLiteral("}QLabel:hover{background-color: #bed5ea}");
    return style;
}

void Tool_Bar_Button::apply_style(bool pressed)
{
    caption->setStyleSheet(caption_style(background_color, text_color, left_inset, pressed));
}

void Tool_Bar_Button::set_text(const QString &text)
{
    caption->setText(text);
}

void Tool_Bar_Button::set_active_color()
{
    background_color = active_color;
    apply_style(false);
}

void Tool_Bar_Button::set_normal_color()
{
    background_color = normal_color;
    apply_style(false);
}

void Tool_Bar_Button::set_alarm_color()
{
    background_color = alarm_color;
    apply_style(false);
}

void Tool_Bar_Button::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The signal fires on the press, before the style changes. The release only restores the
    // unpressed hover colour.
    emit btn_clicked();
    apply_style(true);
}

void Tool_Bar_Button::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    apply_style(false);
}
