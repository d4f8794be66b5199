#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

// Setting a style sheet re-polishes a widget even when the sheet is the same: the live pages
// set a sheet or a text only when it changes, so a poll pass costs little on the GUI thread.
namespace Live_Style {

inline void set_style(QWidget *widget, const QString &sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

inline void set_text(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

inline QString background(const char *colour)
{
    return QStringLiteral("QLabel{background-color: ") + QLatin1String(colour)
           + QLatin1Char('}');
}

} // namespace Live_Style
