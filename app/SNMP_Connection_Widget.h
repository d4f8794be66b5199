#pragma once

#include <QIcon>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// SNMP sub-page of the connection page: version, address, port, the SNMPv3 user with its
// protocols and passwords, and the SNMPv2c communities. The SNMP command builders read the
// fields directly; the combos map to the tool tokens through the parallel token lists.
class SNMP_Connection_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit SNMP_Connection_Widget(QWidget *parent = nullptr);
    ~SNMP_Connection_Widget() override;

    QStringList version_tokens;
    QStringList auth_protocol_tokens;
    QStringList privacy_protocol_tokens;
    QIcon hidden_eye_icon;
    QIcon shown_eye_icon;

    QGridLayout *layout = nullptr;
    QLabel *version_label = nullptr;
    QComboBox *version_combo = nullptr;
    QLabel *ip_label = nullptr;
    QLineEdit *ip_edit = nullptr;
    QLabel *port_label = nullptr;
    QLineEdit *port_edit = nullptr;
    QLabel *port_hint_label = nullptr;
    QLabel *auth_protocol_label = nullptr;
    QComboBox *auth_protocol_combo = nullptr;
    QLabel *privacy_protocol_label = nullptr;
    QComboBox *privacy_protocol_combo = nullptr;
    QLabel *user_name_label = nullptr;
    QLabel *auth_password_label = nullptr;
    QLabel *privacy_password_label = nullptr;
    QLineEdit *user_name_edit = nullptr;
    QLineEdit *auth_password_edit = nullptr;
    QPushButton *auth_password_eye = nullptr;
    QLineEdit *privacy_password_edit = nullptr;
    QPushButton *privacy_password_eye = nullptr;
    QLabel *read_community_label = nullptr;
    QLabel *write_community_label = nullptr;
    QLineEdit *read_community_edit = nullptr;
    QPushButton *read_community_eye = nullptr;
    QLineEdit *write_community_edit = nullptr;
    QPushButton *write_community_eye = nullptr;
    QPushButton *connect_button = nullptr;
    QPushButton *disconnect_button = nullptr;

    bool read_community_shown = false;
    bool write_community_shown = false;
    bool auth_password_shown = false;
    bool privacy_password_shown = false;

public slots:
    void auth_proto_combo_change_slot(int index);
    void snmp_version_change_slot(int index);
    void show_hide_community_read_slot();
    void show_hide_community_write_slot();
    void show_hide_auth_pass_slot();
    void show_hide_priv_pass_slot();

private:
    // the field and its eye button in a small grid of their own, inside *holder
    QLineEdit *make_secret_field(QPushButton **eye, QWidget **holder);
    void toggle_echo(QPushButton *eye, QLineEdit *field, bool &shown);
};
