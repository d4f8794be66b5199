/*
 * Lays out a fixed picture and a clickable caption side by side in a grid with no margins. Only
 * the caption is restyled when the button switches between its normal and active background
 * colours. The caption's style sheet comes from Tool_Bar_Button::caption_style, fed the current
 * background colour, an empty second argument and the 2px left inset. Every colour change
 * therefore rebuilds the whole sheet.
 */
#include "app/Tool_Bar_Button_With_Icon.h"

#include "app/Click_Label.h"
#include "widgets/Pictures.h"
#include "widgets/Tool_Bar_Button.h"

#include <QGridLayout>
#include <QLabel>

Tool_Bar_Button_With_Icon::Tool_Bar_Button_With_Icon(QWidget *parent)
    : QWidget(parent),
      picture(Pictures::path(QStringLiteral("images/monitoring_pic.png"))),
      left_inset(QStringLiteral("2px")),
      normal_color(QStringLiteral("#dde4e4")),
      active_color(QStringLiteral("#cbe4eb"))
{
    picture_label = new QLabel(this);
    picture_label->setPixmap(picture);
    picture_label->setStyleSheet(QStringLiteral("QLabel{padding-left: 8px}"));
    // background_color must be set before the caption's first style is built below, because
    // caption_style reads it.
    background_color = normal_color;

    layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft);

    caption = new Click_Label(this);
    caption->setAlignment(Qt::AlignLeft);
    // Expanding horizontally lets the caption fill the rest of the row, so its background covers
    // the width of the button.
    caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    caption->setStyleSheet(caption_style(false));

    layout->addWidget(picture_label, 0, 0);
    layout->addWidget(caption, 0, 1);
}

Tool_Bar_Button_With_Icon::~Tool_Bar_Button_With_Icon() = default;

QString Tool_Bar_Button_With_Icon::caption_style(bool pressed) const
{
    return Tool_Bar_Button::caption_style(background_color, QString(), left_inset, pressed);
}

void Tool_Bar_Button_With_Icon::set_text(const QString &text)
{
    caption->setText(text);
}

// The sheet is replaced rather than merged, and false keeps the unpressed look.
void Tool_Bar_Button_With_Icon::set_active_color()
{
    background_color = active_color;
    caption->setStyleSheet(caption_style(false));
}

void Tool_Bar_Button_With_Icon::set_normal_color()
{
    background_color = normal_color;
    caption->setStyleSheet(caption_style(false));
}
