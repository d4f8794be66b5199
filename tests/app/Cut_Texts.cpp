/*
 * Scans every visible widget of one window and reports, one line each, any label, button, group
 * box, line edit or combo box whose current text needs more room than the widget gives it, and any
 * of these that an ancestor clips where no scroll bar could bring it into view. Each widget kind
 * measures its own room and need through the widget's style, with helpers for line edits and combo
 * boxes, while cutting_parent walks the parent chain separately. describe starts every finding
 * with the widget class and its text. Results follow the window's current size and state, so the
 * window must be shown and laid out before the call.
 */
#include "Cut_Texts.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextDocument>

namespace {

QString describe(const QWidget *w, const QString &text)
{
    QString shown = text;
    // Newlines become spaces so a multi-line label still gives a single finding line.
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), shown);
}

// the ancestor that cuts w off where nothing scrolls, or nothing
const QWidget *cutting_parent(const QWidget *w, const QWidget *window)
{
    // Walks outwards from the direct parent. The first ancestor that does not fully contain w
    // decides the answer. The walk stops after checking the window, so nothing beyond it is
    // blamed.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        // w's rectangle in p's coordinates: a 100x20 widget at (90, 5) gives left 90 and right
        // 189, which sticks out of a 150-wide parent.
        const QRect inside(w->mapTo(p, QPoint(0, 0)), w->size());
        if (!p->rect().contains(inside)) {
            // A clipping parent that is a scroll area's viewport is excused when the area can
            // scroll in each direction w overflows; otherwise the viewport is reported like any
            // other parent.
            if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget())) {
                if (area->viewport() == p) {
                    // QRect::right() is left + width - 1, hence the comparison with width - 1.
                    const bool wide = inside.left() < 0 || inside.right() > p->width() - 1;
                    const bool tall = inside.top() < 0 || inside.bottom() > p->height() - 1;
                    // A scroll bar counts only when its policy lets it appear and it has range to
                    // move; an as-needed bar with maximum 0 does not count.
                    const bool scrolls_across = area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
                                                && area->horizontalScrollBar()->maximum() > 0;
                    const bool scrolls_down = area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
                                              && area->verticalScrollBar()->maximum() > 0;
                    // Overflow in a direction that cannot scroll still reports, such as a widget
                    // too wide for a viewport that only scrolls down.
                    if ((!wide || scrolls_across) && (!tall || scrolls_down))
                        return nullptr;
                }
            }
            return p;
        }
        if (p == window)
            break;
    }
    return nullptr;
}

// Text width of a line edit: the style's contents rect, which includes the frame only when the
// edit has one, minus the edit's text margins and a fixed 2 pixels on each side.
int line_edit_room(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins m = edit->textMargins();
    return r.width() - m.left() - m.right() - 2 * 2; // the line edit's own horizontal margin
}

// Width of the combo box's edit field as the style places it, which leaves out the drop-down arrow
// part.
int combo_room(const QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = combo->rect();
    option.editable = combo->isEditable();
    const QRect r = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, combo);
    return r.width();
}

}

QStringList Cut_Texts::of(QWidget *window)
{
    QStringList found;
    // Hidden widgets and those in another top-level window parented to this one are skipped.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->window() != window)
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            text = label->text();
            if (!text.isEmpty()) {
                // the text against the room inside the label's frame, padding and margin
                const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                                  -label->margin(), -label->margin());
                QSize need;
                // Wrapped or rich text cannot be measured with font metrics, so the label's hints
                // give the need: with wrapping, its current width and the height it asks for at
                // that width; otherwise its size hint. Subtracting size minus room turns those
                // outer sizes into the same inner terms as room.
                if (label->wordWrap() || Qt::mightBeRichText(text) || label->textFormat() == Qt::RichText)
                    need = QSize(label->wordWrap() ? room.width() : label->sizeHint().width(),
                                 label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height())
                           - (label->size() - room.size());
                else
                    need = label->fontMetrics().size(0, text);
                // A shortfall in either dimension is a finding: room 80x16 against need 95x16
                // reports.
                if (room.width() < need.width() || room.height() < need.height())
                    found << describe(w, text) + QStringLiteral(": room %1x%2 of %3x%4")
                                                      .arg(room.width()).arg(room.height())
                                                      .arg(need.width()).arg(need.height());
            }
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            text = button->text();
            // a push button's text against the room inside its frame; a check box or radio
            // button needs its indicator too: its size hint
            int room = button->width();
            int need = button->sizeHint().width();
            if (auto *push = qobject_cast<QPushButton *>(button)) {
                QStyleOptionButton option;
                option.initFrom(push);
                option.rect = push->rect();
                room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
                // A push button needs its text width plus, with an icon, the icon width and 4
                // pixels of spacing.
                need = push->fontMetrics().horizontalAdvance(text)
                       + (push->icon().isNull() ? 0 : push->iconSize().width() + 4);
            }
            // A button shorter than one line of its font also reports, whatever its width.
            if (!text.isEmpty() && (room < need || button->height() < button->fontMetrics().height()))
                found << describe(w, text) + QStringLiteral(": room %1x%2 of %3x%4")
                                                  .arg(room).arg(button->height())
                                                  .arg(need).arg(button->fontMetrics().height());
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            text = group->title();
            // The title is judged against the box's minimum size hint rather than a text measure.
            if (!text.isEmpty() && group->width() < group->minimumSizeHint().width())
                found << describe(w, text) + QStringLiteral(": %1 of %2").arg(group->width())
                                                  .arg(group->minimumSizeHint().width());
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            // displayText is what is drawn, so a password field is measured by its mask
            // characters.
            text = edit->displayText();
            const int need = edit->fontMetrics().horizontalAdvance(text);
            if (!text.isEmpty() && line_edit_room(edit) < need)
                found << describe(w, text) + QStringLiteral(": room %1 of %2").arg(line_edit_room(edit)).arg(need);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            text = combo->currentText();
            const int need = combo->fontMetrics().horizontalAdvance(text);
            if (!text.isEmpty() && combo_room(combo) < need)
                found << describe(w, text) + QStringLiteral(": room %1 of %2").arg(combo_room(combo)).arg(need);
        }
        // Clipping is checked for every visible widget but reported only for the five text kinds;
        // text stays empty for a widget with no text.
        if (const QWidget *p = cutting_parent(w, window)) {
            if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w) || qobject_cast<QGroupBox *>(w)
                || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
                found << describe(w, text) + QStringLiteral(": cut off by %1")
                                                  .arg(QString::fromLatin1(p->metaObject()->className()));
        }
    }
    return found;
}
