#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The "Ошибка" dialog of a controller whose protocol version the program no longer supports:
// it points to the maker's separate service program and its download page.
class CustomMessageBox : public QDialog
{
    Q_OBJECT
public:
    explicit CustomMessageBox(QWidget *parent = nullptr);
    ~CustomMessageBox() override;

    // shows the dialog through the modal-dialog helper; the caller then drops the connection
    static void show_outdated_protocol(QWidget *parent = nullptr);

    static QString message_html();
    static QString message_text();
    static const char *download_url();
};
