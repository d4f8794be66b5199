#pragma once

#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;
class QMouseEvent;

// A caption-only navigation button of the main window's left column. Its whole look is the
// style sheet of its caption, rebuilt from the colour members.
class Tool_Bar_Button : public QWidget
{
    Q_OBJECT
public:
    explicit Tool_Bar_Button(QWidget *parent = nullptr);
    ~Tool_Bar_Button() override;

    void set_text(const QString &text);
    void set_active_color();
    void set_normal_color();
    void set_alarm_color();

    // the caption's style sheet for the given colours; pressed selects the hover colour
    static QString caption_style(const QString &background, const QString &text,
                                 const QString &inset, bool pressed);

    QString left_inset;
    QString background_color;
    QString normal_color;
    QString active_color;
    QString alarm_color;
    QString text_color;
    QString normal_text_color;
    QString alarm_text_color;
    QGridLayout *layout = nullptr;
    QLabel *caption = nullptr;

signals:
    void btn_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void apply_style(bool pressed);
};
