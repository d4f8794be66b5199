#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class Click_Label;
class QGridLayout;
class QLabel;

// The navigation button with a picture left of its caption ("Мониторинг"). Only the caption
// reacts to the mouse.
class Tool_Bar_Button_With_Icon : public QWidget
{
    Q_OBJECT
public:
    explicit Tool_Bar_Button_With_Icon(QWidget *parent = nullptr);
    ~Tool_Bar_Button_With_Icon() override;

    void set_text(const QString &text);
    void set_active_color();
    void set_normal_color();

    // the caption's style sheet: no text colour of its own
    QString caption_style(bool pressed) const;

    QPixmap picture;
    QLabel *picture_label = nullptr;
    QString left_inset;
    QString background_color;
    QString normal_color;
    QString active_color;
    QGridLayout *layout = nullptr;
    Click_Label *caption = nullptr;

signals:
    void btn_clicked();
};
