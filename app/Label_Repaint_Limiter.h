#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class QEvent;
class QLabel;
class QTimer;

// A label whose text changes many times a second (an exchange counter): its text() is always
// the latest, but it is drawn at most every interval_ms, and its size stays as the layout gave it
// while its text keeps its width and its holder its size, so a change neither lays out its tool
// bar nor repaints what lies under it. A change after a quiet interval is drawn at once.
class Label_Repaint_Limiter : public QObject
{
    Q_OBJECT
public:
    static constexpr int interval_ms = 100;

    // sets the text of label through the limiter that the label owns (made on first use)
    static void set_text(QLabel *label, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Label_Repaint_Limiter(QLabel *label);
    void change(const QString &text);
    void interval_ended();
    void hold_size();
    void release_size();
    // the width of the label's text in its font: texts of one width ask for one size
    int text_width();

    QLabel *label;
    QTimer *timer;
    bool drawn = true;     // what the label shows is its text
    bool held = false;     // the size is held
    int held_text_width = 0;  // the width of the text when the size was held
    QSize free_minimum;    // the label's own limits, for the release
    QSize free_maximum;
    QPointer<QObject> holder;  // the label's parent while the size is held
    QFont measured_font;       // the font of the last measure, whether its digits are as wide
    bool tabular_digits = false;
    QString measured_shape;    // what was measured last, its digits as 0 in such a font
    int measured_width = 0;
};
