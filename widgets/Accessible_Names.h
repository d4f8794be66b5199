#pragma once

#include <QString>

class QWidget;

// Names for screen readers and accessibility tools. In the forms a label stands left of the
// editor it names, in the same grid row; name_by_labels makes each such label the buddy of its
// editor, so the editor is announced by the label's text.
class Accessible_Names
{
public:
    // in every grid layout of form: a label with text names the control in the next column of
    // its row (inside a nested layout there, its first control), unless that control already
    // has a name, its own text or a label
    static void name_by_labels(QWidget *form);

    // true for the editors, boxes and buttons that need a name
    static bool is_control(const QWidget *widget);
    // the control's accessible name, its own text, or a label that has it as buddy
    static bool has_name(const QWidget *widget);
};
