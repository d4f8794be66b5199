/*
 * Maps the MIB object names an SNMP write touches to the Russian labels of the box that tells a
 * setting was not written. A fixed array pairs each bare settings name with its label, and table()
 * hands it out in order. label() reduces an object name to its bare form with ".0" and looks it up
 * in one hash that holds both the alarm-mask objects and the settings. refused_text() builds the
 * box's whole message around a label, empty or not.
 */
#include "snmp/Snmp_Setting_Labels.h"

#include "link/Event_Mask_Table.h"

#include <QHash>

namespace {

// Bare object name to label, in the order table() returns them; each name gets ".0" appended only
// when the lookup hash is built.
const std::pair<const char *, const char *> labels[] = {
    {"psSerial", "Серийный номер ЭПУ"},
    {"psDescription", "Описание"},
    {"psTimeZone", "Часовой пояс"},
    {"psMenuPassword", "Пароль меню"},
    {"stSignalRelayAmount", "Количество сигнальных реле"},
    {"psBuzzerEnable", "Звуковой сигнал при аварии"},
    {"stBatteryGroupsNumber", "Количество групп АБ"},
    {"st2VElementsPerGroup", "2В элементов в группе"},
    {"stBatteryShuntVal", "Номинальный ток шунта АБ"},
    {"stGroupCapacity", "Емкость одной группы АБ"},
    {"stChargeCurrentLimit", "Зарядный ток АБ"},
    // written by the battery tab and the load tab alike: the load tab's label
    {"stFloatVoltage", "Напряжение нагрузки"},
    {"stCriticalLowVoltage", "Напряжение глубокого разряда"},
    {"stIndBatShuntEnable", "Индивидуальный шунт групп АБ"},
    {"stBoostEnable", "Ускоренный заряд"},
    {"stTermocompensationEnable", "Термокомпенсация"},
    {"stBlockElementControl", "Контроль элементов АБ (СКЭБ)"},
    {"stBoostVoltage", "Напряжение ускоренного заряда"},
    {"stFastChTime", "Максимальная длительность ускоренного заряда"},
    {"stEqualizeVoltage", "Напряжение выравнивающего заряда"},
    {"stEqualizeTime", "Максимальная длительность выравнивающего заряда"},
    {"stTermocompensationCoefficient", "Коэффициент термокомпенсации"},
    {"st2VElementsPerBlock", "2В элементов в блоке"},
    {"stMaxBlockVoltageAboveAvg", "Допустимое отклонение напряжения верх"},
    {"stMaxBlockVoltageBelowAvg", "Допустимое отклонение напряжения вниз"},
    {"stGroup1SKEBPointer", "Адрес/канал для группы 1"},
    {"stGroup2SKEBPointer", "Адрес/канал для группы 2"},
    {"stGroup3SKEBPointer", "Адрес/канал для группы 3"},
    {"stGroup4SKEBPointer", "Адрес/канал для группы 4"},
    {"stBMSType", "Li-Ion АБ"},
    {"stBMSAmount", "Количество BMS"},
    {"stLoadFusesNumber", "Количество аппаратов защиты нагрузки"},
    {"stLVDsNumber", "Количество контакторов"},
    {"stContactorControl", "Режим управления контакторами"},
    {"stBLVDDisconnectedVoltage", "Напряжение отключения BLVD"},
    {"stBLVDDisconnectedTime", "Время отключения BLVD"},
    {"stBLVDDisconnectedCapacity", "Емкость отключения BLVD"},
    {"stLLVD1DisconnectedVoltage", "Напряжение отключения LLVD1"},
    {"stLLVD1DisconnectedTime", "Время отключения LLVD1"},
    {"stLLVD1DisconnectedCapacity", "Емкость отключения LLVD1"},
    {"stLLVD2DisconnectedVoltage", "Напряжение отключения LLVD2"},
    {"stLLVD2DisconnectedTime", "Время отключения LLVD2"},
    {"stLLVD2DisconnectedCapacity", "Емкость отключения LLVD2"},
    {"stLLVD3DisconnectedVoltage", "Напряжение отключения LLVD3"},
    {"stLLVD3DisconnectedTime", "Время отключения LLVD3"},
    {"stLLVD3DisconnectedCapacity", "Емкость отключения LLVD3"},
    {"stDZUNumber", "Количество ДЗУ"},
    {"stDZUType", "Тип ДЗУ"},
    {"stDZUEnergyEfEnable", "Разрешить энергоэффективность"},
    {"stDZUDelayedStartEnable", "Включить отложенный запуск"},
    {"stDZUDelayValue", "Время отложенного запуска"},
    {"stLineAmount", "Количество фаз сети"},
    {"stHightMainsVoltageTherehold", "Максимальное напряжение сети"},
    {"stLowMainsVoltageTherehold", "Минимальное напряжение сети"},
    {"stLineControlEnable", "Цифровой датчик сети"},
    {"stLightProtectionEnable", "Установлена грозозащита"},
    {"stLightProtectionMode", "Аварийное положение грзозащиты"},
    {"stNumberTemperatureSensors", "Количество датчиков температуры"},
    {"stHightTemperatureTherehold", "Максимальная температура"},
    {"stLowTemperatureTherehold", "Минимальная температура"},
    {"stTemperatureGisteresis", "Гистерезис"},
    {"stTermocompT2", "Использование Т2 для термокомпенсации"},
    {"stDryContactsNumber", "Количество сухих контактов"},
    {"stDryContactsMode", "Состояние сухих контактов"},
    {"psTime", "Установка часов"},
    {"stIPaddress", "IP-адрес"},
    {"stNetworkMask", "Маска"},
    {"stNetworkGateway", "Шлюз"},
    {"stMACAddress", "MAC-адрес"},
    {"stMonitoringPassword", "Новый пароль мониторинга"},
    {"stRS485Address", "Адрес RS485"},
    {"stEnableModbus", "Разрешить Modbus TCP"},
    {"stEnableWEB", "Разрешить WEB-интерфейс"},
    {"stEnableRemouteUpdateFirmware", "Разрешить обновление ПО"},
    {"stSNMPVersion", "Версия SNMP"},
    {"stSNMPSAuthAlgo", "Протокол аутентификации"},
    {"stSNMPSPrivAlgo", "Протокол приватности"},
    {"stSNMPReadComunity", "Сообщество для чтения"},
    {"stSNMPWriteComunity", "Сообщество для записи"},
    {"stSNMPAdministratorName", "Имя администратора"},
    {"stSNMPEngineerName", "Имя инженера"},
    {"stSNMPOperatorName", "Имя оператора"},
    {"stSNMPAdministratorAuthPassword", "Пароль аутентификации администратора"},
    {"stSNMPEngineerAuthPassword", "Пароль аутентификации инженера"},
    {"stSNMPOperatorAuthPassword", "Пароль аутентификации оператора"},
    {"stSNMPAdministratorPrivPassword", "Пароль приватности администратора"},
    {"stSNMPEngineerPrivPassword", "Пароль приватности инженера"},
    {"stSNMPOperatorPrivPassword", "Пароль приватности оператора"},
    {"stSNMPTrap1ServerIP", "IP-адрес Trap 1"},
    {"stSNMPTrap2ServerIP", "IP-адрес Trap 2"},
    {"stSNMPTrap3ServerIP", "IP-адрес Trap 3"},
    {"stSNMPTrap4ServerIP", "IP-адрес Trap 4"},
    {"stSNMPTrap1Enable", "Включить рассылку Trap 1"},
    {"stSNMPTrap2Enable", "Включить рассылку Trap 2"},
    {"stSNMPTrap3Enable", "Включить рассылку Trap 3"},
    {"stSNMPTrap4Enable", "Включить рассылку Trap 4"},
    {"stShortTestVoltage", "Напряжение завершения короткого теста"},
    {"stShortTestTimer", "Длительность короткого теста"},
    {"stShortTestEnable", "Запускать короткий тест периодично"},
    {"stShortTestPeriod", "Период короткого теста"},
    {"stShortTestStartTime", "Первый запуск короткого теста"},
    {"stEndTestVoltage", "Напряжение завершения стандартного теста"},
    {"stFixedLoadCurEnable", "Поддерживать заданный ток разряда стандартного теста"},
    {"stFixedLoadCur", "Ток разряда стандартного теста"},
    {"stDischCur", "Минимальный ток разряда стандартного теста"},
    {"stPeriodTestEnable", "Запускать стандартный тест периодично"},
    {"stTestPeriod", "Период стандартного теста"},
    {"stTestStartTime", "Первый запуск стандартного теста"},
};

// the whole object name with ".0" -> label
const QHash<QString, QString> &by_object()
{
    // Built once, on the first call; the static initialiser runs the lambda a single time even
    // when several threads call at once.
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        // Mask objects go in first, one per row and column, each carrying the text of its row, so
        // all columns of one event share that event's label.
        for (int c = 0; c < Event_Mask_Table::column_count; ++c)
            for (int r = 0; r < Event_Mask_Table::row_count; ++r)
                m.insert(Event_Mask_Table::object_name(r, c), Event_Mask_Table::rows().at(r).text);
        // Settings labels are inserted after the masks, so where a name appears in both, insert
        // replaces the mask text with the settings label.
        for (const auto &l : labels)
            m.insert(QLatin1String(l.first) + QStringLiteral(".0"), QString::fromUtf8(l.second));
        return m;
    }();
    return map;
}

} // namespace

// Returned by reference to one shared static vector, which callers can only read.
const QVector<QPair<QString, QString>> &Snmp_Setting_Labels::table()
{
    // Built once from the same array, with no ".0" added, keeping the array's order.
    static const QVector<QPair<QString, QString>> t = [] {
        QVector<QPair<QString, QString>> list;
        for (const auto &l : labels)
            list.append({QLatin1String(l.first), QString::fromUtf8(l.second)});
        return list;
    }();
    return t;
}

QString Snmp_Setting_Labels::label(const QString &object)
{
    // Example: "MODULE::stFloatVoltage.0" loses everything up to and including "::", leaving
    // "stFloatVoltage.0", which passes the instance check and is looked up as is; "stFloatVoltage"
    // alone gets ".0" appended first.
    QString name = object;
    // Only the first "::" counts; a name without one is used whole.
    const int module_end = name.indexOf(QLatin1String("::"));
    if (module_end >= 0)
        name = name.mid(module_end + 2);
    // The first dot starts the instance; anything other than exactly ".0", such as ".1" or ".0.1",
    // gives an empty label rather than a guess.
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0 && name.midRef(dot) != QLatin1String(".0"))
        return QString();
    // Only a bare name reaches this; the hash keys all carry ".0", so without it no lookup could
    // match.
    if (dot < 0)
        name += QStringLiteral(".0");
    // An unknown name yields the empty QString that QHash::value returns for a missing key.
    return by_object().value(name);
}

QString Snmp_Setting_Labels::refused_text(const QString &object)
{
    // An object without a label still gives the full message, with nothing between "Значение: "
    // and " - не записано".
    return QStringLiteral("Данные не записаны\nЗначение: ") + label(object)
           + QStringLiteral(" - не записано\nПроверьте уровень доступа");
}
