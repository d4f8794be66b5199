#pragma once

#include <QDialog>

class Monitoring_Pass_Input_Widget;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The small modal dialog in which the monitoring password is typed. "OK" hands the text to the
// settings panel, which holds it for the guarded writes; the dialog keeps its text between uses.
class Password_Input_Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit Password_Input_Dialog(Monitoring_Pass_Input_Widget *panel);
    ~Password_Input_Dialog() override;

    QGridLayout *layout = nullptr;
    QLabel *caption = nullptr;          // "Введите пароль"
    QLineEdit *password_input = nullptr;
    QPushButton *ok_button = nullptr;   // "OK"
    QPushButton *cancel_button = nullptr; // "Отмена"

public slots:
    void save_input_password_slot();
    void cancel_slot();

protected:
    // every time it opens, typing goes to the field, its text selected
    void showEvent(QShowEvent *event) override;

private:
    Monitoring_Pass_Input_Widget *panel;
};
