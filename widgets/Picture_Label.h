#pragma once

#include <QLabel>
#include <QPixmap>

// A label that shows a picture and draws it as QLabel does, greyed while disabled; the greyed
// picture is made once per picture, not at every paint (QLabel converts the whole picture each
// time it draws a disabled label: milliseconds for a large one, at every lock of its page).
class Picture_Label : public QLabel
{
    Q_OBJECT
public:
    explicit Picture_Label(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 greyed_of = 0; // cache key of the picture the greyed one was made from
    QPixmap greyed;
};
