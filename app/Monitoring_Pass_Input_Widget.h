#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

class Password_Input_Dialog;
class QLineEdit;
class QPushButton;

// The panel of the settings dock: the buttons acting on the settings pages as a whole, and the
// store of the monitoring password that every guarded write carries. The password is typed only
// in password_dialog; password_edit holds it and is never shown, saved or logged.
class Monitoring_Pass_Input_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Monitoring_Pass_Input_Widget(QWidget *parent = nullptr);
    ~Monitoring_Pass_Input_Widget() override;

    // The monitoring-password gate of every guarded operation: asks with the dialog when no
    // password has been confirmed (a cancel ends the operation without a message), then refuses
    // a password that is not 6 characters with the red frame and the "Ошибка" box. True: go on.
    bool password_gate();
    // the connection is gone: the next guarded operation asks again (the dialog's text cleared)
    void forget_entered_password();

    Password_Input_Dialog *password_dialog = nullptr;
    bool password_entered = false;
    QIcon hidden_eye_icon;
    QIcon shown_eye_icon;
    QPushButton *apply_button = nullptr;      // "Применить"
    QPushButton *refresh_button = nullptr;    // "Обновить"
    QPushButton *cancel_all_button = nullptr; // "Отменить все"
    QPushButton *save_file_button = nullptr;  // "Сохранить в файл"
    QPushButton *load_file_button = nullptr;  // "Считать из файла"
    QPushButton *pdf_export_button = nullptr; // "Экспорт в PDF"
    QLineEdit *password_edit = nullptr;       // the monitoring password
    QPushButton *eye_button = nullptr;        // shows or hides password_edit
    bool password_shown = false;
    QString allowed_characters;
    QLineEdit *password_input = nullptr;      // the dialog's input field

public slots:
    // on the line edit that sent the signal: drops characters outside the set, frames by length
    void symbols_check_slot(const QString &text);
    void show_hide_pass_slot();
};
