/*
 * Builds the message texts for each kind of link once and hands them out by reference. The Modbus
 * TCP and SNMP tables start as copies of the USB table and override what differs, so a field not
 * set there keeps the USB text or stays empty. An empty field means the caller falls back to the
 * generic boxes. SNMP adds per-command confirmation boxes, which confirmed_box looks up by the
 * command's integer value.
 */
#include "app/Link_Texts.h"

namespace {

Link_Texts usb()
{
    Link_Texts t;
    t.no_answer_title = QStringLiteral("Ошибка");
    t.no_answer_text = QStringLiteral("Нет ответа от контроллера\nПроверьте подключение");
    t.command_refused_text =
        QStringLiteral("Команда не отправлена\nУбедитесь что пароль мониторинга введен верно");
    t.connected_status = QStringLiteral("Подключение USB");
    t.connected_status_style = QStringLiteral("QLabel{color: green; padding-left: 6px}");
    t.connected_type = QStringLiteral("USB");
    t.lost_status = QStringLiteral("Нет соединения с USB");
    t.lost_status_style = QStringLiteral("QLabel{color: red; padding-left: 6px}");
    t.lost_type = QStringLiteral("Нет соединения");
    return t;
}

Link_Texts modbus_tcp()
{
    // Keeps the USB no-answer box, lost style and lost type unchanged.
    Link_Texts t = usb();
    // the controller's refusal of the clock and of a command is told as that of a write
    t.clock_refused_text =
        QStringLiteral("Данные не записаны\nУбедитесь, что пароль мониторинга введен верно");
    t.command_refused_text =
        QStringLiteral("Данные на записаны\nУбедитесь что пароль мониторинга введен верно");
    t.connected_status = QStringLiteral("Подключено Ethernet (Modbus TCP)");
    t.connected_status_style = QStringLiteral("QLabel{color : green; padding-left: 6px}");
    t.connected_type = QStringLiteral("Modbus TCP");
    t.lost_status = QStringLiteral("Нет соединения");
    // Only Modbus TCP shows the not-answering labels while its no-answer box is open.
    t.no_answer_labels_while_open = true;
    return t;
}

Link_Texts snmp()
{
    // Starts from USB, so lost_type comes from there.
    Link_Texts t = usb();
    t.no_answer_title = QStringLiteral("Ошибка подключения");
    t.no_answer_text = QStringLiteral("Контроллер не отвечает\n"
                                      "Проверьте подключение и данные аутентификации");
    t.no_answer_marks_labels = true;
    t.connected_status = QStringLiteral("Подключено Ethernet (SNMP)");
    t.connected_status_style = QStringLiteral("QLabel{color : green; padding-left: 6px}");
    t.connected_type = QStringLiteral("SNMP");
    t.lost_status = QStringLiteral("Нет соединения");
    t.lost_status_style = QStringLiteral("QLabel{color : red; padding-left: 6px}");

    // the clock, the commands and the contactors are told by their echoes
    t.clock_refused_text = QStringLiteral("Дата и время не установлены");
    // The clock's refusal and its lack of an answer read the same here.
    t.clock_lost_text = t.clock_refused_text;
    t.command_refused_text = QStringLiteral("Ошибка. Проверьте подключение");
    // The third member marks the box as information rather than critical.
    t.command_lost = {QStringLiteral("Ошибка"), t.command_refused_text, true};
    t.command_failure_information = true;
    // The titles and texts are UTF-8 literals, so fromUtf8 decodes the Cyrillic; the key is the
    // command's int value, as confirmed_box expects.
    const auto confirmed = [&t](AB_Work_Command c, const char *title, const char *text) {
        t.command_confirmed.insert(int(c), {QString::fromUtf8(title), QString::fromUtf8(text), true});
    };
    confirmed(AB_Work_Command::Start_Standard_Test, "Запуск теста",
              "Стандартный батарейный тест запущен");
    confirmed(AB_Work_Command::Start_Short_Test, "Запуск теста", "Короткий батарейный тест запущен");
    confirmed(AB_Work_Command::Start_Equalizing_Charge, "Выравнивающий заряд",
              "Выравнивающий заряд запущен");
    confirmed(AB_Work_Command::Stop_Standard_Test, "Остановка теста",
              "Стандартный батарейный тест остановлен");
    confirmed(AB_Work_Command::Stop_Short_Test, "Остановка теста",
              "Короткий батарейный тест остановлен");
    confirmed(AB_Work_Command::Stop_Equalizing_Charge, "Выравнивающий заряд",
              "Выравнивающий заряд остановлен");
    t.command_confirmed_sets_buttons = true;
    t.contactor_failed = {QStringLiteral("Управление контакторами"),
                          QStringLiteral("Ошибка. Положение контактора не изменено")};
    t.setting_refused_before = QStringLiteral("Данные не записаны\nЗначение: ");
    t.setting_refused_after = QStringLiteral(" - не записано\nПроверьте уровень доступа");
    t.settings_not_confirmed = {QStringLiteral("Ошибка"),
                                QStringLiteral("Нет ответа от контроллера\n"
                                               "Запись не подтверждена:")};
    return t;
}

}

Link_Texts::Box Link_Texts::confirmed_box(AB_Work_Command command) const
{
    // A command with no entry, which is every command for USB and Modbus TCP, gets the generic
    // information box with AB_Work_Texts::accepted_text.
    const auto found = command_confirmed.constFind(int(command));
    if (found != command_confirmed.constEnd())
        return found.value();
    return {QStringLiteral("Информация"), AB_Work_Texts::accepted_text(command), true};
}

const Link_Texts &Link_Texts::of(Link_Kind kind)
{
    // These are function-local statics: each table is built on the first call and kept for the
    // program's life, so the returned references stay valid.
    static const Link_Texts usb_texts = usb();
    static const Link_Texts modbus_texts = modbus_tcp();
    static const Link_Texts snmp_texts = snmp();
    switch (kind) {
    case Link_Kind::Modbus_Tcp:
        return modbus_texts;
    case Link_Kind::Snmp:
        return snmp_texts;
    default:
        return usb_texts;
    }
}
