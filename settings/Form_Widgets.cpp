/*
 * Makes the pieces the settings forms are built from, each a new parentless object in the shared
 * form font that the caller must place in a layout or parent, plus helpers that act on existing
 * line edits. The text helpers work as a pair in the forms' edit slots: keep_allowed strips
 * characters and restores the cursor, then frame_by_length colours the border by how many
 * characters remain. width_for_text derives a line edit's width from its style so that
 * fix_width_for_text can size the field for a sample text.
 */
#include "settings/Form_Widgets.h"

#include "widgets/CustomComboBox.h"
#include "widgets/CustomDoubleSpinBox.h"
#include "widgets/CustomSpinBox.h"
#include "widgets/Pictures.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionFrame>

QFont Form_Widgets::font()
{
    return QFont(QStringLiteral("MS Shell Dlg 2"), 10);
}

QFont Form_Widgets::bold_font()
{
    QFont f = font();
    f.setBold(true);
    return f;
}

QLabel *Form_Widgets::label(const QString &text)
{
    QLabel *l = plain_label(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter);
    return l;
}

QLabel *Form_Widgets::plain_label(const QString &text)
{
    QLabel *l = new QLabel(text);
    l->setFont(font());
    return l;
}

// A width of zero or less leaves the size to the layout, and an empty tool tip sets none; with the
// arrows hidden the value can only be typed.
CustomSpinBox *Form_Widgets::spin(int minimum, int maximum, const QString &tool_tip, int width)
{
    CustomSpinBox *s = new CustomSpinBox;
    s->setFont(font());
    s->setRange(minimum, maximum);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    if (width > 0)
        s->setFixedWidth(width);
    if (!tool_tip.isEmpty())
        s->setToolTip(tool_tip);
    return s;
}

CustomDoubleSpinBox *Form_Widgets::double_spin(double minimum, double maximum, int decimals,
                                               double step, const QString &tool_tip, int width)
{
    CustomDoubleSpinBox *s = new CustomDoubleSpinBox;
    s->setFont(font());
    s->setDecimals(decimals);
    s->setRange(minimum, maximum);
    s->setSingleStep(step);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    if (width > 0)
        s->setFixedWidth(width);
    if (!tool_tip.isEmpty())
        s->setToolTip(tool_tip);
    return s;
}

CustomComboBox *Form_Widgets::combo(const QStringList &items, int width)
{
    CustomComboBox *c = new CustomComboBox;
    c->setFont(font());
    c->addItems(items);
    if (width > 0)
        c->setFixedWidth(width);
    return c;
}

int Form_Widgets::width_for_text(const QLineEdit *edit, const QString &text)
{
    // Asks the style how much of a nominal 1000-pixel-wide line edit its contents leave; the
    // remainder is the frame. Say the frame takes 2 pixels a side: contents are 996 wide, chrome
    // is 4 + 0 margins + 4 + 1 = 9, and a text 60 pixels long gives 69.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = QRect(0, 0, 1000, edit->sizeHint().height());
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    // the frame, the text margins, the line edit's own 2 pixels a side and the cursor
    const int chrome = option.rect.width() - contents.width() + margins.left() + margins.right() + 2 * 2 + 1;
    return edit->fontMetrics().horizontalAdvance(text) + chrome;
}

void Form_Widgets::fix_width_for_text(QLineEdit *edit, const QString &text, int width)
{
    // The given width is a floor: a longer sample text widens the field, a shorter one never
    // narrows it below width.
    edit->setFixedWidth(qMax(width, width_for_text(edit, text)));
}

QFrame *Form_Widgets::line()
{
    QFrame *f = new QFrame;
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QSpacerItem *Form_Widgets::spacer()
{
    return new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QPushButton *Form_Widgets::revert_button()
{
    QPushButton *b = new QPushButton(QStringLiteral("Отменить"));
    b->setFont(font());
    b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    // Starts disabled; the forms' activate_reset_btn_slot enables it on the first change.
    b->setEnabled(false);
    return b;
}

QPushButton *Form_Widgets::eye_button()
{
    QPushButton *b = new QPushButton;
    b->setIcon(QIcon(Pictures::path(QStringLiteral("icons/eye_1.png"))));
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    b->setFixedWidth(30);
    return b;
}

void Form_Widgets::name_eye(QPushButton *eye, const QString &field)
{
    eye->setAccessibleName(field + QStringLiteral(": показать или скрыть"));
}

bool Form_Widgets::toggle_echo(QLineEdit *edit, QPushButton *eye, bool shown)
{
    // Takes the current state and returns the new one, so the caller must store the result; eye_2
    // shows while the text is readable, eye_1 while it is masked.
    shown = !shown;
    edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    eye->setIcon(QIcon(Pictures::path(shown ? QStringLiteral("icons/eye_2.png")
                                            : QStringLiteral("icons/eye_1.png"))));
    return shown;
}

void Form_Widgets::keep_allowed(QLineEdit *edit, const QString &text, const QString &allowed)
{
    // cursor counts the kept characters that stood before the old cursor, so removed characters
    // shift it left: with "a#b" typed, the cursor at 3 and only letters allowed, "ab" stays and
    // the cursor lands at 2. The text is set only when it changed, sparing a needless textChanged.
    QString kept;
    int cursor = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (allowed.contains(text.at(i), Qt::CaseSensitive)) {
            kept.append(text.at(i));
            if (i < edit->cursorPosition())
                ++cursor;
        }
    }
    if (kept != edit->text()) {
        edit->setText(kept);
        edit->setCursorPosition(cursor);
    }
}

void Form_Widgets::frame_by_length(QLineEdit *edit, int complete, bool empty_red)
{
    // With complete 6: "" gives no frame (red when empty_red), "abc" a red one, "abcdef" a green
    // one.
    const int length = edit->text().size();
    if (length == 0)
        edit->setStyleSheet(empty_red ? red_frame() : QString());
    else if (length < complete)
        edit->setStyleSheet(red_frame());
    else
        edit->setStyleSheet(green_frame());
}
