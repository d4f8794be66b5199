#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>

class CustomComboBox;
class CustomDoubleSpinBox;
class CustomSpinBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QWidget;

// The building blocks the settings forms share: the form font, labels, spin boxes without
// arrows, the revert button, the eye button, and the character filter of name and password
// fields.
class Form_Widgets
{
public:
    static QFont font();      // "MS Shell Dlg 2", 10 points
    static QFont bold_font();
    // a label beside an editor: aligned right and centred
    static QLabel *label(const QString &text);
    static QLabel *plain_label(const QString &text);
    static CustomSpinBox *spin(int minimum, int maximum, const QString &tool_tip = QString(),
                               int width = 50);
    static CustomDoubleSpinBox *double_spin(double minimum, double maximum, int decimals,
                                            double step, const QString &tool_tip = QString(),
                                            int width = 50);
    static CustomComboBox *combo(const QStringList &items, int width = -1);
    // the width at which the line edit shows text whole, in its own font and style
    static int width_for_text(const QLineEdit *edit, const QString &text);
    // a fixed width of at least width that shows text whole
    static void fix_width_for_text(QLineEdit *edit, const QString &text, int width);
    static QFrame *line();
    static QSpacerItem *spacer();
    static QPushButton *revert_button();
    // a flat 30-pixel push button with the hidden-state eye
    static QPushButton *eye_button();
    // the eye button's accessible name: the field it shows or hides
    static void name_eye(QPushButton *eye, const QString &field);
    // flips the field between password and normal echo and the button's eye; returns shown
    static bool toggle_echo(QLineEdit *edit, QPushButton *eye, bool shown);

    // removes every character outside allowed from the field, keeping the cursor in place
    static void keep_allowed(QLineEdit *edit, const QString &text, const QString &allowed);
    // the frame of a name or password field by its length: none when empty (red when
    // empty_red), red while shorter than complete, green from complete on
    static void frame_by_length(QLineEdit *edit, int complete, bool empty_red = false);
    static QString red_frame() { return QStringLiteral("QLineEdit { border: 2px solid red; }"); }
    static QString green_frame() { return QStringLiteral("QLineEdit { border: 2px solid green; }"); }

    // the position of the code in a code table, -1 when it has none
    template <class T> static int index_of(const QVector<T> &codes, qint64 code)
    {
        for (int i = 0; i < codes.size(); ++i)
            if (qint64(codes.at(i)) == code)
                return i;
        return -1;
    }
};
