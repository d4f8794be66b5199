#pragma once

class QString;
class QWidget;

// Setting a style sheet polishes the widget and all it holds anew, even when the text is the one
// it has: a page that restyles on every fill or poll sets it only when it changes.
struct Style_Sheet
{
    static void set(QWidget *widget, const QString &style);
};
