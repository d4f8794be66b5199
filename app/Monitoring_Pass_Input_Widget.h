#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The panel of the settings dock: the buttons acting on the settings pages as a whole.
class Monitoring_Pass_Input_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Monitoring_Pass_Input_Widget(QWidget *parent = nullptr);
    ~Monitoring_Pass_Input_Widget() override;

    QPushButton *apply_button = nullptr;      // "Применить"
    QPushButton *refresh_button = nullptr;    // "Обновить"
    QPushButton *cancel_all_button = nullptr; // "Отменить все"
    QPushButton *save_file_button = nullptr;  // "Сохранить в файл"
    QPushButton *load_file_button = nullptr;  // "Считать из файла"
    QPushButton *pdf_export_button = nullptr; // "Экспорт в PDF"

    // the monitoring password has been typed for the guarded writes of this connection
    bool password_entered = false;
    // input field of the password dialog (none until the dialog exists)
    QLineEdit *password_input = nullptr;
};
